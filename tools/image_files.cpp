// SPDX-License-Identifier: GPL-3.0-or-later
// Encoding of canvases as 24-bit BMP files and RGBA PNG files, and reading BMPs back.
#include "image_files.h"

#include <zlib.h>

#include <string_view>

namespace tav::tools {
namespace {

// Turns canvases into complete BMP or PNG files in memory, and BMP bytes back into a canvas. The
// writers append to a growing vector through small byte-order helpers: low byte first for BMP
// fields and deflate block lengths, high byte first for PNG fields and checksums. The PNG path
// gathers raw rows, wraps them in a zlib stream and then packs that into chunks.
void PutLe(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void PutBe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
// Does no bounds check; ReadBmp makes sure the full header is present before calling it.
std::uint32_t GetLe(const std::vector<std::uint8_t>& in, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint32_t>(in[at + static_cast<std::size_t>(i)]) << (8 * i);
    return v;
}

// The length counts the data alone while the checksum covers type and data, so those two are
// joined first.
void PutChunk(std::vector<std::uint8_t>& out, std::string_view type, const std::vector<std::uint8_t>& data) {
    PutBe32(out, static_cast<std::uint32_t>(data.size()));
    std::vector<std::uint8_t> body(type.begin(), type.end());
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    PutBe32(out, static_cast<std::uint32_t>(crc32(0L, body.data(), static_cast<uInt>(body.size()))));
}

}  // namespace

std::vector<std::uint8_t> BmpFile(const Canvas& c) {
    // Rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and takes 16.
    const std::uint32_t stride = (static_cast<std::uint32_t>(c.Width()) * 3 + 3) & ~3u;
    const std::uint32_t pixels = stride * static_cast<std::uint32_t>(c.Height());
    std::vector<std::uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    PutLe(out, 14 + 40 + pixels, 4);
    PutLe(out, 0, 4);
    PutLe(out, 14 + 40, 4);
    PutLe(out, 40, 4);
    PutLe(out, static_cast<std::uint32_t>(c.Width()), 4);
    // A positive height means the bottom row is stored first, which the loop below follows.
    PutLe(out, static_cast<std::uint32_t>(c.Height()), 4);
    PutLe(out, 1, 2);
    PutLe(out, 24, 2);
    PutLe(out, 0, 4);  // BI_RGB
    PutLe(out, pixels, 4);
    PutLe(out, 2835, 4);  // 72 dpi
    PutLe(out, 2835, 4);
    PutLe(out, 0, 4);
    PutLe(out, 0, 4);
    for (int y = c.Height() - 1; y >= 0; --y) {
        std::uint32_t row = 0;
        for (int x = 0; x < c.Width(); ++x, row += 3) {
            const Rgb p = c.At(x, y);
            out.push_back(p.b);
            out.push_back(p.g);
            out.push_back(p.r);
        }
        for (; row < stride; ++row) out.push_back(0);
    }
    return out;
}

std::vector<std::uint8_t> PngFile(const Canvas& c) {
    std::vector<std::uint8_t> raw;
    for (int y = 0; y < c.Height(); ++y) {
        // Every row needs this leading byte, and it counts in the block sizes and the checksum.
        raw.push_back(0);  // no row filter
        for (int x = 0; x < c.Width(); ++x) {
            const Rgb p = c.At(x, y);
            raw.push_back(p.r);
            raw.push_back(p.g);
            raw.push_back(p.b);
            raw.push_back(c.AlphaAt(x, y));
        }
    }
    std::vector<std::uint8_t> z = {0x78, 0x01};
    // A stored block's length field has 16 bits, so the data is cut at 65535 bytes: 150000 bytes
    // give blocks of 65535, 65535 and 18930.
    for (std::size_t at = 0; at < raw.size(); at += 65535) {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        // Only the last block carries the final flag; the zero bits above it select a stored
        // block.
        z.push_back(at + n >= raw.size() ? 1 : 0);
        PutLe(z, static_cast<std::uint32_t>(n), 2);
        // The length is repeated with its bits inverted, as the format requires.
        PutLe(z, static_cast<std::uint32_t>(~n & 0xFFFF), 2);
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at), raw.begin() + static_cast<std::ptrdiff_t>(at + n));
    }
    // This checksum covers the raw rows, not the block headers around them.
    PutBe32(z, static_cast<std::uint32_t>(adler32(1L, raw.data(), static_cast<uInt>(raw.size()))));
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> ihdr;
    PutBe32(ihdr, static_cast<std::uint32_t>(c.Width()));
    PutBe32(ihdr, static_cast<std::uint32_t>(c.Height()));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter choice, no interlace
    PutChunk(out, "IHDR", ihdr);
    PutChunk(out, "IDAT", z);
    PutChunk(out, "IEND", {});
    return out;
}

std::optional<Canvas> ReadBmp(const std::vector<std::uint8_t>& bytes) {
    // 54 bytes hold both headers, so the fixed-position reads below stay inside the buffer.
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') return std::nullopt;
    const std::uint32_t offset = GetLe(bytes, 10, 4);
    const int width = static_cast<int>(GetLe(bytes, 18, 4));
    const int height = static_cast<int>(GetLe(bytes, 22, 4));
    // Sizes too large for int turn negative and are refused here, as are top-down files, which
    // store a negative height. The 8192 limit keeps the pixel data to about 201 MB.
    if (GetLe(bytes, 28, 2) != 24 || GetLe(bytes, 30, 4) != 0 || width <= 0 || height <= 0 || width > 8192 ||
        height > 8192)
        return std::nullopt;
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
    if (offset + stride * static_cast<std::size_t>(height) > bytes.size()) return std::nullopt;
    Canvas c(width, height);
    for (int y = 0; y < height; ++y) {
        // Undoes the bottom-up order: y = 0 reads the last stored row.
        const std::size_t row = offset + stride * static_cast<std::size_t>(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const std::size_t p = row + static_cast<std::size_t>(x) * 3;
            c.Set(x, y, Rgb{bytes[p + 2], bytes[p + 1], bytes[p]});
        }
    }
    return c;
}

}  // namespace tav::tools
