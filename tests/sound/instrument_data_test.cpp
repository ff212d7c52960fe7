// SPDX-License-Identifier: GPL-3.0-or-later
// The built-in instruments as the octave buffers play them: zero starts, levels, distinct timbres, kicks.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "song/drum_names.h"
#include "sound/high_band.h"
#include "sound/instrument_source.h"
#include "sound/wave_bank.h"

namespace tav::sound {
namespace {

// Reads the bytes that BuiltinInstruments returns and measures them directly, with no channel or
// mixer involved. Wave cuts one cycle out of the bank; the level and harmonic helpers reduce it to
// figures in decibels, which the first two tests compare between octaves and between waves. The
// drum test decodes its samples from each file itself and compares energy before and after a
// high-pass filter.
constexpr double kPi = 3.14159265358979323846;

std::vector<double> Wave(const InstrumentSource& source, int n) {
    const auto bank = source.Find("WAVE100");
    std::vector<double> w;
    // The bank holds the cycles back to back as signed bytes, so wave n starts at byte n *
    // WaveLength and 0xFF reads as -1.
    for (int i = 0; i < WaveLength; ++i)
        w.push_back(static_cast<std::int8_t>(bank[static_cast<std::size_t>(n * WaveLength + i)]));
    return w;
}

// Root mean square of the octave buffer's cycle (every step-th sample), its own mean removed.
double OctaveLevel(const std::vector<double>& w, int step) {
    // The mean is taken over the picked samples alone, since thinning a cycle can give it an
    // offset that the full cycle lacks.
    double mean = 0, sum = 0;
    int n = 0;
    for (int i = 0; i < WaveLength; i += step, ++n) mean += w[static_cast<std::size_t>(i)];
    mean /= n;
    for (int i = 0; i < WaveLength; i += step) sum += std::pow(w[static_cast<std::size_t>(i)] - mean, 2);
    return std::sqrt(sum / n);
}

// Levels of harmonics 1..16 in dB below the strongest, floored at -40 dB.
std::array<double, 16> HarmonicProfile(const std::vector<double>& w) {
    std::array<double, 16> level{};
    for (int h = 1; h <= 16; ++h) {
        double re = 0, im = 0;
        for (int i = 0; i < WaveLength; ++i) {
            re += w[static_cast<std::size_t>(i)] * std::cos(2 * kPi * h * i / WaveLength);
            im += w[static_cast<std::size_t>(i)] * std::sin(2 * kPi * h * i / WaveLength);
        }
        // The magnitude drops the phase, so two waves that differ only by a shift in time get the
        // same profile.
        level[static_cast<std::size_t>(h - 1)] = std::hypot(re, im);
    }
    const double top = *std::max_element(level.begin(), level.end());
    // The floor of 0.01 is 20 * log10(0.01) = -40 dB; it keeps a missing harmonic from becoming
    // minus infinity and swamping the differences.
    for (double& l : level) l = 20.0 * std::log10(std::max(l / top, 1e-2));
    return level;
}

TEST(InstrumentDataTest, EveryCycleStartsAtZeroAndKeepsItsLevelInEveryOctave) {
    const BuiltinInstruments source;
    ASSERT_EQ(source.Find("WAVE100").size(), static_cast<std::size_t>(WaveCount * WaveLength));
    for (int n = 0; n < WaveCount; ++n) {
        const std::vector<double> w = Wave(source, n);
        // A note starts on sample 0 and, since a loop's last pass runs into its first sample
        // again, ends there too.
        EXPECT_LE(std::fabs(w[0]), 8.0) << "wave " << n;
        double mean = 0;
        for (double v : w) mean += v / WaveLength;
        EXPECT_LE(std::fabs(mean), 0.5) << "wave " << n << " has an offset";
        EXPECT_GT(*std::min_element(w.begin(), w.end()), -128.0) << "wave " << n << " clips";
        EXPECT_LT(*std::max_element(w.begin(), w.end()), 127.0) << "wave " << n << " clips";
        // Octave 3 is the yardstick: the others may be louder, but not fall more than 10 dB below
        // it, about 0.32 of its level.
        const double reference = OctaveLevel(w, WaveLength / OctaveTable[3].waveSize);
        for (std::size_t o = 0; o < OctaveTable.size(); ++o) {
            const double level = OctaveLevel(w, WaveLength / OctaveTable[o].waveSize);
            EXPECT_GE(20.0 * std::log10(level / reference), -10.0) << "wave " << n << " octave " << o;
        }
    }
}

TEST(InstrumentDataTest, NoTwoWaveformsShareTheirHarmonics) {
    const BuiltinInstruments source;
    std::vector<std::array<double, 16>> profile;
    for (int n = 0; n < WaveCount; ++n) profile.push_back(HarmonicProfile(Wave(source, n)));
    for (int a = 0; a < WaveCount; ++a) {
        for (int b = a + 1; b < WaveCount; ++b) {
            double sum = 0;
            for (std::size_t h = 0; h < 16; ++h)
                sum += std::pow(profile[static_cast<std::size_t>(a)][h] - profile[static_cast<std::size_t>(b)][h], 2);
            // Root mean square over 16 harmonics: a single harmonic 4 dB apart with the rest equal
            // gives sqrt(16 / 16) = 1 dB, right at the limit.
            EXPECT_GE(std::sqrt(sum / 16), 1.0) << "waves " << a << " and " << b << " sound alike";
        }
    }
}

TEST(InstrumentDataTest, BassDrumsCarryTheirAttackAbove150Hz) {
    const BuiltinInstruments source;
    int kicks = 0;
    for (const auto name : song::DrumNameTable) {
        if (std::string(name).rfind("Bass", 0) != 0) continue;
        ++kicks;
        const auto file = source.Find(name);
        ASSERT_GT(file.size(), 58u) << name;
        // Little-endian length of the sample data, which starts at byte 58: 10 27 00 00 in hex
        // gives 10000. The top byte is widened before its shift so that it cannot run into the
        // sign bit of an int.
        const std::size_t length = file[54] | file[55] << 8 | file[56] << 16 | static_cast<std::size_t>(file[57]) << 24;
        ASSERT_LE(58 + length, file.size()) << name;
        std::vector<double> s;
        // Unsigned 8-bit samples rest at 128, so subtracting it centres them on zero.
        for (std::size_t i = 0; i < length; ++i) s.push_back(file[58 + i] - 128.0);
        const std::vector<double> high = test::Above(s, 150.0, 22050.0);
        double all = 0, above = 0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            all += s[i] * s[i];
            above += high[i] * high[i];
        }
        EXPECT_GE(above / all, 0.10) << name;
    }
    // Guards against a name table whose prefixes no longer match, where the loop would check
    // nothing and still pass.
    EXPECT_EQ(kicks, 8);
}

}  // namespace
}  // namespace tav::sound
