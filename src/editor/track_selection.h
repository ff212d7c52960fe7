// SPDX-License-Identifier: GPL-3.0-or-later
// Making a track current, and the mute rules of the track window.
#pragma once
#include <array>
#include <string>

namespace tav::song {
class Host;
struct Song;
}  // namespace tav::song

namespace tav::editor {

struct Workspace;

// The key and length of the preview sounded when a track is chosen.
inline constexpr int SelectPreviewKey = 36;
inline constexpr int SelectPreviewMs = 80;

// "1".."8", "Q".."I" for tracks 0..15; "?" for anything else.
std::string TrackName(int t);

// Makes track t (0..15) current: the song's currentTrack, its place at the front of its group's
// recency list, an 80 ms preview of key 36 when `playing` is false (blocks that long on a melody
// track), the selection moved to t with its status text when "Always Current" is on, and a
// redraw through the host. The caller shows the name and gives the main window the focus.
// Does nothing for t outside 0..15. UI thread.
void SelectTrack(Workspace& workspace, song::Host& host, int t, bool playing);

// (current + d) modulo 16, in 0..15.
int AdjacentTrack(int current, int d);

// The sixteen mute switches, true = muted, in track order.
using MuteStates = std::array<bool, 16>;

// Solo on `current`: when it alone is audible every track is unmuted, else every other track is
// muted and `current` unmuted.
void Solo(MuteStates& mutes, int current);
// Group mute over tracks first..last: when any of them is muted all are unmuted, else all muted.
void ToggleGroupMute(MuteStates& mutes, int first, int last);
// Writes the switches into the song's mute flags (read by the audio thread). Any time.
void CopyMutesToSong(const MuteStates& mutes, song::Song& song);

}  // namespace tav::editor
