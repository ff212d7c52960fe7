// SPDX-License-Identifier: GPL-3.0-or-later
// Making a track current, and the solo and group-mute rules.
#include "editor/track_selection.h"

#include "edit/selection.h"
#include "editor/workspace.h"
#include "song/host.h"
#include "song/song.h"

namespace tav::editor {

std::string TrackName(int t) {
    if (t < 0 || t >= song::TrackCount) return "?";
    return std::string(1, song::TrackLetters[t]);
}

void SelectTrack(Workspace& workspace, song::Host& host, int t, bool playing) {
    if (t < 0 || t >= song::TrackCount) return;
    song::Song& s = *workspace.song;
    // The new track has to be stored before FollowCurrentTrack, which is handed the song, and the
    // redraw comes last so that it shows the track, the recency order and the selection together.
    s.currentTrack = static_cast<std::int8_t>(t);
    workspace.recency.MakeCurrent(t);
    if (!playing) host.Sound().PlayPreviewNote(t, SelectPreviewKey, SelectPreviewMs);
    edit::FollowCurrentTrack(workspace.selection, workspace.status, s, host,
                             workspace.preferences.alwaysCurrent != 0);
    host.RedrawView();
}

int AdjacentTrack(int current, int d) {
    // In C++ the remainder takes the sign of the dividend, so stepping back from track 0 gives -1,
    // which the next line wraps to 15.
    const int n = (current + d) % song::TrackCount;
    return n < 0 ? n + song::TrackCount : n;
}

void Solo(MuteStates& mutes, int current) {
    if (current < 0 || current >= song::TrackCount) return;
    // True only if the current track is audible and the loop finds no other audible one. A muted
    // current track therefore always ends up soloed.
    bool soloed = !mutes[static_cast<std::size_t>(current)];
    for (int t = 0; t < song::TrackCount && soloed; ++t)
        if (t != current && !mutes[static_cast<std::size_t>(t)]) soloed = false;
    for (int t = 0; t < song::TrackCount; ++t)
        mutes[static_cast<std::size_t>(t)] = soloed ? false : t != current;
}

void ToggleGroupMute(MuteStates& mutes, int first, int last) {
    if (first < 0) first = 0;
    if (last >= song::TrackCount) last = song::TrackCount - 1;
    bool any = false;
    for (int t = first; t <= last; ++t) any = any || mutes[static_cast<std::size_t>(t)];
    // The first loop must finish before this one overwrites the switches it reads. With only track
    // 3 of 0..7 muted, one call unmutes all eight and the next mutes them.
    for (int t = first; t <= last; ++t) mutes[static_cast<std::size_t>(t)] = !any;
}

void CopyMutesToSong(const MuteStates& mutes, song::Song& song) {
    // Relaxed order is enough for independent flags, but the audio thread may see some tracks
    // switch before others.
    for (int t = 0; t < song::TrackCount; ++t)
        song.muted[static_cast<std::size_t>(t)].store(mutes[static_cast<std::size_t>(t)] ? 1 : 0,
                                                      std::memory_order_relaxed);
}

}  // namespace tav::editor
