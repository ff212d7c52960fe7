// SPDX-License-Identifier: GPL-3.0-or-later
// Single-event editing of the current track: notes, lengths, pan and volume events, overlaps.
#pragma once
#include <array>
#include <cstdint>

#include "song/song.h"

namespace tav::song {
class Host;
}

namespace tav::edit {

inline constexpr int MaxKey = 95;
inline constexpr int MaxPan = 12;
inline constexpr int MaxVolume = 254;
inline constexpr int MaxLength = 255;

// The length most recently reached by drag-to-extend, 1..255; starts at 1.
struct LastDragLength {
    std::uint8_t value = 1;
    // Records a drag's length n: 255 when n is larger, 1 when n is below 1.
    void Set(int n);
};

// 1 while a key (0..255, as an 8-bit key number) is held for preview; the view highlights them.
using HeldKeys = std::array<std::uint8_t, 256>;

// None of these record undo or redraw: the caller does both. UI thread only.
// Every list operation returns 0 without any change when the current track's pool is full,
// and when an argument is out of range (step < 0, key > 95, pan > 12, volume > 254).

// Places a note of `key` at step x of the current track (left click in the note area). Plays a
// 100 ms preview through host before changing the list. pressNoteStretch: a click on a note's
// start grows it by one step instead of giving it lastDrag's length.
// 1 when the list changed, 0 when nothing could be done.
int PutNote(song::Song& song, song::Host& host, int x, int key, bool pressNoteStretch,
            const LastDragLength& lastDrag);
// Sets the length (1..254) of the event starting at x. 1 = set, or nothing to do (no event at x,
// length >= 255); 0 = unchanged, empty track, full pool or length < 1.
int SetNoteLength(song::Song& song, int x, int length);
// Gives the event at x the pan, or creates a pan event there. 1 = done, 0 = full pool.
int PutPanEvent(song::Song& song, int x, int pan);
// Changes the pan of an event that starts at x, creating none. 1 = set or no event at x;
// 0 = unchanged, empty track or full pool.
int SetEventPan(song::Song& song, int x, int pan);
// Gives the event at x the volume, or creates a volume event there. 1 = changed; 0 = it already
// had that volume, or full pool.
int PutVolumeEvent(song::Song& song, int x, int volume);
// Shortens every real note of `track` that reaches into the next real note. Always 1
// (0 for a track number outside 0..15).
int TrimOverlaps(song::Song& song, int track);

// A volume-lane stroke from (fromStep, fromVolume) to (toStep, toVolume): a volume event at every
// step between, with the slope's quotient truncated before it is multiplied, and the end point
// last. Returns 1 when any PutVolumeEvent changed something.
int DrawVolumeStroke(song::Song& song, int fromStep, int fromVolume, int toStep, int toVolume);

// Key-column and playing-keyboard previews on the current track; they mark the key in held.
void StartKeyPreview(const song::Song& song, song::Host& host, HeldKeys& held, int key);
void StopKeyPreview(const song::Song& song, song::Host& host, HeldKeys& held, int key);

}  // namespace tav::edit
