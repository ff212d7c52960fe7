// SPDX-License-Identifier: GPL-3.0-or-later
// Making a song's path absolute, so it names the same file from any working folder.
#pragma once
#include <string>
#include <string_view>

namespace tav::song {

// `path` joined to the absolute folder `base` unless it is absolute already, then normalised
// by its text alone: "." and "x/.." parts and doubled slashes go, symbolic links are not
// followed and the file need not exist. An empty path stays empty; a relative path with an
// empty base is only normalised.
std::string AbsolutePathFrom(std::string_view path, std::string_view base);

// AbsolutePathFrom against the process's current folder (only normalised when that folder
// cannot be read). UI thread: the current folder is the process's.
std::string AbsolutePath(std::string_view path);

}  // namespace tav::song
