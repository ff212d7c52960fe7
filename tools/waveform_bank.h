// SPDX-License-Identifier: GPL-3.0-or-later
// The bank of 100 single-cycle waveforms played by the melody tracks.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace tav::tools {

inline constexpr int kWaveCount = 100;
inline constexpr int kWaveLength = 256;

using WaveCycle = std::array<std::int8_t, kWaveLength>;

// All 100 cycles in bank order: neighbours share a family (soft, saw, pulse, organ,
// nasal, bell, vowel, doubled, stepped, rough).
std::vector<WaveCycle> MakeWaveformBank();

// The 25600 bytes of the bank file: waveform n at bytes 256n..256n+255.
std::vector<std::uint8_t> WaveformBankBytes(const std::vector<WaveCycle>& bank);

}  // namespace tav::tools
