// SPDX-License-Identifier: GPL-3.0-or-later
// The table of embedded resources that the build generates from the files in resources/.
#pragma once
#include <cstddef>

namespace tav::res::detail {

struct ResourceEntry {
    const char* name;  // upper case, no extension
    const char* data;
    std::size_t size;
};

// Sorted by name (byte order); defined in the generated builtin_resources_data.cpp.
extern const ResourceEntry kResourceTable[];
extern const std::size_t kResourceCount;

}  // namespace tav::res::detail
