// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-range operations: copy, delete, clear, insert and remove space, duplicate, track swap.
#pragma once
#include <cstdint>

#include "edit/selection.h"
#include "song/song.h"

namespace tav::edit {

// A copy of [from, to] of sourceTrack to destTrack at destStep, `times` copies one range length
// L = to - from + 1 apart.
struct CopyRequest {
    std::uint8_t sourceTrack = 0;
    std::int32_t from = 0;
    std::int32_t to = 0;
    std::uint8_t destTrack = 0;
    std::int32_t destStep = 0;
    std::int32_t times = 1;
};

// An inclusive step range of one track.
struct RangeRef {
    std::uint8_t track = 0;
    std::int32_t from = 0;
    std::int32_t to = 0;
};

// A contiguous set of tracks first..last (inclusive).
struct TrackSet {
    int first = 0;
    int last = -1;
};

// The current track's group: tracks 0..7 or 8..15.
TrackSet GroupOf(int track);
// The tracks an all-tracks selection covers: the current group with alwaysCurrent, else all 16.
TrackSet AllTracksSet(int currentTrack, bool alwaysCurrent);
// The selection's tracks: AllTracksSet when allTracks is 1, else the selection's track alone.
// Empty without a selection.
TrackSet SelectionTracks(const Selection& sel, int currentTrack, bool alwaysCurrent);

// The last step InsertSpace and RemoveSpace move: StepsPerMeasure * 512.
int ShiftLimit(const song::SongBlock& song);

// None of these record undo or redraw: the caller does both. UI thread only.

// Copies the events that start in [from, to] (with their full lengths) to the destination,
// emptying the destination area [destStep, destStep + L*times - 1] first. All or nothing: when
// the destination pool cannot take every copy, or a copy would land below step 0 or beyond the
// step range, nothing changes. 1 = done; 0 = nothing to copy, times < 1, a bad range or track,
// or too few free records. Overlaps are left for TrimOverlaps.
int CopyRange(song::Song& song, const CopyRequest& request);
// Removes every event that starts in [from, to] and frees its record. 1 when the range overlaps
// the span of the track's events; 0 for an empty track, a range wholly outside it or a bad track.
int DeleteRange(song::Song& song, const RangeRef& range);

// What SwapTracks did.
struct SwapResult {
    // A melody waveform beyond the drum table reached a drum track, which then got drum 0.
    bool drumReset = false;
};
// Exchanges two tracks' instruments, pools, event lists and default pan and volume; mute flags
// stay with the track numbers. A drum track never keeps a number outside the drum table. The
// caller reloads both tracks' sounds.
SwapResult SwapTracks(song::Song& song, int a, int b);

// Toolbar operations on the selection. Range operations never change the selection.
// Empties the selection's range on each of its tracks and trims overlaps; nothing without one.
void ClearSelection(song::Song& song, const Selection& sel, bool alwaysCurrent);
// Opens a gap of the range's length at its start: every event from `from` up to ShiftLimit moves
// right by L, the range is left empty, events beyond ShiftLimit stay where they are (a moved
// event that lands on the step of one of those gives way to it). Without a selection the range
// is the step scrollX on the tracks an all-tracks selection would have. Needs no free records.
void InsertSpace(song::Song& song, const Selection& sel, int scrollX, bool alwaysCurrent);
// Removes the range and closes the gap: events after it up to ShiftLimit move left by L, events
// beyond ShiftLimit stay. Range and tracks as for InsertSpace.
void RemoveSpace(song::Song& song, const Selection& sel, int scrollX, bool alwaysCurrent);
// Copies the selection's range `count` times (1..4) to step scrollX: for an all-tracks selection
// track by track, else from the selection's track to the current track. Trims overlaps.
// Nothing without a selection.
void DuplicateSelection(song::Song& song, const Selection& sel, int scrollX, int count,
                        bool alwaysCurrent);

}  // namespace tav::edit
