// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a generated file to disk, with a message on failure.
#include "file_output.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace tav::tools {

// Puts generated bytes and folders on disk, turning each failure reported by the file calls into a
// message on stderr and a false result.
bool WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "cannot create %s\n", path.c_str());
        return false;
    }
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Closing comes first in the test so the file is closed even after a short write; buffered
    // data may fail only at this point.
    if (std::fclose(f) != 0 || !ok) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

bool MakeFolder(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // The error code is tested, not the return value, which is also false when the folder already
    // exists.
    if (ec) {
        std::fprintf(stderr, "cannot create folder %s: %s\n", path.c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

}  // namespace tav::tools
