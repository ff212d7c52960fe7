// SPDX-License-Identifier: GPL-3.0-or-later
// The metronome clicks.
#pragma once
#include <cstdint>
#include <vector>

namespace tav::tools {

// Unsigned 8-bit, 22050 Hz: the accented click of a measure's first step (1460 bytes)
// or the click of the other beats (1797 bytes).
std::vector<std::uint8_t> MetronomeClick(bool accent);

}  // namespace tav::tools
