// SPDX-License-Identifier: GPL-3.0-or-later
// Encoding and checked decoding of the clipboard's event clips, and their text listing.
#include "edit/event_clip_codec.h"

#include <array>

namespace tav::edit {
namespace {

// Turns a clip into bytes for the clipboard and back, and into text for reading. The encoder and
// decoder walk the same layout in the same order, so a change to one needs the same change in the
// other. Decoding goes through a Reader that cannot pass the end of its input; the decoder checks
// the structure as it reads and leaves tracks, offsets and values to IsValidClip at the end.
constexpr std::array<std::uint8_t, 4> Magic = {'T', 'v', 'E', 'v'};
constexpr std::uint8_t Version = 1;
constexpr std::uint8_t FlagOneTrack = 0x01;
// Magic, version, flags, span and track count: 11 bytes.
constexpr std::size_t HeaderSize = 4 + 1 + 1 + 4 + 1;
constexpr std::size_t TrackHeaderSize = 1 + 2;
// A 4-byte offset, then length, key, volume and pan: 8 bytes.
constexpr std::size_t EventSize = 4 + 4;

void Put16(std::vector<std::uint8_t>& out, unsigned v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::int32_t value) {
    // Shifting the unsigned form gives the same bytes for negative values without relying on
    // signed shifts.
    const auto v = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// Reads forward through the input; every read past the end fails and sticks.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    // Comparing with the bytes left avoids the sum at_ + n, which could wrap. The subtraction
    // cannot, since at_ never passes the size.
    bool Has(std::size_t n) const { return ok_ && bytes_.size() - at_ >= n; }
    bool AtEnd() const { return ok_ && at_ == bytes_.size(); }

    std::uint8_t Byte() {
        if (!Has(1)) return Fail();
        return bytes_[at_++];
    }
    unsigned U16() {
        if (!Has(2)) return Fail();
        const unsigned v = bytes_[at_] | (unsigned{bytes_[at_ + 1]} << 8);
        at_ += 2;
        return v;
    }
    std::int32_t S32() {
        if (!Has(4)) return Fail();
        std::uint32_t v = 0;
        // Goes from the last byte to the first, as the lowest is stored first: bytes 1, 2, 0, 0
        // give 2 * 256 + 1 = 513.
        for (int i = 3; i >= 0; --i) v = (v << 8) | bytes_[at_ + static_cast<std::size_t>(i)];
        at_ += 4;
        return static_cast<std::int32_t>(v);
    }

private:
    std::uint8_t Fail() {
        // Once cleared, Has and AtEnd stay false, so the 0 returned here cannot be mistaken for
        // data at the final check.
        ok_ = false;
        return 0;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

void PutValue(std::string& out, std::uint8_t v) {
    out += ' ';
    out += v == song::NoValue ? std::string("-") : std::to_string(v);
}

}  // namespace

// Expects a valid clip: the track count is cut to one byte and event counts to 16 bits, which fit
// only within IsValidClip's limits. One track with two events takes 11 + 3 + 16 = 30 bytes.
std::vector<std::uint8_t> EncodeClip(const EventClip& clip) {
    std::vector<std::uint8_t> out(Magic.begin(), Magic.end());
    out.push_back(Version);
    out.push_back(clip.oneTrack ? FlagOneTrack : 0);
    Put32(out, clip.span);
    out.push_back(static_cast<std::uint8_t>(clip.tracks.size()));
    for (const ClipTrack& t : clip.tracks) {
        out.push_back(t.track);
        Put16(out, static_cast<unsigned>(t.events.size()));
        for (const ClipEvent& e : t.events) {
            Put32(out, e.offset);
            out.push_back(e.length);
            out.push_back(e.key);
            out.push_back(e.volume);
            out.push_back(e.pan);
        }
    }
    return out;
}

std::optional<EventClip> DecodeClip(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < HeaderSize) return std::nullopt;
    Reader in(bytes);
    for (const std::uint8_t m : Magic)
        if (in.Byte() != m) return std::nullopt;
    if (in.Byte() != Version) return std::nullopt;
    const std::uint8_t flags = in.Byte();
    // Refusing unknown flag bits keeps a clip with a meaning this reader lacks from being read as
    // a plain one.
    if ((flags & ~FlagOneTrack) != 0) return std::nullopt;
    EventClip clip;
    clip.oneTrack = (flags & FlagOneTrack) != 0;
    clip.span = in.S32();
    const std::uint8_t trackCount = in.Byte();
    // Must precede the loop, which would otherwise run up to 255 times.
    if (trackCount < 1 || trackCount > song::TrackCount) return std::nullopt;
    for (int i = 0; i < trackCount; ++i) {
        if (!in.Has(TrackHeaderSize)) return std::nullopt;
        ClipTrack t;
        t.track = in.Byte();
        const unsigned count = in.U16();
        // Checked before anything is reserved, so a forged count cannot make us allocate.
        if (count > song::NoteCapacity || !in.Has(count * EventSize)) return std::nullopt;
        t.events.reserve(count);
        for (unsigned j = 0; j < count; ++j) {
            ClipEvent e;
            e.offset = in.S32();
            e.length = in.Byte();
            e.key = in.Byte();
            e.volume = in.Byte();
            e.pan = in.Byte();
            t.events.push_back(e);
        }
        clip.tracks.push_back(std::move(t));
    }
    // AtEnd fails on leftover bytes as well as on an earlier short read. IsValidClip then finds
    // what the loop let through, such as a repeated track or an event of length 0.
    if (!in.AtEnd() || !IsValidClip(clip)) return std::nullopt;
    return clip;
}

std::string ClipText(const EventClip& clip) {
    std::string out = "track step key length volume pan\n";
    for (const ClipTrack& t : clip.tracks) {
        for (const ClipEvent& e : t.events) {
            // The clip is not validated here, so a track number beyond the letters is listed as
            // '?'.
            out += t.track < song::TrackCount ? song::TrackLetters[t.track] : '?';
            out += ' ';
            out += std::to_string(e.offset);
            PutValue(out, e.key);
            out += ' ';
            out += std::to_string(e.length);
            PutValue(out, e.volume);
            PutValue(out, e.pan);
            out += '\n';
        }
    }
    return out;
}

}  // namespace tav::edit
