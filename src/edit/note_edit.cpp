// SPDX-License-Identifier: GPL-3.0-or-later
// Placing notes, pan and volume events in the current track's list, and trimming overlaps.
#include "edit/note_edit.h"

#include "song/host.h"

namespace tav::edit {

using song::NoLink;
using song::Note;
using song::NoValue;
using song::Track;

namespace {

// The first event with x >= step, or the last event when all lie before step; NoLink when empty.
int FindAtOrLast(const Track& track, int step) {
    // The walk keeps the event it just left, so a step past the end still gives a place to link
    // to. Callers must compare the found event's x themselves, as it may lie before, at or after
    // the step.
    int last = NoLink;
    int r = track.first;
    while (r != NoLink && track.pool[r].x < step) {
        last = r;
        r = track.pool[r].next;
    }
    return r != NoLink ? r : last;
}

// Events without a key only set pan or volume. They stand in the same list, but have no part in
// overlaps.
bool IsRealNote(const Note& e) { return e.key != NoValue; }

std::uint8_t Clamp8(int v, int high) { return static_cast<std::uint8_t>(v < 0 ? 0 : v > high ? high : v); }

// Fills free record r as a new event at x and links it in before or after `near` (the event
// FindAtOrLast gave; NoLink on an empty track).
void LinkNewEvent(Track& track, int r, int near, int x, std::uint8_t key, std::uint8_t volume,
                  std::uint8_t pan) {
    // The record must be filled before it is linked, since the linking below compares and places
    // by step. Length 1 also marks it as used.
    Note& e = track.pool[r];
    e.x = x;
    e.length = 1;
    e.key = key;
    e.volume = volume;
    e.pan = pan;
    // With events at 4 and 8, a new step 6 gets 8 as `near` and goes behind its predecessor 4,
    // while step 12 also gets 8, now the last event, and goes behind it.
    if (near == NoLink)
        song::LinkNoteAfter(track, r, NoLink);
    else if (track.pool[near].x > x)
        song::LinkNoteAfter(track, r, track.pool[near].prev);
    else
        song::LinkNoteAfter(track, r, near);
}

// Cuts the nearest real note before record r so that it ends at r's step.
void ShortenPrecedingNote(Track& track, int r) {
    const int x = track.pool[r].x;
    int p = track.pool[r].prev;
    while (p != NoLink && !IsRealNote(track.pool[p])) p = track.pool[p].prev;
    if (p == NoLink) return;
    Note& prev = track.pool[p];
    // The new length is below the old one, so it fits the byte, and at least 1, because no two
    // events of a track share a step.
    if (prev.x + prev.length > x) prev.length = static_cast<std::uint8_t>(x - prev.x);
}

// The first real note after record r, or NoLink.
int NextRealNote(const Track& track, int r) {
    int n = track.pool[r].next;
    while (n != NoLink && !IsRealNote(track.pool[n])) n = track.pool[n].next;
    return n;
}

bool ValidTrack(int t) { return t >= 0 && t < song::TrackCount; }

}  // namespace

// Keeps the length in 1..255: a 0 given to a note would turn its record into a free one while
// still linked.
void LastDragLength::Set(int n) { value = static_cast<std::uint8_t>(n > 255 ? 255 : n < 1 ? 1 : n); }

// Three cases follow from the event found near x: the same key there stretches the note, another
// key there changes its pitch, and no event there adds a new one. Returns 1 when the track was
// changed and 0 when the press was refused.
int PutNote(song::Song& song, song::Host& host, int x, int key, bool pressNoteStretch,
            const LastDragLength& lastDrag) {
    if (x < 0 || key < 0 || key > MaxKey || !ValidTrack(song.currentTrack)) return 0;
    const int t = song.currentTrack;
    Track& track = song.current();
    // Asked for before the cases are told apart, so a full track refuses changes to existing notes
    // too.
    const int r = song::FindFreeNote(song, t);
    if (r == NoLink) return 0;
    // The song's defaults are held to the valid range, so a new note never gets NoValue or a value
    // IsValidClip would refuse.
    const std::uint8_t volume = Clamp8(song.defaultVolume[t], MaxVolume);
    const std::uint8_t pan = Clamp8(song.defaultPan[t], MaxPan);
    const std::uint8_t k = static_cast<std::uint8_t>(key);

    const int e = FindAtOrLast(track, x);
    if (e == NoLink) {
        host.Sound().PlayPreviewNote(t, key, 100);
        LinkNewEvent(track, r, NoLink, x, k, volume, pan);
        return 1;
    }
    Note& found = track.pool[e];
    if (found.x == x && found.key == k) {
        // Adding one to a full length would wrap the byte.
        if (found.length == MaxLength) return 0;
        if (pressNoteStretch)
            ++found.length;
        else
            found.length = lastDrag.value;
        const int n = NextRealNote(track, e);
        // A note that only touches the next one's start is fine: step 4 with length 4 ends at 8
        // and leaves a note at 8 alone.
        if (n != NoLink && found.x + found.length > track.pool[n].x) {
            song::UnlinkNote(track, n);
            // Length 0 returns the record to the free ones. It is unlinked first, so the list
            // never holds a free record.
            track.pool[n].length = 0;
        }
        return 1;
    }
    if (found.x == x) {
        host.Sound().PlayPreviewNote(t, key, 100);
        // The event keeps its length, volume and pan. A pan or volume event has no key until now
        // and becomes a real note here, so a note sounding across it must be cut on the next line.
        found.key = k;
        ShortenPrecedingNote(track, e);
        return 1;
    }
    host.Sound().PlayPreviewNote(t, key, 100);
    LinkNewEvent(track, r, e, x, k, volume, pan);
    // Needs the record linked, because it looks for the earlier note through its prev link.
    ShortenPrecedingNote(track, r);
    return 1;
}

int SetNoteLength(song::Song& song, int x, int length) {
    if (!ValidTrack(song.currentTrack)) return 0;
    Track& track = song.current();
    if (song::FindFreeNote(song, song.currentTrack) == NoLink || track.first == NoLink) return 0;
    const int e = FindAtOrLast(track, x);
    // The empty track was turned away above, so there is always an event to refer to. It may start
    // at another step, which the next test sorts out.
    Note& found = track.pool[e];
    if (found.x != x || length >= MaxLength) return 1;
    if (length < 1 || found.length == length) return 0;
    found.length = static_cast<std::uint8_t>(length);
    return 1;
}

namespace {

// PutPanEvent and PutVolumeEvent: value goes to the event at x or to a new event there.
// Returns 2 when the existing event already had the value.
int PutLaneEvent(song::Song& song, int x, int value, bool isPan) {
    // The limit depends on the lane: pan stops at MaxPan, volume at MaxVolume. This comes before
    // the narrowing to a byte, which would wrap larger values.
    if (x < 0 || value < 0 || value > (isPan ? MaxPan : MaxVolume)) return 0;
    if (!ValidTrack(song.currentTrack)) return 0;
    Track& track = song.current();
    const int r = song::FindFreeNote(song, song.currentTrack);
    if (r == NoLink) return 0;
    const auto v = static_cast<std::uint8_t>(value);
    const int e = FindAtOrLast(track, x);
    if (e != NoLink && track.pool[e].x == x) {
        std::uint8_t& field = isPan ? track.pool[e].pan : track.pool[e].volume;
        if (field == v) return 2;
        field = v;
        return 1;
    }
    // The new event has no key and leaves the other lane without a value, so it changes one
    // setting and cuts no note.
    LinkNewEvent(track, r, e, x, NoValue, isPan ? NoValue : v, isPan ? v : NoValue);
    return 1;
}

}  // namespace

// Writing the pan an event already has counts as success here, whereas PutVolumeEvent reports 0
// for an unchanged volume.
int PutPanEvent(song::Song& song, int x, int pan) { return PutLaneEvent(song, x, pan, true) ? 1 : 0; }

int PutVolumeEvent(song::Song& song, int x, int volume) {
    return PutLaneEvent(song, x, volume, false) == 1 ? 1 : 0;
}

int SetEventPan(song::Song& song, int x, int pan) {
    if (!ValidTrack(song.currentTrack)) return 0;
    Track& track = song.current();
    if (song::FindFreeNote(song, song.currentTrack) == NoLink || track.first == NoLink) return 0;
    if (pan < 0 || pan > MaxPan) return 0;
    const int e = song::FirstEventAtOrAfter(track, x);
    if (e == NoLink || track.pool[e].x != x) return 1;
    // The same value gives 0, so the result tells the caller that nothing was written.
    if (track.pool[e].pan == pan) return 0;
    track.pool[e].pan = static_cast<std::uint8_t>(pan);
    return 1;
}

// One pass is enough: each note is cut only against the next real note, and shortening it moves no
// start. Returns 0 only for an invalid track.
int TrimOverlaps(song::Song& song, int t) {
    if (!ValidTrack(t)) return 0;
    Track& track = song.track(t);
    int r = track.first;
    while (r != NoLink && !IsRealNote(track.pool[r])) r = track.pool[r].next;
    while (r != NoLink) {
        const int n = NextRealNote(track, r);
        if (n == NoLink) break;
        Note& note = track.pool[r];
        // Events between the two notes without a key have been skipped, so a note may sound across
        // a pan or volume change.
        const int nx = track.pool[n].x;
        if (note.x + note.length > nx) note.length = static_cast<std::uint8_t>(nx - note.x);
        r = n;
    }
    return 1;
}

int DrawVolumeStroke(song::Song& song, int fromStep, int fromVolume, int toStep, int toVolume) {
    const int a = fromStep, va = fromVolume, b = toStep, vb = toVolume;
    const int d = b >= a ? 1 : -1;
    int changed = 0;
    for (int s = a; s != b; s += d) {
        // The slope is a whole number per step, measured from the end with the lower step. From
        // step 0 at volume 100 to step 4 at 110 it is 10 / 4 = 2, giving 100, 102, 104 and 106. A
        // stroke within one step never gets here, so there is no division by zero.
        const int v = b > a ? va + ((vb - va) / (b - a)) * (s - a) : vb + ((va - vb) / (a - b)) * (s - b);
        changed |= PutVolumeEvent(song, s, v);
    }
    // The end is written by itself with its exact volume, 110 in that example, and this also
    // serves a stroke of a single step.
    changed |= PutVolumeEvent(song, b, vb);
    return changed;
}

// The key is checked against the held table before any sound starts, so each preview begun here
// has an entry marking it as held.
void StartKeyPreview(const song::Song& song, song::Host& host, HeldKeys& held, int key) {
    if (key < 0 || key >= static_cast<int>(held.size())) return;
    host.Sound().StartPreviewNote(song.currentTrack, key);
    held[static_cast<std::size_t>(key)] = 1;
}

void StopKeyPreview(const song::Song& song, song::Host& host, HeldKeys& held, int key) {
    if (key < 0 || key >= static_cast<int>(held.size())) return;
    // The stop call names no key: it ends the preview as such, while the table entry cleared is
    // that of the given key.
    host.Sound().StopPreviewNote();
    held[static_cast<std::size_t>(key)] = 0;
}

}  // namespace tav::edit
