// SPDX-License-Identifier: GPL-3.0-or-later
// The range selection, the grid arithmetic of beats and measures, snapping and the status line.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "song/song.h"

namespace tav::song {
class Host;
}

namespace tav::edit {

inline constexpr int NoSelection = -256;

// The one range selection of the editor. from <= to after every selecting gesture.
struct Selection {
    int track = NoSelection;  // 0..15, or NoSelection
    int from = 0;             // first selected step, inclusive
    int to = 0;               // last selected step, inclusive
    int allTracks = 0;        // 1: the range applies to several tracks (see SelectionTracks)

    bool Exists() const { return track >= 0; }
};

// The edit toolbar's status line (control 1074 of the edit bar); at most 511 characters.
struct StatusLine {
    std::string text;
};

// Values of SnapKeys, captured at each left press: Alt gives beat snapping, the menu key
// measure snapping.
enum SnapKeysValue : int { SnapKeysNone = 0, SnapKeysAlt = 1, SnapKeysApps = 2 };

enum class SnapMode { None, Beat, Measure };

// Beat mode when gridMode is on or snapKeys is SnapKeysAlt; measure mode for SnapKeysApps.
SnapMode GetSnapMode(bool gridMode, int snapKeys);

// Grid arithmetic in steps. A grid value of 0 (never produced by the program) counts as 1, so
// no division by zero can happen. Steps are expected to be >= 0.
int StepsPerMeasure(const song::SongBlock& song);
int BeatStart(const song::SongBlock& song, int x);
int BeatEnd(const song::SongBlock& song, int x);
int MeasureStart(const song::SongBlock& song, int x);
int MeasureEnd(const song::SongBlock& song, int x);
int SnapStart(const song::SongBlock& song, SnapMode mode, int x);
int SnapEnd(const song::SongBlock& song, SnapMode mode, int x);

// Dialog defaults from the selection: kind 1 = from / m, 2 = from mod m, 3 = (to + offset) / m,
// 4 = (to + offset) mod m; 0 without a selection or for any other kind.
int SelectionPosition(const Selection& sel, const song::SongBlock& song, int kind, int offset);

// Stores the text (cut to 511 characters) and shows it in the edit bar's control 1074.
void SetStatusText(StatusLine& status, song::Host& host, std::string_view text);

// "Track %c from beginning to end" / "All tracks ..." when wholeTrack, else "Track %c selection" /
// "Selection of all tracks"; the letter is the selection's track.
void ShowSelectionStatus(const Selection& sel, StatusLine& status, song::Host& host, bool wholeTrack);

// Selects steps 0..StepsPerMeasure*999 of the current track, shows the whole-track status and
// redraws the view.
void SelectAll(Selection& sel, StatusLine& status, const song::Song& song, song::Host& host,
               bool allTracks);
// Drops the selection, redraws and empties the status line. The caller ends its selection drag.
void Deselect(Selection& sel, StatusLine& status, song::Host& host);
// Empties the status line and drops the selection; the caller redraws.
void CancelSelection(Selection& sel, StatusLine& status, song::Host& host);

// The select-lane gestures (step s under the mouse):
// a new selection at s on the current track; the caller keeps s as the drag anchor.
void NewSelection(Selection& sel, const song::Song& song, SnapMode mode, int s, bool ctrl);
// a drag from anchor to s; track and allTracks stay.
void DragSelection(Selection& sel, const song::SongBlock& song, SnapMode mode, int anchor, int s);
// a Shift-press at s extends the existing selection; track and allTracks stay.
void ExtendSelection(Selection& sel, const song::SongBlock& song, SnapMode mode, int s);

// With alwaysCurrent on and a selection, moves it to the song's current track and rebuilds the
// status text; otherwise changes nothing. Call after every change of the current track.
void FollowCurrentTrack(Selection& sel, StatusLine& status, const song::Song& song,
                        song::Host& host, bool alwaysCurrent);

}  // namespace tav::edit
