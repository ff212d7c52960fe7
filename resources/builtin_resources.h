// SPDX-License-Identifier: GPL-3.0-or-later
// Lookup of the data compiled into the program: instruments, clicks, pictures, icon.
#pragma once
#include <cstddef>
#include <string_view>

namespace tav::res {

struct Blob {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    bool empty() const { return size == 0; }
};

// The resource of that name, matched without regard to case ("WAVE100", "Bass01",
// "METRO01", "CAT", "MUSIC", "B_PLAY", "ICON", ...); an empty blob when there is none.
// The blob holds the whole file as stored: WAV files for the sounds, 24-bit BMP files
// for the view and button pictures, PNG files for ICON and CURSOR, and the raw 25600
// bytes of WAVE100. Any thread: the data is constant.
Blob FindResource(std::string_view name);

// Number of resources, and the name of resource `index` (0 .. count - 1, sorted by name;
// empty for an index out of range). Any thread.
std::size_t ResourceCount();
std::string_view ResourceNameAt(std::size_t index);

// The active point of the CURSOR picture (32 x 32), in pixels from its top-left corner.
inline constexpr int CursorHotSpotX = 1;
inline constexpr int CursorHotSpotY = 1;

}  // namespace tav::res
