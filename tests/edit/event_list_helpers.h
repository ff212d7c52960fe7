// SPDX-License-Identifier: GPL-3.0-or-later
// Test helpers for the editing tests: building track lists, reading them back, checking them.
#pragma once
#include <array>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "song/drum_names.h"
#include "song/song.h"

namespace tav::test {

// One event as a comparable value.
struct Ev {
    int x = 0;
    int length = 1;
    int key = song::NoValue;
    int volume = song::NoValue;
    int pan = song::NoValue;
    bool operator==(const Ev&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Ev& e) {
    return os << "{x " << e.x << " len " << e.length << " key " << e.key << " vol " << e.volume
              << " pan " << e.pan << "}";
}

// A note with the new-song defaults (volume 200, pan 6).
inline Ev NoteAt(int x, int length, int key) { return {x, length, key, 200, 6}; }

inline std::unique_ptr<song::Song> MakeSong() { return std::make_unique<song::Song>(); }

// Links a new event into track t at its place in time order (the step must be free).
inline void AddEvent(song::Song& s, int t, const Ev& ev) {
    song::Track& track = s.track(t);
    const int r = song::FindFreeNote(s, t);
    int after = song::NoLink;
    for (int i = track.first; i != song::NoLink && track.pool[i].x < ev.x; i = track.pool[i].next) after = i;
    song::Note& n = track.pool[r];
    n.x = ev.x;
    n.length = static_cast<std::uint8_t>(ev.length);
    n.key = static_cast<std::uint8_t>(ev.key);
    n.volume = static_cast<std::uint8_t>(ev.volume);
    n.pan = static_cast<std::uint8_t>(ev.pan);
    song::LinkNoteAfter(track, r, after);
}

inline void AddEvents(song::Song& s, int t, const std::vector<Ev>& evs) {
    for (const Ev& e : evs) AddEvent(s, t, e);
}

// Fills every free record of track t with notes after the last event (steps 100000 and on).
inline void FillPool(song::Song& s, int t) {
    for (int x = 100000; song::FindFreeNote(s, t) != song::NoLink; ++x) AddEvent(s, t, NoteAt(x, 1, 10));
}

inline std::vector<Ev> Events(const song::SongBlock& s, int t) {
    std::vector<Ev> out;
    const song::Track& track = s.tracks[static_cast<std::size_t>(t)];
    int guard = 0;
    for (int r = track.first; r != song::NoLink && guard++ <= song::NoteCapacity; r = track.pool[r].next) {
        const song::Note& n = track.pool[r];
        out.push_back({n.x, n.length, n.key, n.volume, n.pan});
    }
    return out;
}

// Empty when every list of the song keeps its invariants, else what is broken first.
inline std::string CheckInvariants(const song::SongBlock& s) {
    for (int t = 0; t < song::TrackCount; ++t) {
        const song::Track& track = s.tracks[static_cast<std::size_t>(t)];
        const std::string where = "track " + std::to_string(t) + ": ";
        if (song::IsDrumTrack(t) ? track.waveNumber >= song::DrumCount : track.waveNumber > 99)
            return where + "instrument number " + std::to_string(track.waveNumber);
        std::array<std::uint8_t, song::NoteCapacity> inList{};
        int prev = song::NoLink;
        int count = 0;
        for (int r = track.first; r != song::NoLink; r = track.pool[r].next) {
            if (r < 0 || r >= song::NoteCapacity) return where + "link outside the pool";
            if (inList[r]) return where + "cycle";
            inList[r] = 1;
            const song::Note& n = track.pool[r];
            if (n.prev != prev) return where + "prev link broken at x " + std::to_string(n.x);
            if (n.length < 1) return where + "length 0 in the list";
            if (n.x < 0) return where + "negative step";
            if (prev != song::NoLink && n.x <= track.pool[prev].x)
                return where + "steps not increasing at x " + std::to_string(n.x);
            if (n.key > 95 && n.key != song::NoValue) return where + "key out of range";
            if (n.pan > 12 && n.pan != song::NoValue) return where + "pan out of range";
            if (n.volume > 254 && n.volume != song::NoValue) return where + "volume out of range";
            prev = r;
            ++count;
        }
        for (int r = 0; r < song::NoteCapacity; ++r)
            if (!inList[r] && track.pool[r].length != 0) return where + "used record outside the list";
    }
    return {};
}

// The short names the editing tests write their lists with; `using namespace
// test::list_names;` brings them in.
namespace list_names {
using test::AddEvent;
using test::AddEvents;
using test::CheckInvariants;
using test::Ev;
using test::Events;
using test::MakeSong;
using test::NoteAt;
using V = std::vector<Ev>;
inline constexpr int NV = song::NoValue;
}  // namespace list_names

}  // namespace tav::test
