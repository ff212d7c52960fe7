// SPDX-License-Identifier: GPL-3.0-or-later
// The true-peak limiter: untouched below its threshold, under the ceiling above it, the same
// whatever the block sizes.
#include "sound/peak_limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstring>
#include <numbers>
#include <vector>

#include "sound/loudness.h"

namespace tav::sound {
namespace {

constexpr int Rate = 48000;

// Interleaved stereo: two detuned sines and a little noise, scaled to `peak`, for `seconds`;
// `loudFrom`..`loudTo` (frames) are raised by `boost`.
std::vector<float> Music(double peak, double seconds, int loudFrom = 0, int loudTo = 0, double boost = 1) {
    const auto frames = static_cast<int>(seconds * Rate);
    std::vector<float> out(2 * static_cast<std::size_t>(frames));
    unsigned noise = 12345;
    for (int i = 0; i < frames; ++i) {
        noise = noise * 1103515245u + 12345u;
        const double n = static_cast<double>(noise >> 8 & 0xFFFF) / 65536.0 - 0.5;
        const double t = static_cast<double>(i) / Rate;
        const double l = 0.5 * std::sin(2 * std::numbers::pi * 440 * t) + 0.4 * std::sin(2 * std::numbers::pi * 6570 * t) + 0.1 * n;
        const double r = 0.5 * std::sin(2 * std::numbers::pi * 330 * t + 1) + 0.4 * std::sin(2 * std::numbers::pi * 11025 * t) - 0.1 * n;
        const double g = peak * (i >= loudFrom && i < loudTo ? boost : 1.0);
        out[2 * static_cast<std::size_t>(i)] = static_cast<float>(l * g);
        out[2 * static_cast<std::size_t>(i) + 1] = static_cast<float>(r * g);
    }
    return out;
}

// The limiter's output for in, fed in blocks of `block` frames; measureEveryFrame turns its
// shortcuts off.
std::vector<float> Limit(const std::vector<float>& in, int block, bool measureEveryFrame = false) {
    PeakLimiter limiter(Rate);
    limiter.MeasureEveryFrame(measureEveryFrame);
    std::vector<float> out(in.size());
    const int frames = static_cast<int>(in.size() / 2);
    for (int at = 0; at < frames; at += block) {
        const int n = std::min(block, frames - at);
        limiter.Process(in.data() + 2 * at, out.data() + 2 * at, n);
    }
    return out;
}

TEST(PeakLimiter, BelowTheThresholdTheSignalOnlyComesLater) {
    // True peaks up to -1.2 dBFS: nothing is changed, not even by a rounding.
    std::vector<float> in = Music(1.0, 1.0);
    const double tp = MeasureLoudness(in, Rate).truePeak;
    const auto scale = static_cast<float>(std::pow(10.0, -1.2 / 20.0) / tp);
    for (float& v : in) v *= scale;
    const std::vector<float> out = Limit(in, 256);
    const int latency = PeakLimiter(Rate).latency();
    EXPECT_GT(latency, 0);
    for (int i = 0; i < 2 * latency; ++i) ASSERT_EQ(out[static_cast<std::size_t>(i)], 0.0f);
    for (std::size_t i = 2 * static_cast<std::size_t>(latency); i < out.size(); ++i)
        ASSERT_EQ(std::memcmp(&out[i], &in[i - 2 * static_cast<std::size_t>(latency)], sizeof(float)), 0) << i;
}

TEST(PeakLimiter, LoudPassagesStayUnderTheCeilingAndTheGainComesBackToOne) {
    // 12 dB too loud from 0.2 s to 0.5 s, quiet around it.
    const std::vector<float> in = Music(0.5, 1.5, Rate / 5, Rate / 2, 4.0);
    const std::vector<float> out = Limit(in, 300);
    EXPECT_GT(MeasureLoudness(in, Rate).truePeakDbfs(), 5.0);
    EXPECT_LE(MeasureLoudness(out, Rate).truePeakDbfs(), -0.5);
    // The loud part keeps its level at the ceiling rather than being squashed far below.
    const std::vector<float> loud(out.begin() + 2 * Rate / 4, out.begin() + 2 * Rate * 9 / 20);
    EXPECT_GT(MeasureLoudness(loud, Rate).samplePeak, 0.75);
    // A second after the loud part the output is the input again, exactly.
    const int latency = PeakLimiter(Rate).latency();
    for (std::size_t i = 2 * static_cast<std::size_t>(Rate * 3 / 2 - 1000); i < out.size(); ++i)
        ASSERT_EQ(out[i], in[i - 2 * static_cast<std::size_t>(latency)]) << i;
}

TEST(PeakLimiter, BlockSizesDoNotChangeTheOutput) {
    const std::vector<float> in = Music(0.5, 0.5, 3000, 9000, 5.0);
    const std::vector<float> whole = Limit(in, 2048);
    for (int block : {1, 64, 257}) {
        const std::vector<float> split = Limit(in, block);
        ASSERT_EQ(std::memcmp(split.data(), whole.data(), whole.size() * sizeof(float)), 0) << block;
    }
}

// The delay line holds sound exactly until its last non-zero sample has been written out,
// whether it arrived in one block or frame by frame; a quiet right channel counts too.
TEST(PeakLimiter, HoldsSoundUntilTheLastSampleIsOut) {
    for (const bool frameByFrame : {false, true}) {
        SCOPED_TRACE(frameByFrame);
        PeakLimiter limiter(Rate);
        EXPECT_FALSE(limiter.holdsSound());
        const int latency = limiter.latency();
        std::vector<float> in(2 * static_cast<std::size_t>(latency + 1), 0.0f);
        in[1] = 1e-30f;
        std::vector<float> out(in.size());
        if (frameByFrame) {
            limiter.Process(in.data(), out.data(), 1);
            EXPECT_TRUE(limiter.holdsSound());
            for (int n = 1; n < latency; ++n) limiter.Process(in.data() + 2 * n, out.data() + 2 * n, 1);
        } else {
            limiter.Process(in.data(), out.data(), latency);
        }
        EXPECT_TRUE(limiter.holdsSound());
        limiter.Process(in.data() + 2 * latency, out.data() + 2 * latency, 1);
        EXPECT_EQ(out[2 * static_cast<std::size_t>(latency) + 1], 1e-30f);
        EXPECT_FALSE(limiter.holdsSound());
        limiter.Reset();
        limiter.Process(in.data(), out.data(), 1);
        limiter.Reset();
        EXPECT_FALSE(limiter.holdsSound());
    }
}

// The limiter with every shortcut against the one that measures every frame's true peak.
TEST(PeakLimiter, ShortcutsGiveTheSamplesOfMeasuringEveryFrame) {
    // Sample peaks scaled to just below and just above the level from which a true peak can
    // reach the threshold, to the threshold itself, and far above; and random signals whose
    // loud bursts come and go, in blocks of many sizes.
    const double ceiling = PeakLimiter::Threshold;
    const std::vector<float> music = Music(1.0, 0.4);
    float musicPeak = 0.0f;
    for (float v : music) musicPeak = std::max(musicPeak, std::fabs(v));
    const auto scaled = [&](double peak) {
        std::vector<float> v = music;
        for (float& x : v) x = static_cast<float>(x * (peak / musicPeak));
        return v;
    };
    const auto random = [](unsigned seed, double loud) {
        std::vector<float> v(2 * 24000);
        for (std::size_t i = 0; i < v.size(); ++i) {
            seed = seed * 1664525u + 1013904223u;
            const double burst = (i / 2 / 700) % 3 == 0 ? loud : 0.3;
            v[i] = static_cast<float>((static_cast<double>(seed >> 8) / 16777216.0 * 2 - 1) * burst);
        }
        return v;
    };
    struct Case {
        const char* name;
        std::vector<float> in;
    };
    const Case cases[] = {
        {"just below the gate", scaled(ceiling / 1.3)},
        {"just above the gate", scaled(ceiling / 1.1)},
        {"just below the threshold", scaled(ceiling * 0.999)},
        {"just above the threshold", scaled(ceiling * 1.001)},
        {"far above", scaled(3.0)},
        {"random, quiet bursts", random(1, 0.7)},
        {"random, loud bursts", random(2, 1.5)},
        {"random, very loud bursts", random(3, 8.0)},
    };
    for (const Case& c : cases) {
        const std::vector<float> plain = Limit(c.in, 256, true);
        for (int block : {1, 13, 128, 129, 2048}) {
            const std::vector<float> fast = Limit(c.in, block);
            ASSERT_EQ(std::memcmp(fast.data(), plain.data(), plain.size() * sizeof(float)), 0)
                << c.name << ", blocks of " << block;
        }
    }
}

TEST(PeakLimiter, TheLastGuardClampsAsStdClampDoes) {
    // Both signs of zero, the bounds themselves, infinities and a NaN, in the vector loop and
    // in the tail after it.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<float> values = {-2.0f, -1.0f, -0.0f, 0.0f, 0.5f, 1.0f, 1.0000001f, 1.5f,
                                       inf,   -inf,  nan,   -0.99999994f, 3e-39f, -1.0000001f, 0.25f};
    std::vector<float> clamped = values;
    PeakLimiter::ClampToFullScale(clamped.data(), static_cast<int>(clamped.size()));
    for (std::size_t i = 0; i < values.size(); ++i) {
        const float want = std::clamp(values[i], -1.0f, 1.0f);
        EXPECT_EQ(std::memcmp(&clamped[i], &want, sizeof want), 0) << values[i];
    }
}

}  // namespace
}  // namespace tav::sound
