// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-file reading and crash-safe whole-file writing (temporary file, flush, rename).
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tav::song {

// Replaces the file at path with bytes. The data goes to a new temporary file in the same
// folder, is flushed to disk and closed, and only then renamed over path, so the previous file
// survives any failure. A symbolic link at path is followed (its target is replaced). An
// existing file's permission bits are kept. Returns false on any failure (folder not writable,
// disk full, I/O error, failed close or rename); the temporary is removed on every failure.
// Any thread; no shared state.
bool WriteFileSafely(const std::string& path, std::span<const std::uint8_t> bytes);
bool WriteFileSafely(const std::string& path, std::string_view text);

// Reads the whole file at path into bytes (replacing its contents). Returns false when the
// file cannot be opened or read, or is larger than maxBytes; bytes is then empty.
bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes,
                   std::size_t maxBytes = std::size_t{64} << 20);

}  // namespace tav::song
