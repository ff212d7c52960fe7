// SPDX-License-Identifier: GPL-3.0-or-later
// Standard MIDI Files written byte by byte in tests, independently of the program's export.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace tav::test {

using Bytes = std::vector<std::uint8_t>;

// A variable-length quantity.
inline Bytes Vlq(std::uint32_t v) {
    Bytes out{static_cast<std::uint8_t>(v & 0x7F)};
    while (v >>= 7) out.insert(out.begin(), static_cast<std::uint8_t>(0x80 | (v & 0x7F)));
    return out;
}

// A track body built from deltas and raw event bytes.
class TrackBytes {
public:
    // An event after delta ticks: its bytes exactly as given (running status is the caller's).
    TrackBytes& Ev(std::uint32_t delta, std::initializer_list<int> bytes) {
        Append(Vlq(delta));
        for (int b : bytes) body_.push_back(static_cast<std::uint8_t>(b));
        return *this;
    }
    TrackBytes& Meta(std::uint32_t delta, int type, std::string_view data) {
        Ev(delta, {0xFF, type});
        Append(Vlq(static_cast<std::uint32_t>(data.size())));
        body_.insert(body_.end(), data.begin(), data.end());
        return *this;
    }
    TrackBytes& Tempo(std::uint32_t delta, std::uint32_t us) {
        return Ev(delta, {0xFF, 0x51, 0x03, int(us >> 16) & 0xFF, int(us >> 8) & 0xFF, int(us) & 0xFF});
    }
    TrackBytes& End(std::uint32_t delta = 0) { return Ev(delta, {0xFF, 0x2F, 0x00}); }
    const Bytes& Body() const { return body_; }

private:
    void Append(const Bytes& b) { body_.insert(body_.end(), b.begin(), b.end()); }
    Bytes body_;
};

inline void Put32(Bytes& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
}

inline Bytes Chunk(std::string_view id, const Bytes& body) {
    Bytes out(id.begin(), id.end());
    Put32(out, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

inline Bytes HeaderChunk(int format, int tracks, int division) {
    return Chunk("MThd", {0, static_cast<std::uint8_t>(format), static_cast<std::uint8_t>(tracks >> 8),
                          static_cast<std::uint8_t>(tracks), static_cast<std::uint8_t>(division >> 8),
                          static_cast<std::uint8_t>(division)});
}

// A whole file: the header and one chunk per track.
inline Bytes Smf(int format, int division, std::initializer_list<TrackBytes> tracks) {
    Bytes out = HeaderChunk(format, static_cast<int>(tracks.size()), division);
    for (const TrackBytes& t : tracks) {
        const Bytes chunk = Chunk("MTrk", t.Body());
        out.insert(out.end(), chunk.begin(), chunk.end());
    }
    return out;
}

}  // namespace tav::test
