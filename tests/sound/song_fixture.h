// SPDX-License-Identifier: GPL-3.0-or-later
// Small songs for the sound tests: a fresh song, events appended to a track, a busy song.
#pragma once
#include <memory>

#include "song/host.h"
#include "song/song.h"

namespace tav::test {

// A new empty song (wait 128, 4 x 4, repeat 0..15984).
inline std::unique_ptr<song::Song> MakeSong() {
    auto s = std::make_unique<song::Song>();
    song::Host none;
    song::InitSong(*s, none);
    return s;
}

// Appends an event at step x (after every event of the track); returns its record.
inline int AddEvent(song::Song& s, int track, int x, int length, int key, int volume = song::NoValue,
                    int pan = song::NoValue) {
    song::Track& t = s.track(track);
    const int r = song::FindFreeNote(s, track);
    int last = t.first;
    while (last != song::NoLink && t.pool[static_cast<std::size_t>(last)].next != song::NoLink)
        last = t.pool[static_cast<std::size_t>(last)].next;
    song::Note& n = t.pool[static_cast<std::size_t>(r)];
    n.x = x;
    n.length = static_cast<std::uint8_t>(length);
    n.key = static_cast<std::uint8_t>(key);
    n.volume = static_cast<std::uint8_t>(volume);
    n.pan = static_cast<std::uint8_t>(pan);
    song::LinkNoteAfter(t, r, last);
    return r;
}

// Fills steps 0 to 63 of every track, an event on every other step, their lengths, keys,
// volumes and pans varied: a song that keeps every voice busy.
inline void FillEveryTrack(song::Song& s) {
    for (int t = 0; t < song::TrackCount; ++t)
        for (int x = 0; x < 64; x += 2) AddEvent(s, t, x, 1 + t % 3, 24 + (x + t) % 40, 100 + x, x % 13);
}

}  // namespace tav::test
