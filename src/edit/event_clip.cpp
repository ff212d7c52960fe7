// SPDX-License-Identifier: GPL-3.0-or-later
// Copying a selection's events into a clip, cutting them, and pasting a clip at a step.
#include "edit/event_clip.h"

#include <algorithm>
#include <limits>

#include "edit/note_edit.h"
#include "edit/range_ops.h"

namespace tav::edit {
namespace {

using song::NoLink;
using song::NoValue;
using song::Note;
using song::Track;

// Moves events between a song's linked note pools and a free-standing clip. Copying walks each
// selected track's list and stores steps relative to the selection's start. Pasting first checks
// the whole clip against every destination, then empties the target area, fills free pool records,
// links them in step order and trims overlaps. Sums of steps are made in 64 bits, because a step
// near the 32-bit limit plus a span or length would overflow.
constexpr std::int64_t MaxStep = std::numeric_limits<std::int32_t>::max();
constexpr int KeyMax = 95;
constexpr int VolumeMax = 254;
constexpr int PanMax = 12;

bool InRangeOrNone(std::uint8_t v, int max) { return v == NoValue || v <= max; }

// The offset must lie inside the copied span, or the event would land outside the area a paste
// empties. Length 0 is refused because it marks a free pool record.
bool ValidEvent(const ClipEvent& e, std::int32_t span) {
    return e.offset >= 0 && e.offset < span && e.length >= 1 && InRangeOrNone(e.key, KeyMax) &&
           InRangeOrNone(e.volume, VolumeMax) && InRangeOrNone(e.pan, PanMax);
}

int DestinationOf(const EventClip& clip, const ClipTrack& t, int currentTrack) {
    return clip.oneTrack ? currentTrack : t.track;
}

// Events of the track that start in [from, to].
int CountInArea(const Track& track, std::int64_t from, std::int64_t to) {
    int count = 0;
    // The list is in step order, so the walk can stop at the first event past the area.
    for (int r = track.first; r != NoLink && track.pool[r].x <= to; r = track.pool[r].next)
        if (track.pool[r].x >= from) ++count;
    return count;
}

// The last step of the area a paste at `at` empties, kept a 32-bit step.
std::int64_t AreaEnd(const EventClip& clip, int at) {
    // The end is inclusive: a span of 4 pasted at step 10 empties steps 10 to 13.
    return std::min<std::int64_t>(std::int64_t{at} + clip.span - 1, MaxStep);
}

}  // namespace

int EventClip::EventCount() const {
    int n = 0;
    for (const ClipTrack& t : tracks) n += static_cast<int>(t.events.size());
    return n;
}

// Paste and the clipboard decoder both rely on this check, so a rule loosened here is loosened for
// both.
bool IsValidClip(const EventClip& clip) {
    if (clip.span < 1 || clip.tracks.empty() || clip.tracks.size() > song::TrackCount) return false;
    if (clip.oneTrack && clip.tracks.size() != 1) return false;
    // Starting at -1 lets track 0 pass first, and demanding a strictly larger number each time
    // rules out duplicates as well as wrong order. The offsets below work the same way.
    int previousTrack = -1;
    for (const ClipTrack& t : clip.tracks) {
        if (t.track >= song::TrackCount || t.track <= previousTrack) return false;
        previousTrack = t.track;
        if (t.events.size() > song::NoteCapacity) return false;
        std::int64_t previousOffset = -1;
        for (const ClipEvent& e : t.events) {
            if (!ValidEvent(e, clip.span) || e.offset <= previousOffset) return false;
            previousOffset = e.offset;
        }
    }
    return true;
}

std::optional<EventClip> CopyEvents(const song::Song& song, const Selection& sel, bool alwaysCurrent) {
    if (!sel.Exists() || sel.from < 0 || sel.from > sel.to) return std::nullopt;
    const TrackSet tracks = SelectionTracks(sel, song.currentTrack, alwaysCurrent);
    if (tracks.first > tracks.last) return std::nullopt;
    EventClip clip;
    clip.oneTrack = sel.allTracks == 0;
    // A range from step 0 to the largest step has one step more than 32 bits can hold, so the span
    // is capped.
    clip.span = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{sel.to} - sel.from + 1, MaxStep));
    for (int t = tracks.first; t <= tracks.last; ++t) {
        ClipTrack copied;
        copied.track = static_cast<std::uint8_t>(t);
        const Track& track = song.track(t);
        // Only an event's start decides: a note that begins before the range and sounds into it is
        // left out, and one that begins inside keeps its full length even past the end.
        for (int r = song::FirstEventAtOrAfter(track, sel.from); r != NoLink && track.pool[r].x <= sel.to;
             r = track.pool[r].next) {
            const Note& e = track.pool[r];
            copied.events.push_back({e.x - sel.from, e.length, e.key, e.volume, e.pan});
        }
        clip.tracks.push_back(std::move(copied));
    }
    return clip;
}

std::optional<EventClip> CutEvents(song::Song& song, const Selection& sel, bool alwaysCurrent) {
    std::optional<EventClip> clip = CopyEvents(song, sel, alwaysCurrent);
    if (clip) ClearSelection(song, sel, alwaysCurrent);
    return clip;
}

// The order of the tests decides which refusal is reported. Validity comes first because the later
// loops index tracks and rely on sorted offsets.
PasteResult CheckPaste(const song::Song& song, const EventClip& clip, int at, int currentTrack) {
    PasteResult result;
    if (!IsValidClip(clip) || (clip.oneTrack && (currentTrack < 0 || currentTrack >= song::TrackCount))) {
        result.refusal = PasteRefusal::InvalidClip;
        return result;
    }
    if (clip.EventCount() == 0) {
        result.refusal = PasteRefusal::Empty;
        return result;
    }
    for (const ClipTrack& t : clip.tracks) {
        if (t.events.empty()) continue;
        // Offsets increase, so the first event is the lowest. A negative `at` can pass when that
        // offset makes up for it: -2 with a first offset of 3 starts at step 1.
        const std::int64_t lowest = std::int64_t{at} + t.events.front().offset;
        std::int64_t reach = 0;
        // All events are looked at because the last one need not end last: offset 0 with length 10
        // reaches 10, offset 3 with length 1 only 4.
        for (const ClipEvent& e : t.events) reach = std::max<std::int64_t>(reach, std::int64_t{e.offset} + e.length);
        if (lowest < 0 || std::int64_t{at} + reach > MaxStep) {
            result.refusal = PasteRefusal::PastLastStep;
            return result;
        }
    }
    for (const ClipTrack& t : clip.tracks) {
        if (t.events.empty()) continue;
        const int dest = DestinationOf(clip, t, currentTrack);
        const int needed = static_cast<int>(t.events.size());
        // Events in the target area give their records back before the new ones are placed: with 2
        // free records and 3 events in the area, up to 5 events fit.
        const int available =
            song::CountPoolUsage(song, dest).free + CountInArea(song.track(dest), at, AreaEnd(clip, at));
        if (needed > available) {
            result.refusal = PasteRefusal::PoolFull;
            result.track = dest;
            result.needed = needed;
            result.available = available;
            return result;
        }
    }
    return result;
}

PasteResult PasteEvents(song::Song& song, const EventClip& clip, int at, int currentTrack) {
    // All tracks are checked before the first is touched, so a refusal on a later track cannot
    // leave an earlier one half pasted.
    const PasteResult result = CheckPaste(song, clip, at, currentTrack);
    if (!result.ok()) return result;
    for (const ClipTrack& t : clip.tracks) {
        if (t.events.empty()) continue;
        const int dest = DestinationOf(clip, t, currentTrack);
        DeleteRange(song, {static_cast<std::uint8_t>(dest), at, static_cast<std::int32_t>(AreaEnd(clip, at))});
        Track& track = song.track(dest);
        int after = NoLink;
        // Finds the last event before the area, which the first pasted event is linked behind.
        // This must follow DeleteRange, which changes the links.
        for (int r = track.first; r != NoLink && track.pool[r].x < at; r = track.pool[r].next) after = r;
        // The scan only moves forward: each record it fills gets a length of at least 1 and so no
        // longer looks free. CheckPaste has counted enough free records, which is why the search
        // has no end test.
        int scan = 0;
        for (const ClipEvent& e : t.events) {
            while (track.pool[scan].length != 0) ++scan;
            Note& n = track.pool[scan];
            n.x = static_cast<std::int32_t>(std::int64_t{at} + e.offset);
            n.length = e.length;
            n.key = e.key;
            n.volume = e.volume;
            n.pan = e.pan;
            song::LinkNoteAfter(track, scan, after);
            after = scan;
        }
        // Cuts an earlier note that sounds into the area, and a pasted note that would run into
        // the next one.
        TrimOverlaps(song, dest);
    }
    return result;
}

}  // namespace tav::edit
