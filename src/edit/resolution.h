// SPDX-License-Identifier: GPL-3.0-or-later
// Rescaling the whole song in time: finer (x2, x3) or coarser (1/2, 1/3) steps.
#pragma once

namespace tav::song {
struct Song;
class Host;
}  // namespace tav::song

namespace tav::edit {

// Menu commands of the resolution submenu.
inline constexpr int CommandIncreaseResolution2 = 40091;
inline constexpr int CommandIncreaseResolution3 = 40092;
inline constexpr int CommandReduceResolution2 = 40093;
inline constexpr int CommandReduceResolution3 = 40094;

// Multiplies every event's step by a (melody notes of non-pipi tracks also their lengths, up to
// 255), trims overlaps, divides the wait and multiplies the repeat range and steps per beat so
// the song keeps its speed and grid; tells the view the new extent and grid through host.
// Returns 0 without change when a < 1, or when a step, an event's end or the repeat range
// would leave the 32-bit range. The caller records undo first and afterwards scrolls, seeks and shows the wait.
// UI thread.
int IncreaseResolution(song::Song& song, int a, song::Host& host);

// Deletes every event whose step is not a multiple of a, divides the steps and lengths (never
// below 1) of the rest, trims overlaps, multiplies the wait (up to 65535), divides the repeat
// range and steps per beat. Returns 0 without change when a <= 1. The caller records undo.
// UI thread.
int ReduceResolution(song::Song& song, int a, song::Host& host);

// The four resolution commands after the caller has recorded undo: the operation, then the view
// scrolled to step 0, playback moved to step 0, a redraw and the new wait in the track window's
// box 1004. Returns the operation's result, or -1 for any other command (nothing done). The
// caller gives the keyboard focus back to the main window. UI thread.
int RunResolutionCommand(song::Song& song, int command, song::Host& host);

}  // namespace tav::edit
