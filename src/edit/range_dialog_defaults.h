// SPDX-License-Identifier: GPL-3.0-or-later
// The texts the range-edit dialogs open with, from the selection and the current track.
#pragma once
#include <string>
#include <string_view>

namespace tav::song {
struct SongBlock;
}

namespace tav::edit {

struct Selection;

// DLGCOPY's and DLGCOPY2's fields (control numbers as in CopyDialogFields).
struct CopyDialogTexts {
    std::string sourceTrack, sourceMeasure, sourceStep, endMeasure, endStep;
    std::string destTrack, destMeasure, destStep, times;
};
// With a selection: its track and its start and exclusive end as measure and step; without one:
// the current track, the player's measure text and empty or "0" fields. The destination is
// always the current track at an empty measure, step "0", once.
CopyDialogTexts CopyDialogDefaults(const Selection& sel, const song::SongBlock& song, int currentTrack,
                                   std::string_view playerMeasure);

// DLGDELETE, DLGPAN, DLGTRANS and DLGVOLUME: the current track and, with a selection, the
// measures of its start and of the step after it; value is "1" (the Delete dialog has none) and
// the "Up" button is selected.
struct MeasureRangeTexts {
    std::string track, fromMeasure, toMeasure, value;
};
MeasureRangeTexts MeasureRangeDefaults(const Selection& sel, const song::SongBlock& song, int currentTrack);

// DLGSWAP: the selection's track (else the current one) on the left, the current on the right.
struct SwapDialogTexts {
    std::string leftTrack, rightTrack;
};
SwapDialogTexts SwapDialogDefaults(const Selection& sel, int currentTrack);

}  // namespace tav::edit
