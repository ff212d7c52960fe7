// SPDX-License-Identifier: GPL-3.0-or-later
// Range copy and delete, space insertion and removal, duplication and track swapping.
#include "edit/range_ops.h"

namespace tav::edit {

TrackSet GroupOf(int track) { return track < song::MelodyTrackCount ? TrackSet{0, 7} : TrackSet{8, 15}; }
TrackSet AllTracksSet(int currentTrack, bool alwaysCurrent) {
    return alwaysCurrent ? GroupOf(currentTrack) : TrackSet{0, song::TrackCount - 1};
}
TrackSet SelectionTracks(const Selection& sel, int currentTrack, bool alwaysCurrent) {
    if (!sel.Exists()) return {};
    if (sel.allTracks) return AllTracksSet(currentTrack, alwaysCurrent);
    return {sel.track, sel.track};
}
int ShiftLimit(const song::SongBlock& song) { return StepsPerMeasure(song) * 512; }
int CopyRange(song::Song&, const CopyRequest&) { return 0; }
int DeleteRange(song::Song&, const RangeRef&) { return 0; }
SwapResult SwapTracks(song::Song&, int, int) { return {}; }
void ClearSelection(song::Song&, const Selection&, bool) {}
void InsertSpace(song::Song&, const Selection&, int, bool) {}
void RemoveSpace(song::Song&, const Selection&, int, bool) {}
void DuplicateSelection(song::Song&, const Selection&, int, int, bool) {}

}  // namespace tav::edit
