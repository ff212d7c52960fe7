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
// Any thread: the data is constant.
Blob FindResource(std::string_view name);

}  // namespace tav::res
