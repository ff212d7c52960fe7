// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the MIDI export of any song the song reader accepts. The file written must be a
// well-formed Standard MIDI File: its header, eleven track chunks whose lengths match their
// contents, deltas of at most four bytes in the shortest encoding, complete events, and one
// end-of-track event closing each chunk.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "song/safe_file.h"
#include "song/song_file.h"
#include "sound/midi_export.h"

namespace {

class Reader {
public:
    Reader(const std::vector<std::uint8_t>& bytes, std::size_t at, std::size_t end)
        : bytes_(bytes), at_(at), end_(end) {}
    bool Byte(std::uint8_t& b) {
        if (at_ >= end_) return false;
        b = bytes_[at_++];
        return true;
    }
    bool Peek(std::uint8_t& b) const {
        if (at_ >= end_) return false;
        b = bytes_[at_];
        return true;
    }
    // A variable-length quantity: at most four bytes, no leading zero group.
    bool Variable(std::uint32_t& v) {
        v = 0;
        std::uint8_t b = 0;
        for (int n = 0; n < 4; ++n) {
            if (!Byte(b) || (n == 0 && b == 0x80)) return false;
            v = (v << 7) | (b & 0x7F);
            if ((b & 0x80) == 0) return true;
        }
        return false;
    }
    bool Skip(std::uint32_t n) {
        if (end_ - at_ < n) return false;
        at_ += n;
        return true;
    }
    bool AtEnd() const { return at_ == end_; }

private:
    const std::vector<std::uint8_t>& bytes_;
    std::size_t at_;
    std::size_t end_;
};

std::uint32_t Be32(const std::vector<std::uint8_t>& f, std::size_t at) {
    return std::uint32_t{f[at]} << 24 | std::uint32_t{f[at + 1]} << 16 | std::uint32_t{f[at + 2]} << 8 | f[at + 3];
}
unsigned Be16(const std::vector<std::uint8_t>& f, std::size_t at) { return unsigned{f[at]} << 8 | f[at + 1]; }

bool TrackIsWellFormed(Reader in) {
    std::uint8_t status = 0;
    bool ended = false;
    while (!in.AtEnd()) {
        if (ended) return false;  // bytes after the end of the track
        std::uint32_t delta = 0, length = 0;
        std::uint8_t b = 0, type = 0;
        if (!in.Variable(delta) || !in.Peek(b)) return false;
        if (b == 0xFF) {
            in.Byte(b);
            if (!in.Byte(type) || type >= 0x80 || !in.Variable(length) || !in.Skip(length)) return false;
            if (type == 0x2F) {
                if (length != 0) return false;
                ended = true;
            }
            status = 0;  // a meta event cancels running status
        } else if (b == 0xF0 || b == 0xF7) {
            in.Byte(b);
            if (!in.Variable(length) || !in.Skip(length)) return false;
            status = 0;
        } else {
            if (b & 0x80) {
                in.Byte(status);
                if (status >= 0xF0) return false;
            } else if (status == 0) {
                return false;  // data without a status to run on
            }
            const int kind = status & 0xF0;
            const int dataBytes = kind == 0xC0 || kind == 0xD0 ? 1 : 2;
            for (int i = 0; i < dataBytes; ++i)
                if (!in.Byte(b) || (b & 0x80)) return false;
        }
    }
    return ended;
}

bool IsWellFormedMidi(const std::vector<std::uint8_t>& f) {
    if (f.size() < 14 || std::string(f.begin(), f.begin() + 4) != "MThd" || Be32(f, 4) != 6 || Be16(f, 8) != 1 ||
        Be16(f, 10) != 11 || Be16(f, 12) == 0 || (Be16(f, 12) & 0x8000))
        return false;
    std::size_t at = 14;
    for (int t = 0; t < 11; ++t) {
        if (f.size() - at < 8 || std::string(f.begin() + at, f.begin() + at + 4) != "MTrk") return false;
        const std::uint32_t length = Be32(f, at + 4);
        at += 8;
        if (f.size() - at < length) return false;
        if (!TrackIsWellFormed(Reader(f, at, at + length))) return false;
        at += length;
    }
    return at == f.size();
}

std::string OutputPath() {
    const char* shm = "/dev/shm";
    const std::string folder = ::access(shm, W_OK) == 0 ? shm : "/tmp";
    return folder + "/tavrelo-midi-fuzz-" + std::to_string(::getpid()) + ".mid";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto song = std::make_unique<tav::song::Song>();
    static const std::string path = OutputPath();
    if (!tav::song::DecodeSongFile(std::span<const std::uint8_t>(data, size), *song).ok()) return 0;
    // The reader ignores bytes after the event columns; the last byte picks the options.
    tav::sound::MidiExportSettings settings;
    const std::uint8_t options = size > 0 ? data[size - 1] : 0;
    settings.repeat = 1 + options % 4;
    if (options & 0x10) settings.title = "T";
    if (options & 0x20) settings.program[0] = options & 0x7F;
    const tav::sound::MidiExportResult result = tav::sound::WriteMidiFile(*song, settings, path);
    if (!result.ok) {
        // Refused only for a track or a pause the format cannot hold.
        if (tav::sound::MeasureMidiTracks(*song, settings).fits) __builtin_trap();
        return 0;
    }
    std::vector<std::uint8_t> bytes;
    if (!tav::song::ReadWholeFile(path, bytes, std::size_t{1} << 30)) __builtin_trap();
    if (!IsWellFormedMidi(bytes)) __builtin_trap();
    const tav::sound::MidiTrackSizes sizes = tav::sound::MeasureMidiTracks(*song, settings);
    std::size_t at = 14;
    for (std::uint64_t chunk : sizes.bytes) {
        if (Be32(bytes, at + 4) != chunk) __builtin_trap();
        at += 8 + chunk;
    }
    std::remove(path.c_str());
    return 0;
}
