// SPDX-License-Identifier: GPL-3.0-or-later
// Encoding of 8-bit mono RIFF WAVE files in the two layouts the program ships.
#pragma once
#include <cstdint>
#include <vector>

#include "dsp.h"

namespace tav::tools {

inline constexpr std::uint32_t kSampleRate = 22050;

// Signal in -1..1 to unsigned 8-bit samples (128 = silence), rounded and clamped.
std::vector<std::uint8_t> ToUnsigned8(const Signal& s);

// RIFF with an 18-byte "fmt " chunk, a "fact" chunk and "data": the format block sits
// at byte 20, the data length at 54 and the samples from 58.
std::vector<std::uint8_t> DrumWaveFile(const std::vector<std::uint8_t>& samples);

// Ordinary RIFF with a 16-byte "fmt " chunk and "data" (padded to an even size).
std::vector<std::uint8_t> PlainWaveFile(const std::vector<std::uint8_t>& samples);

}  // namespace tav::tools
