// SPDX-License-Identifier: GPL-3.0-or-later
// Reading sample data out of RIFF WAVE files, good and bad.
#include "sound/wave_file.h"

#include <gtest/gtest.h>

#include "sound/test_instruments.h"

namespace tav::sound {
namespace {

TEST(WaveFile, ReadsBothChunkLayouts) {
    const std::vector<std::uint8_t> samples = {1, 2, 3, 250, 128};
    for (bool fact : {true, false}) {
        const auto file = test::MakeWav(samples, 22050, fact);
        const WaveData w = ReadWaveData(file);
        ASSERT_TRUE(w.ok) << "fact " << fact;
        EXPECT_EQ(w.sampleRate, 22050);
        EXPECT_EQ(std::vector<std::uint8_t>(w.samples.begin(), w.samples.end()), samples);
    }
    // The drums' fixed layout: format at 20, length at 54, data at 58.
    const auto drum = test::MakeWav(samples);
    EXPECT_EQ(drum[54], samples.size());
    EXPECT_EQ(drum[58], 1);
}

TEST(WaveFile, RefusesOtherFormatsAndBrokenFiles) {
    const std::vector<std::uint8_t> samples(10, 7);
    EXPECT_FALSE(ReadWaveData(test::MakeWav(samples, 22050, true, 16)).ok);
    EXPECT_FALSE(ReadWaveData(test::MakeWav(samples, 22050, true, 8, 2)).ok);
    EXPECT_FALSE(ReadWaveData({}).ok);
    auto file = test::MakeWav(samples);
    file[8] = 'X';
    EXPECT_FALSE(ReadWaveData(file).ok);
    // Every cut of a file is read safely; a cut inside the data keeps what is there.
    const auto whole = test::MakeWav(samples);
    for (std::size_t n = 0; n < whole.size(); ++n) {
        const WaveData w = ReadWaveData(std::span(whole.data(), n));
        if (w.ok) EXPECT_EQ(w.samples.size(), n - 58);
        else EXPECT_LE(n, 58u);
    }
    // A chunk size beyond the file ends the walk.
    auto huge = test::MakeWav(samples, 22050, false);
    huge[16] = 0xFF;
    huge[17] = 0xFF;
    huge[18] = 0xFF;
    huge[19] = 0x7F;
    EXPECT_FALSE(ReadWaveData(huge).ok);
}

}  // namespace
}  // namespace tav::sound
