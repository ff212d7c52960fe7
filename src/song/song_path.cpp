// SPDX-License-Identifier: GPL-3.0-or-later
// Absolute, lexically normalised song paths.
#include "song/song_path.h"

#include <filesystem>
#include <system_error>

namespace tav::song {

std::string AbsolutePathFrom(std::string_view path, std::string_view base) {
    if (path.empty()) return {};
    std::filesystem::path p{std::string(path)};
    if (p.is_relative() && !base.empty()) p = std::filesystem::path(std::string(base)) / p;
    std::string out = p.lexically_normal().string();
    // Keep a file name a file name: "a/b/.." normalises to "a/" and "/x/." to "/x/".
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out.empty() ? std::string(".") : out;
}

std::string AbsolutePath(std::string_view path) {
    std::error_code error;
    const std::filesystem::path here = std::filesystem::current_path(error);
    return AbsolutePathFrom(path, error ? std::string() : here.string());
}

}  // namespace tav::song
