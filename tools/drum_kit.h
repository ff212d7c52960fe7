// SPDX-License-Identifier: GPL-3.0-or-later
// The 42 drum samples of the drum tracks, in drum-number order.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace tav::tools {

struct DrumSample {
    std::string_view name;              // as in the drum name table
    std::vector<std::uint8_t> samples;  // unsigned 8-bit, 22050 Hz
};

// All 42 drums, index = drum number; empty if the recipes and the name table disagree.
std::vector<DrumSample> MakeDrumKit();

}  // namespace tav::tools
