// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: any bytes as a .pvi file. Accepted values format and parse back the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "song/default_pan_volume.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tav::song::PviValues values;
    if (!tav::song::ParsePvi(std::string_view(reinterpret_cast<const char*>(data), size), values)) return 0;
    const std::string text = tav::song::FormatPvi(values);
    tav::song::PviValues again;
    again.pan.fill(-7);
    if (!tav::song::ParsePvi(text, again)) __builtin_trap();
    if (again.pan != values.pan || again.volume != values.volume) __builtin_trap();
    return 0;
}
