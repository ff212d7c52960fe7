// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a generated file to disk, with a message on failure.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tav::tools {

// Writes `bytes` to `path`; false (after a message on stderr) when it cannot.
bool WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

// Creates `path` and its parents; false (after a message on stderr) when it cannot.
bool MakeFolder(const std::string& path);

}  // namespace tav::tools
