// SPDX-License-Identifier: GPL-3.0-or-later
// Encoding of 8-bit mono RIFF WAVE files in the two layouts the program ships.
#include "wav_file.h"

#include <cmath>
#include <string_view>

namespace tav::tools {
namespace {

// Low byte first, as RIFF requires, whatever the host's byte order: 22050 (0x5622) is written as
// 22 56 00 00.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutTag(std::vector<std::uint8_t>& out, std::string_view tag) {
    for (char c : tag) out.push_back(static_cast<std::uint8_t>(c));
}
// PCM, mono, 22050 Hz, 8 bits: the fields shared by both layouts.
void PutPcmFormat(std::vector<std::uint8_t>& out) {
    Put16(out, 1);
    Put16(out, 1);
    Put32(out, kSampleRate);
    // Byte rate equals the sample rate because a mono 8-bit frame is one byte.
    Put32(out, kSampleRate);
    Put16(out, 1);
    Put16(out, 8);
}
// RIFF chunks start at even offsets, so 5 data bytes occupy 6 and 6 stay 6.
std::uint32_t Padded(std::size_t n) { return static_cast<std::uint32_t>(n + (n & 1)); }

}  // namespace

std::vector<std::uint8_t> ToUnsigned8(const Signal& s) {
    std::vector<std::uint8_t> out;
    out.reserve(s.size());
    for (double v : s) {
        // Clamping happens before the narrowing cast, which would wrap: 1.01 gives 256 and would
        // become 0, the opposite extreme.
        long q = std::lround(128.0 + v * 127.0);
        if (q < 0) q = 0;
        if (q > 255) q = 255;
        out.push_back(static_cast<std::uint8_t>(q));
    }
    return out;
}

std::vector<std::uint8_t> DrumWaveFile(const std::vector<std::uint8_t>& samples) {
    std::vector<std::uint8_t> out;
    PutTag(out, "RIFF");
    // Counts all that follows this field, pad included: 5 samples give 4 + 26 + 12 + 8 + 6 = 56, a
    // 64-byte file.
    Put32(out, 4 + (8 + 18) + (8 + 4) + 8 + Padded(samples.size()));
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 18);
    PutPcmFormat(out);
    Put16(out, 0);  // cbSize: no extra format bytes
    PutTag(out, "fact");
    Put32(out, 4);
    Put32(out, static_cast<std::uint32_t>(samples.size()));
    PutTag(out, "data");
    // The true length, without the pad byte that the RIFF size includes.
    Put32(out, static_cast<std::uint32_t>(samples.size()));
    out.insert(out.end(), samples.begin(), samples.end());
    // The pad is the silence level, since 0 would be full negative swing.
    if (samples.size() & 1) out.push_back(128);
    return out;
}

std::vector<std::uint8_t> PlainWaveFile(const std::vector<std::uint8_t>& samples) {
    std::vector<std::uint8_t> out;
    PutTag(out, "RIFF");
    // No cbSize or fact chunk here, so samples start at byte 44.
    Put32(out, 4 + (8 + 16) + 8 + Padded(samples.size()));
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    PutPcmFormat(out);
    PutTag(out, "data");
    Put32(out, static_cast<std::uint32_t>(samples.size()));
    out.insert(out.end(), samples.begin(), samples.end());
    if (samples.size() & 1) out.push_back(128);
    return out;
}

}  // namespace tav::tools
