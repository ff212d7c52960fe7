// SPDX-License-Identifier: GPL-3.0-or-later
// The audio outputs: the null output's real-time callbacks, the fall-back, the pause while
// idle, and a real device path through a PulseAudio server on a null sink when one can be
// started here.
#include "sound/audio_output.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <thread>

#include "sound/engine_sound.h"
#include "sound/song_fixture.h"
#include "sound/sound_engine.h"
#include "sound/test_instruments.h"

namespace tav::sound {
namespace {

bool WaitForCallbacks(const AudioOutput& out, long long count) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (out.callbacks() < count) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

struct OutputFixture : ::testing::Test {
    OutputFixture() {
        engine.LoadWaveBank();
        engine.SetMelodyWave(0, 1, 0);
        engine.LoadDrum("Bass01", 0);
    }
    test::TestInstruments data;
    std::unique_ptr<song::Song> song = test::MakeSong();
    SoundEngine engine{*song, data};
    EngineSound host{engine};

    // The silent output with blocks of `frames` that pauses after idleMs of silence.
    std::unique_ptr<AudioOutput> NullOutput(int frames, int idleMs) {
        AudioConfig config;
        config.frames = frames;
        config.idleMs = idleMs;
        return OpenNullOutput(engine, config);
    }

    // Waits for the output to pause, checks that it renders nothing more, then previews a
    // drum: the stream resumes, its very first block mixes the sound, and the output carries
    // it in the block that holds the frame the look-ahead delays it to.
    void ExpectPreviewInFirstBlockAfterPause(AudioOutput& out) {
        ASSERT_TRUE(WaitFor([&] { return out.paused(); })) << out.name();
        const long long resumes = out.idleStats().resumes;
        const long long blocks = out.callbacks();
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        EXPECT_EQ(out.callbacks(), blocks) << "a paused stream renders nothing";
        host.PlayPreviewNote(song::TrackCount / 2, 36, 0);
        ASSERT_TRUE(WaitFor([&] {
            const IdleStats s = out.idleStats();
            return s.resumes > resumes && s.blocksBeforeSound >= 0;
        }));
        EXPECT_EQ(out.idleStats().blocksBeforeSound, engine.outputLatency() / out.blockFrames());
        RecordProperty("wakeToSoundMicros", std::to_string(out.idleStats().wakeToSoundMicros));
        EXPECT_GE(out.idleStats().pauses, 1);
    }
};

TEST(BlockFrames, FallBackTo256OutsideTheRange) {
    EXPECT_EQ(ClampBlockFrames(64), 64);
    EXPECT_EQ(ClampBlockFrames(2048), 2048);
    EXPECT_EQ(ClampBlockFrames(63), 256);
    EXPECT_EQ(ClampBlockFrames(4096), 256);
    EXPECT_EQ(ClampBlockFrames(-1), 256);
}

TEST_F(OutputFixture, NullOutputPlaysInRealTime) {
    setenv("TAVRELO_AUDIO", "null", 1);
    AudioConfig config;
    config.frames = 480;
    auto out = OpenAudioOutput(engine, config);
    ASSERT_TRUE(out);
    EXPECT_FALSE(out->isDevice());
    EXPECT_EQ(out->sampleRate(), 48000);
    EXPECT_EQ(engine.outputRate(), 48000);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(WaitForCallbacks(*out, 20));  // 20 blocks of 10 ms
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(180));
    // Playback runs on the null output's thread.
    song->wait = 10;
    engine.StartPlayback(0);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (engine.ticksPlayed() < 3 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GE(engine.ticksPlayed(), 3);
    engine.StopPlayback();
}

TEST_F(OutputFixture, WithoutTheSwitchAnOutputStillOpens) {
    unsetenv("TAVRELO_AUDIO");
    AudioConfig config;
    config.api = "no such api";
    auto out = OpenAudioOutput(engine, config);
    ASSERT_TRUE(out);
    EXPECT_TRUE(WaitForCallbacks(*out, 3)) << out->name();
    setenv("TAVRELO_AUDIO", "null", 1);
}

// Block sizes of the settings' range, one of them shorter than the look-ahead: a preview
// after a pause is heard as soon as the look-ahead lets it through.
TEST_F(OutputFixture, NullOutputPausesWhenIdleAndResumesForAPreview) {
    for (const int frames : {64, 256, 2048}) {
        SCOPED_TRACE(frames);
        auto out = NullOutput(frames, 30);
        ExpectPreviewInFirstBlockAfterPause(*out);
        // Silent again: it pauses again.
        EXPECT_TRUE(WaitFor([&] { return out->paused(); }));
    }
}

TEST_F(OutputFixture, NullOutputKeepsRunningWhileASongPlaysOrANoteIsHeld) {
    auto out = NullOutput(64, 20);
    ASSERT_TRUE(WaitFor([&] { return out->paused(); }));
    // An empty song sounds nothing, yet its ticks must keep running.
    song->wait = 10;
    engine.StartPlayback(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_FALSE(out->paused());
    const std::int64_t ticks = engine.ticksPlayed();
    EXPECT_TRUE(WaitFor([&] { return engine.ticksPlayed() > ticks + 3; }));
    engine.StopPlayback();
    EXPECT_TRUE(WaitFor([&] { return out->paused(); }));
    // A held preview loops until it is let go.
    host.StartPreviewNote(0, 36);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_FALSE(out->paused());
    host.StopPreviewNote();
    EXPECT_TRUE(WaitFor([&] { return out->paused(); }));
}

TEST_F(OutputFixture, NullOutputWithoutIdleTimeNeverPauses) {
    auto out = NullOutput(64, 0);
    ASSERT_TRUE(WaitForCallbacks(*out, 100));
    EXPECT_FALSE(out->paused());
    EXPECT_EQ(out->idleStats().pauses, 0);
}

// Commands posted at any moment around a pause (while it is asked for, while the stream
// stops) are all applied: each click is heard.
TEST_F(OutputFixture, NullOutputLosesNoCommandPostedAroundAPause) {
    auto out = NullOutput(64, 5);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> delay(0, 12000);
    for (int i = 0; i < 150; ++i) {
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        const long long heard = out->idleStats().audibleBlocks;
        engine.PlaySystemSound("METRO01");
        ASSERT_TRUE(WaitFor([&] { return out->idleStats().audibleBlocks > heard; }, std::chrono::seconds(3)))
            << "click " << i << " was not heard";
    }
    EXPECT_GE(out->idleStats().pauses, 10);
}

// A private PulseAudio server on a null sink, stopped again at the end. While it runs, outputs
// open a real device (the null output is not forced).
class PulseServer {
public:
    PulseServer() {
        if (std::system("command -v pulseaudio >/dev/null 2>&1") != 0) {
            missing_ = "no pulseaudio";
            return;
        }
        char dir[] = "/tmp/tavrelo-pulse-XXXXXX";
        if (mkdtemp(dir) == nullptr) return;
        dir_ = dir;
        setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
        const std::string start =
            "pulseaudio --start --exit-idle-time=-1 -n -F /dev/null --load=module-native-protocol-unix "
            "--load=\"module-null-sink sink_name=nullsink rate=48000 format=float32le channels=2\" "
            ">/dev/null 2>&1";
        running_ = std::system(start.c_str()) == 0;
        if (running_) unsetenv("TAVRELO_AUDIO");
    }
    ~PulseServer() {
        if (running_) {
            setenv("TAVRELO_AUDIO", "null", 1);
            std::system("pulseaudio --kill >/dev/null 2>&1");
        }
        if (!dir_.empty()) std::system(("rm -rf " + dir_).c_str());
    }
    bool running() const { return running_; }
    // Why it does not run.
    const char* missing() const { return missing_; }

private:
    std::string dir_;
    bool running_ = false;
    const char* missing_ = "pulseaudio cannot run here";
};

TEST_F(OutputFixture, RealDevicePathThroughAPulseNullSink) {
    PulseServer server;
    if (!server.running()) GTEST_SKIP() << server.missing();
    AudioConfig config;
    config.api = "ALSA";
    auto out = OpenAudioOutput(engine, config);
    ASSERT_TRUE(out);
    EXPECT_TRUE(out->isDevice()) << out->name();
    EXPECT_EQ(out->blockFrames(), 256);
    // The null sink pulls in bursts: only check that the callback runs.
    EXPECT_TRUE(WaitForCallbacks(*out, 10));
    EXPECT_EQ(engine.outputRate(), out->sampleRate());
}

// Paused, the stream leaves the sound server's sink idle; a preview resumes it and sounds in
// the first block.
TEST_F(OutputFixture, RealDevicePausesWhenIdleAndResumesForAPreview) {
    PulseServer server;
    if (!server.running()) GTEST_SKIP() << server.missing();
    AudioConfig config;
    config.api = "ALSA";
    config.idleMs = 200;
    auto out = OpenAudioOutput(engine, config);
    ASSERT_TRUE(out);
    ASSERT_TRUE(out->isDevice()) << out->name();
    ExpectPreviewInFirstBlockAfterPause(*out);
    ASSERT_TRUE(WaitFor([&] { return out->paused(); }));
    if (std::system("command -v pactl >/dev/null 2>&1") == 0) {
        // No stream of ours keeps the sink running.
        EXPECT_TRUE(WaitFor([] {
            return std::system("pactl list short sinks 2>/dev/null | grep -q RUNNING") != 0;
        }, std::chrono::seconds(5)));
    }
}

}  // namespace
}  // namespace tav::sound
