// SPDX-License-Identifier: GPL-3.0-or-later
// A bounds-checked walk over the chunks of a RIFF WAVE file.
#include "sound/wave_file.h"

#include <cstring>

namespace tav::sound {

namespace {
// Finds the sample data of a WAVE file held in memory. ReadWaveData checks the 12-byte header,
// then steps from chunk to chunk by their little-endian sizes until a data chunk ends the walk.
// The format chunk must come before the data, as its verdict decides whether the samples are
// returned.
std::uint32_t Le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t Le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
}  // namespace

WaveData ReadWaveData(std::span<const std::uint8_t> file) {
    WaveData out;
    if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 ||
        std::memcmp(file.data() + 8, "WAVE", 4) != 0)
        return out;
    bool haveFormat = false;
    bool formatOk = false;
    std::size_t at = 12;
    // `at` stays within the file size, so this unsigned subtraction cannot wrap.
    while (file.size() - at >= 8) {
        const std::uint8_t* chunk = file.data() + at;
        const std::size_t size = Le32(chunk + 4);
        const std::size_t body = at + 8;
        const std::size_t available = file.size() - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || available < 16) return out;
            const std::uint8_t* f = file.data() + body;
            haveFormat = true;
            formatOk = Le16(f) == 1 && Le16(f + 2) == 1 && Le16(f + 14) == 8;
            // A rate too large for int turns negative here and is refused at the data chunk.
            out.sampleRate = static_cast<int>(Le32(f + 4));
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat || !formatOk || out.sampleRate <= 0) return WaveData{};
            out.samples = file.subspan(body, size < available ? size : available);
            out.ok = true;
            return out;
        }
        if (size >= available) break;
        // Chunks are padded to an even length: a 5-byte body at 20 puts the next chunk at 26.
        at = body + size + (size & 1);
    }
    return WaveData{};
}

}  // namespace tav::sound
