// SPDX-License-Identifier: GPL-3.0-or-later
// Encoding of canvases as 24-bit BMP files and RGBA PNG files, and reading BMPs back.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "canvas.h"

namespace tav::tools {

// Uncompressed 24-bit bottom-up BMP with a 40-byte info header; alpha is dropped.
std::vector<std::uint8_t> BmpFile(const Canvas& c);

// 8-bit RGBA PNG (deflate in stored blocks, so the bytes never depend on a compressor).
std::vector<std::uint8_t> PngFile(const Canvas& c);

// Reads an uncompressed 24-bit BMP as written by BmpFile; nothing for anything else.
std::optional<Canvas> ReadBmp(const std::vector<std::uint8_t>& bytes);

}  // namespace tav::tools
