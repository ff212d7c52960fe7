// SPDX-License-Identifier: GPL-3.0-or-later
// Range copy and delete, space insertion and removal, duplication and track swapping.
#include "edit/range_ops.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <utility>

#include "edit/note_edit.h"
#include "song/drum_names.h"

namespace tav::edit {

using song::NoLink;
using song::Note;
using song::NoValue;
using song::Track;

namespace {

// Edits whole step ranges of tracks whose events sit in a fixed pool of records, linked by index
// in step order; a record of length 0 is free. CopyRange and DeleteRange work on one track's list,
// while the toolbar operations turn the selection into a step range and a TrackSet and go through
// those tracks one by one. They call TrimOverlaps after changing a list, because copying, deleting
// and shifting do not shorten notes that now run into each other. Walks stop at the first event
// past the range, so every change must leave the list sorted.
constexpr std::int64_t MaxStep = std::numeric_limits<std::int32_t>::max();

bool ValidTrack(int t) { return t >= 0 && t < song::TrackCount; }

// Does not touch the links: DeleteRange unlinks the record first, and ShiftRight leaves it out of
// the list it rebuilds. Length 0 is what CopyRange looks for when it needs a record.
void FreeRecord(Note& e) {
    e.length = 0;
    e.key = NoValue;
    e.volume = NoValue;
    e.pan = NoValue;
}

// The events of one source range, kept while the destination is emptied.
struct SavedEvent {
    // Relative to the start of the source range, so one saved event serves every copy.
    std::int32_t offset;
    std::uint8_t length, key, volume, pan;
};

int CountInRange(const Track& track, std::int64_t from, std::int64_t to) {
    int count = 0;
    for (int r = track.first; r != NoLink && track.pool[r].x <= to; r = track.pool[r].next)
        if (track.pool[r].x >= from) ++count;
    return count;
}

// The range and tracks of the toolbar's Insert and Remove.
struct ShiftTarget {
    int from = 0;
    int to = -1;
    TrackSet tracks;
};

// Without a selection the range is one step wide, so the shift length becomes 1.
ShiftTarget TargetOf(const song::Song& song, const Selection& sel, int scrollX, bool alwaysCurrent) {
    if (sel.Exists()) return {sel.from, sel.to, SelectionTracks(sel, song.currentTrack, alwaysCurrent)};
    return {scrollX, scrollX, AllTracksSet(song.currentTrack, alwaysCurrent)};
}

// Cuts the last real note before `from` where it reaches into the first real note that starts in
// [from, to], as trimming the list with the range still in place would.
void TrimBeforeRange(Track& track, int from, int to) {
    // This has to run before the shift, which would move the following note away and hide the
    // overlap. With a note at 10 of length 8 and the first real note of the range at 16, the end
    // 18 passes 16 and the length becomes 6. The result is at least 1, since the earlier note
    // starts before `from`, and it is below the old length, so it fits 8 bits.
    int before = NoLink;
    int r = track.first;
    for (; r != NoLink && track.pool[r].x < from; r = track.pool[r].next)
        if (track.pool[r].key != NoValue) before = r;
    while (r != NoLink && track.pool[r].x <= to && track.pool[r].key == NoValue) r = track.pool[r].next;
    if (before == NoLink || r == NoLink || track.pool[r].x > to) return;
    Note& p = track.pool[before];
    if (p.x + p.length > track.pool[r].x) p.length = static_cast<std::uint8_t>(track.pool[r].x - p.x);
}

// Moves the events of [from, limit] right by length. Those that land on or beyond the first
// event after limit are merged with the events there; an event that stays keeps its step and a
// moved event landing on the same step is dropped.
void ShiftRight(Track& track, int from, int limit, int length) {
    // Record indexes in list order, so that the moved and the staying events become two sorted
    // runs that can be merged.
    std::array<std::int16_t, song::NoteCapacity> order{};
    int count = 0;
    int firstMoved = -1, firstStaying = -1;
    for (int r = track.first; r != NoLink && count < song::NoteCapacity; r = track.pool[r].next) {
        const int x = track.pool[r].x;
        if (x >= from && x <= limit && firstMoved < 0) firstMoved = count;
        if (x > limit && firstStaying < 0) firstStaying = count;
        order[static_cast<std::size_t>(count++)] = static_cast<std::int16_t>(r);
    }
    if (firstMoved < 0) return;
    const int movedEnd = firstStaying < 0 ? count : firstStaying;
    // The sum cannot overflow: x is at most limit, and InsertSpace has checked limit + length.
    for (int i = firstMoved; i < movedEnd; ++i) track.pool[order[i]].x += length;
    // While the last moved event still lies before the first staying one, the old links remain in
    // order. With limit 8192 and length 16, an event at 8190 moves to 8206 and passes a staying
    // event at 8200, so the runs must be merged.
    if (firstStaying < 0 || track.pool[order[movedEnd - 1]].x < track.pool[order[firstStaying]].x) return;

    // Merge the moved tail with the staying events and relink the list in the merged order.
    std::array<std::int16_t, song::NoteCapacity> merged{};
    int n = 0;
    for (int i = 0; i < firstMoved; ++i) merged[n++] = order[i];
    int i = firstMoved, j = firstStaying;
    while (i < movedEnd || j < count) {
        if (j >= count || (i < movedEnd && track.pool[order[i]].x < track.pool[order[j]].x)) {
            merged[n++] = order[i++];
        } else {
            // On equal steps the staying event wins. The moved record is freed and never enters
            // merged, so relinking alone takes it off the list.
            if (i < movedEnd && track.pool[order[i]].x == track.pool[order[j]].x)
                FreeRecord(track.pool[order[i++]]);
            merged[n++] = order[j++];
        }
    }
    for (int k = 0; k < n; ++k) {
        Note& e = track.pool[merged[k]];
        e.prev = k > 0 ? merged[k - 1] : NoLink;
        e.next = k + 1 < n ? merged[k + 1] : NoLink;
    }
    track.first = n > 0 ? merged[0] : NoLink;
}

}  // namespace

TrackSet GroupOf(int track) {
    return track < song::MelodyTrackCount ? TrackSet{0, song::MelodyTrackCount - 1}
                                          : TrackSet{song::MelodyTrackCount, song::TrackCount - 1};
}

TrackSet AllTracksSet(int currentTrack, bool alwaysCurrent) {
    return alwaysCurrent ? GroupOf(currentTrack) : TrackSet{0, song::TrackCount - 1};
}

// The empty set is 0..-1, which makes a loop from first to last run zero times. Exists() only
// rules out negative tracks, so the upper bound is checked here.
TrackSet SelectionTracks(const Selection& sel, int currentTrack, bool alwaysCurrent) {
    if (!sel.Exists()) return {};
    if (sel.allTracks) return AllTracksSet(currentTrack, alwaysCurrent);
    if (!ValidTrack(sel.track)) return {};
    return {sel.track, sel.track};
}

int ShiftLimit(const song::SongBlock& song) { return StepsPerMeasure(song) * 512; }

// The result tells whether the range meets the track's span, not whether something was removed:
// with events at 0 and 100, the range 10..20 removes nothing and still gives 1.
int DeleteRange(song::Song& song, const RangeRef& range) {
    if (!ValidTrack(range.track)) return 0;
    Track& track = song.track(range.track);
    if (track.first == NoLink || range.to < track.pool[track.first].x) return 0;
    int r = song::FirstEventAtOrAfter(track, range.from);
    if (r == NoLink) return 0;
    while (r != NoLink && track.pool[r].x <= range.to) {
        // Read before the record is unlinked and freed, as its own link may not survive that.
        const int next = track.pool[r].next;
        song::UnlinkNote(track, r);
        FreeRecord(track.pool[r]);
        r = next;
    }
    return 1;
}

int CopyRange(song::Song& song, const CopyRequest& req) {
    if (!ValidTrack(req.sourceTrack) || !ValidTrack(req.destTrack)) return 0;
    if (req.times < 1 || req.from > req.to) return 0;
    const Track& source = song.track(req.sourceTrack);
    Track& dest = song.track(req.destTrack);

    // Source and destination may be the same track with overlapping ranges, so the events are
    // saved before the destination is emptied.
    std::array<SavedEvent, song::NoteCapacity> saved;
    int n = 0;
    for (int r = song::FirstEventAtOrAfter(source, req.from); r != NoLink && source.pool[r].x <= req.to;
         r = source.pool[r].next) {
        const Note& e = source.pool[r];
        saved[n++] = {e.x - req.from, e.length, e.key, e.volume, e.pan};
    }
    if (n == 0) return 0;

    const std::int64_t length = std::int64_t{req.to} - req.from + 1;
    // The first saved event has the smallest offset, so it alone decides this. A negative destStep
    // can pass: -2 with a first offset of 3 lands on step 1.
    const std::int64_t lowest = std::int64_t{req.destStep} + saved[0].offset;
    // The furthest a copied event reaches (its step plus its length) must stay a 32-bit step.
    std::int64_t reach = 0;
    for (int i = 0; i < n; ++i)
        reach = std::max<std::int64_t>(reach, std::int64_t{saved[i].offset} + saved[i].length);
    // An early long note can reach further than the last one, hence the maximum over all events.
    // With destStep 100, range length 16, three copies and an event at offset 12 of length 8, the
    // reach is 20 and the result 100 + 20 + 32 = 152.
    const std::int64_t highest = std::int64_t{req.destStep} + reach + length * (req.times - 1);
    if (lowest < 0 || highest > MaxStep) return 0;
    const std::int64_t needed = std::int64_t{n} * req.times;
    if (needed > song::NoteCapacity) return 0;
    // The area may run past the last step even when every event fits, so it is clamped before
    // being narrowed to 32 bits.
    const std::int64_t areaEnd = std::min<std::int64_t>(req.destStep + length * req.times - 1, MaxStep);
    // Records that the deletion below will release count as available too. This is the last check,
    // and nothing has been changed up to here.
    const std::int64_t available =
        song::CountPoolUsage(song, req.destTrack).free + CountInRange(dest, req.destStep, areaEnd);
    if (needed > available) return 0;

    DeleteRange(song, {req.destTrack, req.destStep, static_cast<std::int32_t>(areaEnd)});
    int after = NoLink;
    // Finds the event after which the first copy is linked; NoLink means that none starts before
    // destStep.
    for (int r = dest.first; r != NoLink && dest.pool[r].x < req.destStep; r = dest.pool[r].next) after = r;
    // Never moves back: a filled record has a length other than 0, so the next search steps past
    // it and one pass over the pool serves all copies.
    int scan = 0;
    for (int k = 0; k < req.times; ++k) {
        for (int i = 0; i < n; ++i) {
            while (dest.pool[scan].length != 0) ++scan;
            Note& e = dest.pool[scan];
            // With destStep 32, range length 16 and offset 3, the third copy (k = 2) lands on 67.
            // Offsets rise within a copy and stay below the range length, so linking each event
            // after the previous one keeps the list sorted.
            e.x = static_cast<std::int32_t>(req.destStep + saved[i].offset + length * k);
            e.length = saved[i].length;
            e.key = saved[i].key;
            e.volume = saved[i].volume;
            e.pan = saved[i].pan;
            song::LinkNoteAfter(dest, scan, after);
            after = scan;
        }
    }
    return 1;
}

SwapResult SwapTracks(song::Song& song, int a, int b) {
    SwapResult result;
    if (!ValidTrack(a) || !ValidTrack(b) || a == b) return result;
    // Links are pool indexes, not pointers, so they stay valid when the whole Track changes
    // places.
    std::swap(song.track(a), song.track(b));
    std::swap(song.defaultPan[a], song.defaultPan[b]);
    std::swap(song.defaultVolume[a], song.defaultVolume[b]);
    // Runs after the swap, so each number is checked against the track that has just received it.
    for (const int t : {a, b}) {
        if (song::IsDrumTrack(t) && song.track(t).waveNumber >= song::DrumCount) {
            song.track(t).waveNumber = 0;
            result.drumReset = true;
        }
    }
    return result;
}

void ClearSelection(song::Song& song, const Selection& sel, bool alwaysCurrent) {
    if (!sel.Exists()) return;
    const TrackSet tracks = SelectionTracks(sel, song.currentTrack, alwaysCurrent);
    for (int t = tracks.first; t <= tracks.last; ++t) {
        DeleteRange(song, {static_cast<std::uint8_t>(t), sel.from, sel.to});
        TrimOverlaps(song, t);
    }
}

void InsertSpace(song::Song& song, const Selection& sel, int scrollX, bool alwaysCurrent) {
    const ShiftTarget target = TargetOf(song, sel, scrollX, alwaysCurrent);
    if (target.from < 0 || target.from > target.to) return;
    const int limit = ShiftLimit(song);
    const std::int64_t length = std::int64_t{target.to} - target.from + 1;
    // Guards the addition in ShiftRight; giving up here leaves all tracks untouched.
    if (limit + length > MaxStep) return;
    for (int t = target.tracks.first; t <= target.tracks.last; ++t) {
        Track& track = song.track(t);
        TrimBeforeRange(track, target.from, target.to);
        ShiftRight(track, target.from, limit, static_cast<int>(length));
        TrimOverlaps(song, t);
        // Moved events start at to + 1 or later. What can still be found here are events beyond
        // limit that lie inside the range, which ShiftRight left in place.
        DeleteRange(song, {static_cast<std::uint8_t>(t), target.from, target.to});
        TrimOverlaps(song, t);
    }
}

void RemoveSpace(song::Song& song, const Selection& sel, int scrollX, bool alwaysCurrent) {
    const ShiftTarget target = TargetOf(song, sel, scrollX, alwaysCurrent);
    if (target.from < 0 || target.from > target.to) return;
    const int limit = ShiftLimit(song);
    // An event at to + 1 lands on `from`, so no step can become negative and no overflow check is
    // needed.
    const std::int64_t length = std::int64_t{target.to} - target.from + 1;
    for (int t = target.tracks.first; t <= target.tracks.last; ++t) {
        Track& track = song.track(t);
        DeleteRange(song, {static_cast<std::uint8_t>(t), target.from, target.to});
        TrimOverlaps(song, t);
        // Everything after the range up to the limit moves left; the order cannot change, since
        // the range is empty now and nothing beyond the limit moves.
        for (int r = song::FirstEventAtOrAfter(track, target.to); r != NoLink && track.pool[r].x <= limit;
             r = track.pool[r].next)
            if (track.pool[r].x > target.to) track.pool[r].x = static_cast<std::int32_t>(track.pool[r].x - length);
        // Events moved left may now start inside a note that began before the range, so a second
        // trim is needed.
        TrimOverlaps(song, t);
    }
}

void DuplicateSelection(song::Song& song, const Selection& sel, int scrollX, int count,
                        bool alwaysCurrent) {
    if (!sel.Exists()) return;
    if (sel.allTracks) {
        const TrackSet tracks = SelectionTracks(sel, song.currentTrack, alwaysCurrent);
        for (int t = tracks.first; t <= tracks.last; ++t) {
            const auto tr = static_cast<std::uint8_t>(t);
            // Each track is copied or refused on its own: one without enough free records stays as
            // it was while the others still get their copies.
            CopyRange(song, {tr, sel.from, sel.to, tr, scrollX, count});
            TrimOverlaps(song, t);
        }
        return;
    }
    if (!ValidTrack(sel.track)) return;
    CopyRange(song, {static_cast<std::uint8_t>(sel.track), sel.from, sel.to,
                     static_cast<std::uint8_t>(song.currentTrack), scrollX, count});
    TrimOverlaps(song, song.currentTrack);
}

}  // namespace tav::edit
