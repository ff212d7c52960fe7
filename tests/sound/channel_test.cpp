// SPDX-License-Identifier: GPL-3.0-or-later
// Channel play semantics, linear and band-limited interpolation, gains and the mix.
#include "sound/channel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "sound/channel_table.h"

namespace tav::sound {
namespace {

struct ChannelFixture : ::testing::Test {
    SampleBuffer buffer;
    Channel channel;
    std::vector<float> mix;

    // A ramp 0, 16, 32, ... of `count` samples at 1000 Hz, played at an output of 1000 Hz.
    void SetUp() override {
        std::vector<std::uint8_t> ramp;
        for (int i = 0; i < 8; ++i) ramp.push_back(static_cast<std::uint8_t>(128 + 16 * i));
        buffer.Assign(ramp.data(), ramp.size(), 1000);
        channel.Attach(&buffer);
    }
    // Left output of `frames` frames at 1000 Hz, in units of the sample (gain 128).
    std::vector<float> Run(int frames) {
        mix.assign(static_cast<std::size_t>(frames) * 2, 0.0f);
        channel.MixInto(mix.data(), frames, 1000, 128.0f);
        std::vector<float> left;
        for (int i = 0; i < frames; ++i) left.push_back(mix[static_cast<std::size_t>(2 * i)]);
        return left;
    }
};

TEST_F(ChannelFixture, NewChannelIsStoppedAtNativeRateFullVolume) {
    EXPECT_TRUE(channel.exists());
    EXPECT_FALSE(channel.playing());
    EXPECT_EQ(channel.frequency(), 1000u);
    EXPECT_EQ(channel.volume(), 0);
    EXPECT_EQ(channel.pan(), 0);
    EXPECT_EQ(Run(4), std::vector<float>(4, 0.0f));
}

TEST_F(ChannelFixture, PlayOnceOnALoopFinishesThePassAndStopsAtStart) {
    channel.PlayLooped();
    Run(11);  // one pass of 8 and three samples of the next
    EXPECT_EQ(channel.position(), 3u);
    channel.PlayOnce();
    const auto out = Run(8);
    EXPECT_FLOAT_EQ(out[0], 48.0f);
    EXPECT_FLOAT_EQ(out[4], 112.0f);  // the last sample of the pass
    EXPECT_FLOAT_EQ(out[5], 0.0f);
    EXPECT_FALSE(channel.playing());
    EXPECT_EQ(channel.position(), 0u);
}

TEST_F(ChannelFixture, PlayLoopedOnAPlayingChannelOnlyChangesLooping) {
    channel.PlayOnce();
    Run(5);
    channel.PlayLooped();
    EXPECT_EQ(channel.position(), 5u);
    const auto out = Run(5);
    EXPECT_FLOAT_EQ(out[2], 112.0f);
    EXPECT_FLOAT_EQ(out[3], 0.0f);  // wrapped to sample 0 and kept going
    EXPECT_FLOAT_EQ(out[4], 16.0f);
    EXPECT_TRUE(channel.playing());
}

TEST_F(ChannelFixture, StopKeepsThePositionAndStartNeverRewinds) {
    channel.PlayLooped();
    Run(3);
    channel.Stop();
    Run(4);
    EXPECT_EQ(channel.position(), 3u);
    channel.PlayLooped();
    EXPECT_FLOAT_EQ(Run(1)[0], 48.0f);
    channel.Rewind();
    EXPECT_FLOAT_EQ(Run(1)[0], 0.0f);
}

TEST_F(ChannelFixture, ResamplesWithLinearInterpolation) {
    channel.SetFrequency(250);  // a quarter step per output frame
    channel.PlayLooped();
    const auto out = Run(34);
    EXPECT_FLOAT_EQ(out[1], 4.0f);
    EXPECT_FLOAT_EQ(out[6], 24.0f);
    // Across the loop point the last sample leads back to the first.
    EXPECT_FLOAT_EQ(out[30], 112.0f * 0.5f);
    EXPECT_FLOAT_EQ(out[32], 0.0f);
}

TEST_F(ChannelFixture, VolumeAndPanScaleTheSides) {
    channel.SetVolume(-600);
    channel.SetPan(2000);
    channel.PlayLooped();
    std::vector<float> m(4, 0.0f);
    channel.MixInto(m.data(), 2, 1000, 128.0f);
    const StereoGain g = GainOf(-600, 2000);
    EXPECT_FLOAT_EQ(m[2], 16.0f * g.left);
    EXPECT_FLOAT_EQ(m[3], 16.0f * g.right);
    EXPECT_LT(g.left, g.right);
}

TEST(ChannelWithoutData, DoesNothing) {
    Channel c;
    c.PlayLooped();
    EXPECT_FALSE(c.exists());
    EXPECT_FALSE(c.playing());
    std::vector<float> m(2, 0.0f);
    c.MixInto(m.data(), 1, 48000, 1.0f);
    EXPECT_EQ(m[0], 0.0f);
}

// The table mixes in chunks into separate left and right sums; the result must equal adding
// the channels one after another into the interleaved buffer, bit for bit.
TEST(ChannelTableMix, EqualsAddingTheChannelsOneByOne) {
    std::vector<std::uint8_t> wave;
    for (int i = 0; i < 64; ++i) wave.push_back(static_cast<std::uint8_t>((i * 53) % 256));
    SampleBuffer looped;
    looped.Assign(wave.data(), wave.size(), 22050);
    SampleBuffer shortHit;
    shortHit.Assign(wave.data(), 40, 22050);
    const auto setUp = [&](ChannelTable& t) {
        for (int k = 0; k < 5; ++k) {
            Channel& c = t.Melody(k, k + 1, k & 1);
            c.Attach(&looped);
            c.SetFrequency(9000 + 7919u * static_cast<unsigned>(k));
            c.SetPan(ChannelPan(k * 3));
            c.SetVolume(ChannelVolume(40 * k));
            c.PlayLooped();
        }
        // Ends part-way through the first chunk; the second one part-way through a later chunk.
        t.drum[2].Attach(&shortHit);
        t.drum[2].PlayOnce();
        t.drum[5].Attach(&looped);
        t.drum[5].SetFrequency(5000);
        t.drum[5].PlayOnce();
    };
    ChannelTable table;
    ChannelTable single;
    setUp(table);
    setUp(single);
    constexpr int Frames = 700;
    std::vector<float> mixed(2 * Frames, 0.25f);
    std::vector<float> expected(2 * Frames, 0.25f);
    table.MixInto(mixed.data(), Frames, 48000, 1.0f / 16);
    for (auto& track : single.melody)
        for (auto& octave : track)
            for (auto& c : octave) c.MixInto(expected.data(), Frames, 48000, 1.0f / 16);
    for (auto& c : single.drum) c.MixInto(expected.data(), Frames, 48000, 1.0f / 16);
    EXPECT_FALSE(table.drum[2].playing());
    EXPECT_FALSE(table.drum[5].playing());
    for (std::size_t i = 0; i < mixed.size(); ++i)
        ASSERT_EQ(std::memcmp(&mixed[i], &expected[i], sizeof(float)), 0) << "sample " << i;
    EXPECT_EQ(table.Melody(3, 4, 1).position(), single.Melody(3, 4, 1).position());
}

}  // namespace
}  // namespace tav::sound

namespace tav::sound {
namespace {

// Left output of a channel through the band-limited resampler, `frames` at 48 kHz.
std::vector<float> SincRun(Channel& c, int frames) {
    std::vector<float> left(static_cast<std::size_t>(frames), 0.0f);
    std::vector<float> right(left.size(), 0.0f);
    const int made = c.MixPlanar(left.data(), right.data(), frames, 48000, 1.0f, 1.0f, &SincTable::Shared());
    left.resize(static_cast<std::size_t>(made));
    return left;
}

TEST(SincChannel, ALoopSoundsTheSameInEveryCycleAndItsLastPassKeepsItsPast) {
    // 64 samples of a rough wave at 12 kHz: four output frames a sample, 256 a cycle.
    std::vector<std::uint8_t> wave;
    for (int i = 0; i < 64; ++i) wave.push_back(static_cast<std::uint8_t>(128 + (i * 37 % 101) - 50));
    SampleBuffer buffer;
    buffer.Assign(wave.data(), wave.size(), 12000);
    Channel c;
    c.Attach(&buffer);
    c.PlayLooped();
    const std::vector<float> first = SincRun(c, 256);
    const std::vector<float> second = SincRun(c, 256);
    ASSERT_EQ(second.size(), 256u);
    for (std::size_t i = 0; i < 256; ++i) ASSERT_EQ(first[i], second[i]) << i;
    // Told to stop after this pass, the channel plays one more cycle: the same at its start,
    // where the kernel still sees the cycle before, and then it stops.
    c.PlayOnce();
    const std::vector<float> last = SincRun(c, 400);
    ASSERT_EQ(last.size(), 256u);
    for (std::size_t i = 0; i < 128; ++i) ASSERT_EQ(last[i], first[i]) << i;
    EXPECT_FALSE(c.playing());
    // A fresh single pass starts from silence instead.
    c.Rewind();
    c.PlayOnce();
    const std::vector<float> once = SincRun(c, 256);
    EXPECT_NE(once[0], first[0]);
    for (std::size_t i = 64; i < 128; ++i) ASSERT_EQ(once[i], first[i]) << i;
}

TEST(SincChannel, AConstantComesOutConstantAtAnySpeed) {
    const std::vector<std::uint8_t> level(300, 192);  // 0.5
    SampleBuffer buffer;
    buffer.Assign(level.data(), level.size(), 22050);
    for (std::uint32_t rate : {1000u, 22050u, 47999u, 48001u, 70000u, 200000u, 500000u}) {
        Channel c;
        c.Attach(&buffer);
        c.SetFrequency(rate);
        c.PlayLooped();
        for (float v : SincRun(c, 512)) ASSERT_NEAR(v, 0.5f, 1e-5f) << rate;
    }
}

}  // namespace
}  // namespace tav::sound
