// SPDX-License-Identifier: GPL-3.0-or-later
// The idle gate on the engine's render: playback through a gated engine, block by block as a
// device callback would run it, is the offline render sample for sample; silence alone (no
// song playing, nothing queued) asks for the pause.
#include "sound/idle_gate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "song/drum_names.h"
#include "sound/song_fixture.h"
#include "sound/song_render.h"
#include "sound/sound_engine.h"
#include "sound/test_instruments.h"

namespace tav::sound {
namespace {

// A stream that only counts (the test's own thread keeps calling Render); it can be told to
// fail its starts.
struct CountingStream : PausableStream {
    void PauseStream() override { pauses.fetch_add(1); }
    bool ResumeStream() override {
        resumes.fetch_add(1);
        return !failStarts.load();
    }
    std::atomic<int> pauses{0};
    std::atomic<int> resumes{0};
    std::atomic<bool> failStarts{false};
};

std::unique_ptr<song::Song> ShortSong() {
    auto song = test::MakeSong();
    song->wait = 20;
    song->repeatEnd = 64;
    for (int t = 0; t < song::TrackCount; t += 3)
        for (int x = t % 4; x < 60; x += 6) test::AddEvent(*song, t, x, 3, 20 + (x * 7 + t) % 60, 180, x % 13);
    return song;
}

// The engine set up as the offline render sets it up, its output gated.
void LoadTracks(SoundEngine& engine, const song::Song& song) {
    engine.SetOutputRate(48000);
    engine.LoadWaveBank();
    for (int t = 0; t < song::TrackCount; ++t) {
        const song::Track& track = song.track(t);
        if (!song::IsDrumTrack(t)) {
            engine.SetMelodyWave(t, track.waveNumber, track.pipi);
        } else {
            const int drum = track.waveNumber < song::DrumCount ? track.waveNumber : 0;
            engine.LoadDrum(song::DrumNameTable[static_cast<std::size_t>(drum)], t - song::MelodyTrackCount);
        }
    }
    engine.SetAudibleTracks(0xFFFF, false);
}

// An engine on an empty song, its output gated after idleFrames of silence; the gate is
// stopped and detached again at the end.
struct GatedEngine {
    test::TestInstruments data;
    const std::unique_ptr<song::Song> song = test::MakeSong();
    SoundEngine engine{*song, data};
    CountingStream stream;
    IdleGate gate;

    explicit GatedEngine(std::int64_t idleFrames) : gate(stream, idleFrames) {
        LoadTracks(engine, *song);
        engine.AttachIdleGate(&gate);
    }
    ~GatedEngine() {
        gate.Stop();
        engine.AttachIdleGate(nullptr);
    }
};

// Polls until done or the deadline has passed.
template <typename Done>
void PollUntil(std::chrono::steady_clock::time_point deadline, Done done) {
    while (!done() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

TEST(IdleGate, GatedPlaybackAtEveryBlockSizeIsTheOfflineRender) {
    test::TestInstruments data;
    const auto song = ShortSong();
    RenderOptions options;
    options.tailMs = 0;
    std::vector<float> offline;
    ASSERT_TRUE(RenderSong(*song, data, options, [&](std::span<const float> f) {
        offline.insert(offline.end(), f.begin(), f.end());
        return true;
    }));
    ASSERT_GT(offline.size(), 100000u);
    ASSERT_FALSE(IsSilentBlock(offline.data(), static_cast<int>(offline.size() / 2)));
    for (const int frames : {64, 256, 2048}) {
        SCOPED_TRACE(frames);
        CountingStream stream;
        SoundEngine engine(*song, data);
        LoadTracks(engine, *song);
        IdleGate gate(stream, 1);
        engine.AttachIdleGate(&gate);
        engine.StartPlayback(0);
        // The output lags the mix by the limiter's look-ahead; the offline render drops
        // those first frames, so the live stream is compared from the same point.
        const auto latency = static_cast<std::size_t>(engine.outputLatency()) * 2;
        ASSERT_GT(latency, 0u);
        std::vector<float> played;
        std::vector<float> block(static_cast<std::size_t>(frames) * 2);
        while (played.size() < offline.size() + latency) {
            engine.Render(block.data(), frames);
            played.insert(played.end(), block.begin(), block.end());
        }
        EXPECT_TRUE(IsSilentBlock(played.data(), static_cast<int>(latency / 2)));
        EXPECT_EQ(std::memcmp(played.data() + latency, offline.data(), offline.size() * sizeof(float)), 0);
        // A playing song never asks for a pause, however quiet it is.
        EXPECT_FALSE(gate.paused());
        EXPECT_EQ(stream.pauses.load(), 0);
        engine.StopPlayback();
        gate.Stop();
        engine.AttachIdleGate(nullptr);
    }
}

TEST(IdleGate, SilenceWithNothingQueuedAsksForThePause) {
    GatedEngine gated(4800);  // 100 ms at 48 kHz
    SoundEngine& engine = gated.engine;
    CountingStream& stream = gated.stream;
    IdleGate& gate = gated.gate;
    std::vector<float> block(2 * 480);
    // 90 ms of silence: not yet.
    for (int i = 0; i < 9; ++i) engine.Render(block.data(), 480);
    std::this_thread::sleep_for(std::chrono::milliseconds(450));
    EXPECT_EQ(stream.pauses.load(), 0);
    // A click resets the count; 100 ms of silence after it ask for the pause.
    engine.PlaySystemSound("METRO01");
    engine.Render(block.data(), 480);
    EXPECT_EQ(gate.stats().audibleBlocks, 1);
    for (int i = 0; i < 10; ++i) engine.Render(block.data(), 480);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    PollUntil(until, [&] { return gate.paused(); });
    EXPECT_TRUE(gate.paused());
    EXPECT_EQ(stream.pauses.load(), 1);
    // A stream that cannot start stays paused; the next command tries again and resumes it.
    stream.failStarts = true;
    engine.PlaySystemSound("METRO02");
    PollUntil(until, [&] { return stream.resumes.load() != 0; });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(gate.paused());
    EXPECT_EQ(gate.stats().resumes, 0);
    stream.failStarts = false;
    engine.PlaySystemSound("METRO02");
    PollUntil(until, [&] { return stream.resumes.load() >= 2; });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(stream.resumes.load(), 2);
    EXPECT_EQ(gate.stats().resumes, 1);
    EXPECT_FALSE(gate.paused());
}

// A sound that has entered the mix but not yet left the limiter's look-ahead is not silence:
// the stream must not pause on it (it would stay unheard until the next command).
TEST(IdleGate, SoundStillInTheLookAheadKeepsTheStreamRunning) {
    GatedEngine gated(1);
    SoundEngine& engine = gated.engine;
    CountingStream& stream = gated.stream;
    IdleGate& gate = gated.gate;
    // Blocks shorter than the look-ahead, so the click's first block outputs nothing.
    const int frames = engine.outputLatency() / 2;
    ASSERT_GT(frames, 0);
    std::vector<float> block(static_cast<std::size_t>(frames) * 2);
    engine.Render(block.data(), frames);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    PollUntil(until, [&] { return gate.paused(); });
    ASSERT_TRUE(gate.paused());
    engine.PlaySystemSound("METRO01");
    PollUntil(until, [&] { return !gate.paused(); });
    ASSERT_FALSE(gate.paused());
    engine.Render(block.data(), frames);
    EXPECT_TRUE(IsSilentBlock(block.data(), frames));
    // Longer than the control thread's poll: a pause asked for now would have happened.
    std::this_thread::sleep_for(std::chrono::milliseconds(450));
    EXPECT_FALSE(gate.paused());
    EXPECT_EQ(stream.pauses.load(), 1);
    // The click comes out of the look-ahead in the third block after the resume.
    for (int i = 0; i < 2; ++i) engine.Render(block.data(), frames);
    EXPECT_EQ(gate.stats().blocksBeforeSound, engine.outputLatency() / frames);
    EXPECT_EQ(gate.stats().audibleBlocks, 1);
}

}  // namespace
}  // namespace tav::sound
