// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: any bytes as a settings file. Reading never fails, and whatever the reader
// takes must read the same after the writer has stored it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "support/settings_round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!tav::test::SettingsSurviveRoundTrip(text)) __builtin_trap();
    return 0;
}
