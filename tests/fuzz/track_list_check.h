// SPDX-License-Identifier: GPL-3.0-or-later
// The fuzz targets' check of a track's event list after a reader or an edit built it.
#pragma once
#include "song/song.h"

namespace tav::fuzz {

// How strictly a list is checked: every list reaches each event once, in strictly increasing
// steps, with consistent back links and lengths of at least 1; `Notes` also asks that events
// do not overlap and that keys and pans are in range.
enum class ListRules { Links, Notes };

inline bool ListIsSound(const song::Track& track, ListRules rules = ListRules::Links) {
    int count = 0;
    int prev = song::NoLink;
    for (int r = track.first; r != song::NoLink; r = track.pool[r].next) {
        if (r < 0 || r >= song::NoteCapacity || ++count > song::NoteCapacity) return false;
        const auto& e = track.pool[r];
        if (e.prev != prev || e.length == 0) return false;
        if (prev != song::NoLink && track.pool[prev].x >= e.x) return false;
        if (rules == ListRules::Notes) {
            if (e.key > 95 || (e.pan != 255 && e.pan > 12)) return false;
            if (prev != song::NoLink && track.pool[prev].x + track.pool[prev].length > e.x) return false;
        }
        prev = r;
    }
    return true;
}

}  // namespace tav::fuzz
