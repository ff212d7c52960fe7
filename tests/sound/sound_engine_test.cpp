// SPDX-License-Identifier: GPL-3.0-or-later
// The engine driven offline: instruments handed over, previews, sample-exact ticks, clicks.
#include "sound/sound_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "sound/loudness.h"
#include "sound/song_fixture.h"
#include "sound/test_instruments.h"

namespace tav::sound {
namespace {

struct EngineFixture : ::testing::Test {
    test::TestInstruments data;
    std::unique_ptr<song::Song> song = test::MakeSong();
    std::unique_ptr<SoundEngine> engine;
    std::vector<float> out;

    void SetUp() override {
        engine = std::make_unique<SoundEngine>(*song, data);
        engine->SetOutputRate(44100);
        // Sample values below are those of linear interpolation.
        engine->SetResampler(Resampler::Linear);
        ASSERT_EQ(engine->LoadWaveBank(), 1);
        for (int t = 0; t < 8; ++t) engine->SetMelodyWave(t, t, 0);
        engine->LoadDrum("Bass01", 0);
        Render(0);
    }
    void Render(int frames) {
        out.assign(static_cast<std::size_t>(frames) * 2 + 2, 0.0f);
        engine->Render(out.data(), frames);
    }
};

TEST_F(EngineFixture, InstrumentsReachTheChannels) {
    const ChannelTable& t = engine->channels();
    EXPECT_TRUE(t.melody[3][7][1].exists());
    EXPECT_EQ(t.melody[3][7][0].buffer()->length(), 8u);
    // Waveform 3, octave 7: samples 0, 32, ... of (3 + i) with the top bit flipped.
    EXPECT_EQ(t.melody[3][7][0].buffer()->data[1], static_cast<std::uint8_t>((3 + 32) ^ 0x80));
    EXPECT_EQ(t.drum[0].buffer()->length(), 100u);
    EXPECT_EQ(engine->SetMelodyWave(0, 100, 0), 0);
    EXPECT_EQ(engine->SetMelodyWave(0, 99, 1), 1);
    Render(0);
    EXPECT_EQ(t.melody[0][0][0].buffer()->length(), 1024u);
    // A missing sample leaves the slot silent.
    EXPECT_EQ(engine->LoadDrum("Crash", 0), 0);
    Render(0);
    EXPECT_FALSE(t.drum[0].exists());
    engine->CollectGarbage();
}

TEST(SoundEngine, AFixedLinearEngineSoundsTheSameWithoutTheSincData) {
    // An offline render's engine: the sinc data is left out of its buffers, its choice stays
    // linear whatever it is told, and every sample is that of a changeable linear engine.
    test::TestInstruments data;
    const auto song = test::MakeSong();
    std::vector<float> outs[2];
    for (const auto choice : {SoundEngine::ResamplerChoice::Changeable, SoundEngine::ResamplerChoice::Fixed}) {
        SoundEngine engine(*song, data, Resampler::Linear, choice);
        engine.SetOutputRate(44100);
        ASSERT_EQ(engine.LoadWaveBank(), 1);
        engine.SetMelodyWave(2, 5, 0);
        engine.LoadDrum("Bass01", 0);
        engine.SetResampler(Resampler::Sinc);
        engine.SetResampler(Resampler::Linear);
        std::vector<float> out(2 * 4096, 0.0f);
        engine.Render(out.data(), 16);
        engine.StartPreviewNote(2, 40, 1000, 0);
        engine.StartPreviewNote(8, 20, 1000, 0);
        engine.Render(out.data(), 4096);
        outs[choice == SoundEngine::ResamplerChoice::Fixed] = out;
        if (choice == SoundEngine::ResamplerChoice::Fixed) {
            engine.SetResampler(Resampler::Sinc);
            EXPECT_EQ(engine.resampler(), Resampler::Linear);
            EXPECT_TRUE(engine.channels().melody[2][3][0].buffer()->padded.empty());
            engine.Render(out.data(), 64);  // still linear: nothing reads the missing data
        }
        engine.StopAllNotes();
        engine.Render(out.data(), 16);
        engine.CollectGarbage();
    }
    EXPECT_GT(*std::max_element(outs[1].begin(), outs[1].end()), 0.01f);
    EXPECT_TRUE(outs[0] == outs[1]);
}

TEST_F(EngineFixture, PreviewsTravelToTheAudioSide) {
    engine->StartPreviewNote(2, 36, 1000, 1);
    Render(0);
    EXPECT_TRUE(engine->channels().melody[2][3][1].looping());
    engine->StopPreviewNote(2, 36, 1);
    Render(0);
    EXPECT_FALSE(engine->channels().melody[2][3][1].playing());
    // A drum preview returns at once, a melody preview after its time with the note stopped.
    const auto start = std::chrono::steady_clock::now();
    engine->PlayPreviewNote(8, 40, 1000, 500);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(400));
    engine->PlayPreviewNote(1, 36, 1000, 30);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
    Render(0);
    EXPECT_TRUE(engine->channels().drum[0].playing());
    EXPECT_FALSE(engine->channels().melody[1][3][0].playing());
    EXPECT_EQ(engine->channels().melody[1][3][0].frequency(), 33488u);
}

TEST_F(EngineFixture, TickKFallsOnItsExactSample) {
    song->wait = 7;  // 308.7 frames per step at 44100
    for (int x = 0; x < 40; ++x) test::AddEvent(*song, 8, x, 1, 27);
    engine->StartPlayback(0);
    std::vector<std::int64_t> tickFrames;
    std::int64_t seen = 0;
    int firstSound = -1;
    for (int f = 0; f < 5000; ++f) {
        Render(1);
        if (firstSound < 0 && out[0] != 0.0f) firstSound = f;
        while (engine->ticksPlayed() > seen) {
            tickFrames.push_back(f);
            ++seen;
        }
    }
    ASSERT_GE(tickFrames.size(), 16u);
    for (std::size_t k = 0; k < tickFrames.size(); ++k)
        EXPECT_EQ(tickFrames[k], static_cast<std::int64_t>(k) * 7 * 44100 / 1000) << "tick " << k;
    // The mix sounds tick 0 at once; the output lags it by the limiter's look-ahead.
    EXPECT_EQ(firstSound, engine->outputLatency());
    EXPECT_EQ(engine->ReadPlayDisplay().position, static_cast<int>(tickFrames.size()));
}

TEST_F(EngineFixture, BlockSizeDoesNotMoveTheTicks) {
    song->wait = 3;
    test::AddEvent(*song, 8, 5, 1, 27);
    engine->StartPlayback(0);
    // Step 5 sounds at frame floor(5 x 3 x 44.1) = 661 of the mix, whatever the blocks.
    std::vector<float> all;
    for (int n : {100, 7, 500, 1, 300}) {
        Render(n);
        all.insert(all.end(), out.begin(), out.begin() + 2 * n);
    }
    int first = -1;
    for (std::size_t i = 0; i < all.size() / 2; ++i)
        if (all[2 * i] != 0.0f) {
            first = static_cast<int>(i);
            break;
        }
    const int latency = engine->outputLatency();
    EXPECT_EQ(first, 661 + latency);
    // Full-scale drum at full volume: (255 - 128) / 128 of the master gain.
    EXPECT_FLOAT_EQ(all[static_cast<std::size_t>(2 * (661 + latency))], 127.0f / 128.0f * MasterGain);
}

TEST_F(EngineFixture, TickWaitsWhileTheSongIsLocked) {
    song->wait = 1;
    engine->StartPlayback(0);
    Render(10);
    const std::int64_t before = engine->ticksPlayed();
    {
        std::lock_guard lock(song->playGuard);
        Render(441);
        EXPECT_EQ(engine->ticksPlayed(), before);
    }
    Render(1);
    EXPECT_GT(engine->ticksPlayed(), before + 5);  // the late ticks run at the next block
}

TEST_F(EngineFixture, StopSilencesAndPublishesAndClicksPlayOnTheSystemChannel) {
    PlaybackPreferences prefs;
    prefs.metronome = true;
    engine->SetPlaybackPreferences(prefs);
    test::AddEvent(*song, 0, 0, 100, 36, 254, 6);
    engine->StartPlayback(16);
    Render(1);
    EXPECT_TRUE(engine->playing());
    EXPECT_TRUE(engine->channels().system.playing());
    EXPECT_EQ(engine->channels().system.buffer()->length(), 50u);  // METRO01
    const PlayDisplay d = engine->ReadPlayDisplay();
    EXPECT_EQ(d.measure, 1);
    EXPECT_EQ(d.step, 0);
    EXPECT_EQ(d.position, 17);
    int x = -1;
    EXPECT_TRUE(engine->TakeViewScroll(x));
    EXPECT_EQ(x, 16);
    EXPECT_FALSE(engine->TakeViewScroll(x));
    engine->StopPlayback();
    const std::int64_t ticks = engine->ticksPlayed();
    Render(44100);
    EXPECT_EQ(engine->ticksPlayed(), ticks);
    EXPECT_FALSE(engine->playing());
    for (const auto& octave : engine->channels().melody[0])
        for (const auto& c : octave) EXPECT_FALSE(c.playing());
    engine->PlaySystemSound("metro02");
    Render(0);
    EXPECT_EQ(engine->channels().system.buffer()->length(), 60u);
}

TEST_F(EngineFixture, AStartShowsItsOwnPositionBeforeItsFirstTick) {
    engine->StartPlayback(21);
    Render(1);
    engine->StopPlayback();
    // Until the audio thread runs the first tick, the display is that of the new start, not
    // the last step of the playback before.
    engine->StartPlayback(37);
    PlayDisplay d = engine->ReadPlayDisplay();
    EXPECT_EQ(d.measure, 2);
    EXPECT_EQ(d.step, 5);
    EXPECT_EQ(d.position, 37);
    engine->StopPlayback();
    engine->SeekPlayback(0);
    d = engine->ReadPlayDisplay();
    EXPECT_EQ(d.measure, 0);
    EXPECT_EQ(d.step, 0);
}

TEST_F(EngineFixture, ADenseMixStaysBelowTheTruePeakCeiling) {
    // Every melody channel at full scale and full volume: far more than full scale summed.
    data.files["WAVE100"].assign(25600, 0x7F);
    for (int i = 0; i < 25600; i += 2) data.files["WAVE100"][static_cast<std::size_t>(i)] = 0x81;
    engine->LoadWaveBank();
    for (int t = 0; t < 8; ++t) engine->SetMelodyWave(t, 0, 0);
    for (int t = 0; t < 8; ++t)
        for (int o = 0; o < 8; ++o)
            for (int w = 0; w < 2; ++w) engine->StartPreviewNote(t, o * 12 + t, 1000, w);
    Render(0);
    for (Resampler r : {Resampler::Linear, Resampler::Sinc}) {
        engine->SetResampler(r);
        std::vector<float> all(2 * 256 * 172);  // a second
        for (std::size_t at = 0; at < all.size(); at += 2 * 256) engine->Render(all.data() + at, 256);
        const LoudnessFigures f = MeasureLoudness(all, 44100);
        EXPECT_GT(f.samplePeak, 0.8) << ResamplerName(r);
        EXPECT_LE(f.truePeakDbfs(), -0.5) << ResamplerName(r);
    }
}

}  // namespace
}  // namespace tav::sound
