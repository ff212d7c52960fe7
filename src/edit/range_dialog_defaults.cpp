// SPDX-License-Identifier: GPL-3.0-or-later
// The texts the range-edit dialogs open with, from the selection and the current track.
#include "edit/range_dialog_defaults.h"

#include "edit/selection.h"
#include "song/song.h"

namespace tav::edit {
namespace {

// Builds the initial field texts of the copy, measure-range and swap dialogs as plain strings,
// without changing the song or the selection. Each builder first asks whether a selection exists
// and falls back to the current track when there is none. Track numbers become letters through one
// helper, which gives an empty text for a number outside the track list, and positions go through
// another that asks SelectionPosition for one of four kinds.
std::string Letter(int track) {
    return track >= 0 && track < song::TrackCount ? std::string(1, song::TrackLetters[track]) : std::string();
}

// A SelectionPosition value as the dialogs write it: an unsigned decimal number.
std::string Position(const Selection& sel, const song::SongBlock& song, int kind) {
    return std::to_string(static_cast<unsigned>(SelectionPosition(sel, song, kind, 1)));
}

}  // namespace

CopyDialogTexts CopyDialogDefaults(const Selection& sel, const song::SongBlock& song, int currentTrack,
                                   std::string_view playerMeasure) {
    CopyDialogTexts t;
    t.destTrack = Letter(currentTrack);
    t.destMeasure = "";
    t.destStep = "0";
    t.times = "1";
    if (sel.Exists()) {
        t.sourceTrack = Letter(sel.track);
        t.sourceMeasure = Position(sel, song, 1);
        t.sourceStep = Position(sel, song, 2);
        t.endMeasure = Position(sel, song, 3);
        t.endStep = Position(sel, song, 4);
    } else {
        t.sourceTrack = Letter(currentTrack);
        // At most 32 characters of the player's text are taken; a shorter or empty text is copied
        // whole, since substr from 0 cannot throw.
        t.sourceMeasure = std::string(playerMeasure.substr(0, 32));
        t.sourceStep = "0";
        t.endMeasure = "";
        t.endStep = "0";
    }
    return t;
}

MeasureRangeTexts MeasureRangeDefaults(const Selection& sel, const song::SongBlock& song, int currentTrack) {
    MeasureRangeTexts t;
    t.track = Letter(currentTrack);
    t.value = "1";
    if (sel.Exists()) {
        t.fromMeasure = Position(sel, song, 1);
        t.toMeasure = Position(sel, song, 3);
    }
    return t;
}

SwapDialogTexts SwapDialogDefaults(const Selection& sel, int currentTrack) {
    return {Letter(sel.Exists() ? sel.track : currentTrack), Letter(currentTrack)};
}

}  // namespace tav::edit
