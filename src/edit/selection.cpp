// SPDX-License-Identifier: GPL-3.0-or-later
// Grid arithmetic, snapping, the selection gestures and the selection's status texts.
#include "edit/selection.h"

#include <string>

#include "song/host.h"
#include "song/text_table.h"

namespace tav::edit {
namespace {

// Turns steps under the mouse into a selected range, aligned to beats or measures when snapping is
// on, and describes it in the status line. The gestures NewSelection, DragSelection and
// ExtendSelection only write the Selection, so their caller has to refresh the status and the
// view. A negative track is the sole sign that nothing is selected; the other fields then keep old
// values and must not be read.
constexpr std::size_t StatusCapacity = 511;

int StepsPerBeat(const song::SongBlock& song) { return song.stepsPerBeat ? song.stepsPerBeat : 1; }

char TrackLetter(int track) {
    return track >= 0 && track < song::TrackCount ? song::TrackLetters[track] : '?';
}

// "Track %c" with the letter filled in.
std::string TrackText(int track) {
    // A copy, because the letter is written into it. Only the first %c is replaced, and a text
    // without one comes back unchanged.
    std::string text(song::StringText(104));
    const std::size_t at = text.find("%c");
    if (at != std::string::npos) text.replace(at, 2, 1, TrackLetter(track));
    return text;
}

}  // namespace

// Beat snapping is tested first, so grid mode wins over the menu key.
SnapMode GetSnapMode(bool gridMode, int snapKeys) {
    if (gridMode || snapKeys == SnapKeysAlt) return SnapMode::Beat;
    if (snapKeys == SnapKeysApps) return SnapMode::Measure;
    return SnapMode::None;
}

int StepsPerMeasure(const song::SongBlock& song) {
    const int beats = song.beatsPerMeasure ? song.beatsPerMeasure : 1;
    return beats * StepsPerBeat(song);
}

// With 4 steps per beat, step 6 gives 4. A negative step would round towards zero, -1 giving 0,
// which is why steps must not be negative.
int BeatStart(const song::SongBlock& song, int x) { return x - x % StepsPerBeat(song); }

// The last step of the beat, inclusive: with 4 steps per beat, both 4 and 6 give 7.
int BeatEnd(const song::SongBlock& song, int x) {
    const int n = StepsPerBeat(song);
    return x + n - x % n - 1;
}

int MeasureStart(const song::SongBlock& song, int x) { return x - x % StepsPerMeasure(song); }

int MeasureEnd(const song::SongBlock& song, int x) {
    const int m = StepsPerMeasure(song);
    return x + m - x % m - 1;
}

int SnapStart(const song::SongBlock& song, SnapMode mode, int x) {
    switch (mode) {
        case SnapMode::Beat: return BeatStart(song, x);
        case SnapMode::Measure: return MeasureStart(song, x);
        case SnapMode::None: break;
    }
    return x;
}

int SnapEnd(const song::SongBlock& song, SnapMode mode, int x) {
    switch (mode) {
        case SnapMode::Beat: return BeatEnd(song, x);
        case SnapMode::Measure: return MeasureEnd(song, x);
        case SnapMode::None: break;
    }
    return x;
}

// An offset of 1 turns the inclusive end into an exclusive one: with 16 steps per measure and to =
// 31, kind 3 gives 2 and kind 4 gives 0.
int SelectionPosition(const Selection& sel, const song::SongBlock& song, int kind, int offset) {
    if (!sel.Exists()) return 0;
    const int m = StepsPerMeasure(song);
    switch (kind) {
        case 1: return sel.from / m;
        case 2: return sel.from % m;
        case 3: return (sel.to + offset) / m;
        case 4: return (sel.to + offset) % m;
        default: return 0;
    }
}

void SetStatusText(StatusLine& status, song::Host& host, std::string_view text) {
    status.text.assign(text.substr(0, StatusCapacity));
    host.SetControlText(song::ToolbarStatus, status.text);
}

void ShowSelectionStatus(const Selection& sel, StatusLine& status, song::Host& host,
                         bool wholeTrack) {
    std::string text;
    if (sel.allTracks)
        text = song::StringText(wholeTrack ? 116 : 106);
    else
        text = TrackText(sel.track) + std::string(song::StringText(wholeTrack ? 115 : 105));
    SetStatusText(status, host, text);
}

void SelectAll(Selection& sel, StatusLine& status, const song::Song& song, song::Host& host,
               bool allTracks) {
    sel.from = 0;
    // The end is inclusive, so the range also holds the step right after 999 measures: 0..15984
    // with 16 steps per measure.
    sel.to = StepsPerMeasure(song) * 999;
    sel.track = song.currentTrack;
    sel.allTracks = allTracks ? 1 : 0;
    ShowSelectionStatus(sel, status, host, true);
    host.RedrawView();
}

void Deselect(Selection& sel, StatusLine& status, song::Host& host) {
    // Cleared before the redraw is requested, so the view cannot draw the old range.
    sel.track = NoSelection;
    host.RedrawView();
    SetStatusText(status, host, "");
}

void CancelSelection(Selection& sel, StatusLine& status, song::Host& host) {
    SetStatusText(status, host, "");
    sel.track = NoSelection;
}

void NewSelection(Selection& sel, const song::Song& song, SnapMode mode, int s, bool ctrl) {
    sel.from = SnapStart(song, mode, s);
    sel.to = SnapEnd(song, mode, s);
    sel.track = song.currentTrack;
    sel.allTracks = ctrl ? 1 : 0;
}

// Both ends are worked out anew from the unsnapped anchor, so the drag can change direction
// freely. With beats of 4 and anchor 6, dragging to 13 gives 4..15 and dragging to 1 gives 0..7.
void DragSelection(Selection& sel, const song::SongBlock& song, SnapMode mode, int anchor, int s) {
    if (s > anchor) {
        sel.from = SnapStart(song, mode, anchor);
        sel.to = SnapEnd(song, mode, s);
    } else {
        sel.from = SnapStart(song, mode, s);
        sel.to = SnapEnd(song, mode, anchor);
    }
}

// Only one end moves, and a step inside the range shrinks it: 4..15 with s = 9 becomes 4..11 in
// beat mode. Steps at or before `from` move the start, so from <= to holds.
void ExtendSelection(Selection& sel, const song::SongBlock& song, SnapMode mode, int s) {
    if (s > sel.from)
        sel.to = SnapEnd(song, mode, s);
    else
        sel.from = SnapStart(song, mode, s);
}

void FollowCurrentTrack(Selection& sel, StatusLine& status, const song::Song& song,
                        song::Host& host, bool alwaysCurrent) {
    if (!alwaysCurrent || !sel.Exists()) return;
    sel.track = song.currentTrack;
    ShowSelectionStatus(sel, status, host, false);
}

}  // namespace tav::edit
