// SPDX-License-Identifier: GPL-3.0-or-later
// Loudness measurement: known levels of test tones, true peaks between samples, normalizing.
#include "sound/loudness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace tav::sound {
namespace {

// Interleaved stereo of a sine of `amplitude` at `hz` in both channels.
std::vector<float> Sine(double hz, double amplitude, int rate, double seconds, double phase = 0) {
    const auto frames = static_cast<std::size_t>(seconds * rate);
    std::vector<float> out(2 * frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const double v = amplitude * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / rate + phase);
        out[2 * i] = out[2 * i + 1] = static_cast<float>(v);
    }
    return out;
}

TEST(Loudness, AStereoSineAtMinus23DbfsMeasuresMinus23Lufs) {
    const double amplitude = std::pow(10.0, -23.0 / 20.0);
    const LoudnessFigures f = MeasureLoudness(Sine(1000, amplitude, 48000, 5), 48000);
    EXPECT_NEAR(f.integratedLufs, -23.0, 0.1);
    EXPECT_NEAR(f.truePeakDbfs(), -23.0, 0.1);
    // Fed in odd blocks, the meter gives the same figure.
    const std::vector<float> tone = Sine(1000, amplitude, 44100, 5);
    LoudnessMeter meter(44100);
    ASSERT_TRUE(meter.ok());
    for (std::size_t at = 0; at < tone.size(); at += 2 * 777)
        ASSERT_TRUE(meter.Add(std::span<const float>(tone).subspan(at, std::min<std::size_t>(2 * 777, tone.size() - at))));
    EXPECT_NEAR(meter.Figures().integratedLufs, -23.0, 0.1);
}

TEST(Loudness, TruePeakSeesBetweenTheSamples) {
    // A quarter of the rate with a phase of 45 degrees: every sample at 0.707 of the peak.
    const LoudnessFigures f = MeasureLoudness(Sine(12000, 0.5, 48000, 1, std::numbers::pi / 4), 48000);
    EXPECT_NEAR(f.samplePeak, 0.5 * std::sqrt(0.5), 1e-3);
    EXPECT_GT(f.truePeak, 0.48);
}

TEST(Loudness, SilenceAndBadRatesHaveNoLoudness) {
    const LoudnessFigures silent = MeasureLoudness(std::vector<float>(96000, 0.0f), 48000);
    EXPECT_TRUE(std::isinf(silent.integratedLufs));
    EXPECT_EQ(NormalizeGain(silent, -14, -1), 1.0);
    LoudnessMeter bad(1000);
    EXPECT_FALSE(bad.ok());
    EXPECT_FALSE(bad.Add(std::vector<float>(10, 0.5f)));
}

TEST(Loudness, NormalizeGainMeetsTheTargetOrThePeakLimit) {
    LoudnessFigures f;
    f.integratedLufs = -20;
    f.truePeak = std::pow(10.0, -10.0 / 20.0);
    EXPECT_NEAR(20 * std::log10(NormalizeGain(f, -14, -1)), 6.0, 1e-9);
    f.truePeak = std::pow(10.0, -4.0 / 20.0);
    EXPECT_NEAR(20 * std::log10(NormalizeGain(f, -14, -1)), 3.0, 1e-9);
}

}  // namespace
}  // namespace tav::sound
