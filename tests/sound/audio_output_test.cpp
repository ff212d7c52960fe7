// SPDX-License-Identifier: GPL-3.0-or-later
// The audio outputs: the null output's real-time callbacks, the fall-back, and a real device
// path through a PulseAudio server on a null sink when one can be started here.
#include "sound/audio_output.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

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

struct OutputFixture : ::testing::Test {
    test::TestInstruments data;
    std::unique_ptr<song::Song> song = test::MakeSong();
    SoundEngine engine{*song, data};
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

// A private PulseAudio server on a null sink, stopped again at the end.
class PulseServer {
public:
    PulseServer() {
        char dir[] = "/tmp/tavrelo-pulse-XXXXXX";
        if (mkdtemp(dir) == nullptr) return;
        dir_ = dir;
        setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
        const std::string start =
            "pulseaudio --start --exit-idle-time=-1 -n -F /dev/null --load=module-native-protocol-unix "
            "--load=\"module-null-sink sink_name=nullsink rate=48000 format=float32le channels=2\" "
            ">/dev/null 2>&1";
        running_ = std::system(start.c_str()) == 0;
    }
    ~PulseServer() {
        if (running_) std::system("pulseaudio --kill >/dev/null 2>&1");
        if (!dir_.empty()) std::system(("rm -rf " + dir_).c_str());
    }
    bool running() const { return running_; }

private:
    std::string dir_;
    bool running_ = false;
};

TEST_F(OutputFixture, RealDevicePathThroughAPulseNullSink) {
    if (std::system("command -v pulseaudio >/dev/null 2>&1") != 0) GTEST_SKIP() << "no pulseaudio";
    PulseServer server;
    if (!server.running()) GTEST_SKIP() << "pulseaudio cannot run here";
    unsetenv("TAVRELO_AUDIO");
    {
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
    setenv("TAVRELO_AUDIO", "null", 1);
}

}  // namespace
}  // namespace tav::sound
