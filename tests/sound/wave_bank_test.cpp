// SPDX-License-Identifier: GPL-3.0-or-later
// The waveform bank and the octave buffers made from a waveform.
#include "sound/wave_bank.h"

#include <gtest/gtest.h>

#include "sound/test_instruments.h"

namespace tav::sound {
namespace {

// Loads a bank of 100 waveforms of 256 signed bytes each, and builds from one waveform the eight
// octave buffers that melody channels play. Higher octaves take fewer samples from the cycle, and
// pipi buffers repeat the same samples several times over. The tests use waveforms with known
// values, so the expected bytes can be worked out by hand.
TEST(WaveBank, LoadsAndRefusesAShortBank) {
    test::TestInstruments data;
    WaveBank bank;
    EXPECT_EQ(bank.LoadWaveBank(data.Find("WAVE100")), 1);
    EXPECT_EQ(bank.Wave(99)[1], static_cast<std::int8_t>(100));
    const auto& all = data.files["WAVE100"];
    // One byte less than 100 x 256 is refused, and the bank loaded before is dropped too: its
    // waveforms then read as zeros.
    EXPECT_EQ(bank.LoadWaveBank(std::span(all.data(), 25599)), 0);
    EXPECT_FALSE(bank.loaded());
    EXPECT_EQ(bank.Wave(99)[1], 0);
    EXPECT_EQ(bank.FreeWaveBank(), 1);
}

TEST(WaveBank, OctaveBuffersStepThroughTheCycleWithTheTopBitFlipped) {
    std::array<std::int8_t, WaveLength> wave{};
    for (int i = 0; i < WaveLength; ++i) wave[static_cast<std::size_t>(i)] = static_cast<std::int8_t>(i - 128);
    // Octave 7 takes every 32nd sample, so indices 32 and 64 become its bytes 1 and 2. Setting
    // them here puts the middle and the top of the range next to the lowest value at index 0.
    wave[32] = 0;
    wave[64] = 127;
    const auto normal = BuildMelodyBuffers(wave, 0);
    const int lengths[] = {256, 256, 128, 128, 64, 32, 16, 8};
    for (int o = 0; o < 8; ++o) EXPECT_EQ(normal->octave[static_cast<std::size_t>(o)].length(), static_cast<std::uint32_t>(lengths[o]));
    const SampleBuffer& top = normal->octave[7];
    EXPECT_EQ(top.data[0], 0);    // -128 -> 0
    EXPECT_EQ(top.data[1], 128);  // 0 -> 128
    EXPECT_EQ(top.data[2], 255);  // 127 -> 255
    // Index 7 x 32 = 224 holds 224 - 128 = 96, and flipping its top bit gives 224.
    EXPECT_EQ(top.data[7], static_cast<std::uint8_t>(224));
    EXPECT_EQ(top.nativeRate, MelodySampleRate);

    const auto pipi = BuildMelodyBuffers(wave, 1);
    // Octave o repeats its normal buffer 4 x (o + 1) times: 4 x 256 = 1024 for octave 0, 16 x 128
    // = 2048 for octave 3 and 32 x 8 = 256 for octave 7.
    const int pipiLengths[] = {1024, 2048, 1536, 2048, 1280, 768, 448, 256};
    for (int o = 0; o < 8; ++o) EXPECT_EQ(pipi->octave[static_cast<std::size_t>(o)].length(), static_cast<std::uint32_t>(pipiLengths[o]));
    // Octave 7 of a pipi track: the 8 bytes 32 times; octave 0: the whole waveform 4 times.
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(pipi->octave[7].data[static_cast<std::size_t>(i)], top.data[static_cast<std::size_t>(i % 8)]);
    }
    for (int i = 0; i < 1024; ++i)
        ASSERT_EQ(pipi->octave[0].data[static_cast<std::size_t>(i)],
                  static_cast<std::uint8_t>(wave[static_cast<std::size_t>(i % 256)]) ^ 0x80);
}

}  // namespace
}  // namespace tav::sound
