// SPDX-License-Identifier: GPL-3.0-or-later
// Lookup of the data compiled into the program, by name without regard to case.
#include "builtin_resources.h"

#include <algorithm>
#include <cctype>

#include "resource_table.h"

namespace tav::res {
namespace {

using detail::kResourceCount;
using detail::kResourceTable;
using detail::ResourceEntry;

// Finds compiled-in data by binary search: FindResource folds the requested name to upper case in
// a stack buffer of at most this many characters, then searches a table that must stay sorted in
// byte order. ResourceNameAt reads the same table by index. Both hand out views into constant
// data, so the caller has nothing to free.
constexpr std::size_t kLongestName = 64;

}  // namespace

Blob FindResource(std::string_view name) {
    // A longer name would overrun the buffer below, so it counts as not found.
    if (name.empty() || name.size() > kLongestName) return {};
    char upper[kLongestName + 1];
    for (std::size_t i = 0; i < name.size(); ++i)
        upper[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
    const std::string_view key(upper, name.size());
    const ResourceEntry* end = kResourceTable + kResourceCount;
    const ResourceEntry* it = std::lower_bound(kResourceTable, end, key,
                                               [](const ResourceEntry& e, std::string_view k) { return std::string_view(e.name) < k; });
    // lower_bound stops at the first entry not below the key, which may be a different, later name
    // or the table's end; both give an empty blob.
    if (it == end || it->name != key) return {};
    return {reinterpret_cast<const unsigned char*>(it->data), it->size};
}

std::size_t ResourceCount() { return kResourceCount; }

std::string_view ResourceNameAt(std::size_t index) {
    return index < kResourceCount ? std::string_view(kResourceTable[index].name) : std::string_view();
}

}  // namespace tav::res
