// SPDX-License-Identifier: GPL-3.0-or-later
// The OK checks of the Copy, Multi-Copy, Delete, Pan, Transpose, Volume and Swap dialogs, and the
// operations they run, as functions on the typed field texts.
#pragma once
#include <array>
#include <string_view>

#include "edit/dialog_fields.h"
#include "edit/range_edit.h"
#include "edit/range_ops.h"

namespace tav::song {
struct Song;
class Host;
class RandomGenerator;
}  // namespace tav::song

namespace tav::edit {

// Texts and captions of the dialogs' messages.
inline constexpr int TextCopied = 8;
inline constexpr int TextCleared = 25;
inline constexpr int TextKeyChanged = 4;
inline constexpr int TextPanChanged = 5;
inline constexpr int TextVolumeChanged = 6;
inline constexpr int TextTrackReplaced = 40;
inline constexpr int CaptionNotice = 36;
inline constexpr int CaptionCopyError = 10;
inline constexpr int CaptionSwapError = 20;
inline constexpr int CaptionDeleteError = 21;
inline constexpr int CaptionPanError = 16;
inline constexpr int CaptionTransposeError = 22;
inline constexpr int CaptionVolumeError = 23;

// Fields of DLGCOPY (control numbers in brackets). DLGCOPY2 uses the same range and destination
// fields and no track fields.
struct CopyDialogFields {
    std::string_view sourceTrack;    // 1026
    std::string_view sourceMeasure;  // 1027
    std::string_view sourceStep;     // 1028
    std::string_view endMeasure;     // 1020, the exclusive end "~"
    std::string_view endStep;        // 1021
    std::string_view destTrack;      // 1005
    std::string_view destMeasure;    // 1022
    std::string_view destStep;       // 1023
    std::string_view times;          // 1025
};

struct CopyDialogResult {
    DialogMessage error;  // the first failing check, or none
    CopyRequest request;  // the copy to run when no check failed
};

// DLGCOPY's checks in order, with m = StepsPerMeasure: copy count (49), source track (52),
// destination track (56), source and end position (50), destination position (55), range of at
// least two steps (48); caption 10. Negative measures or steps fail with their group's message;
// a copy that would reach beyond the 32-bit step range fails with 49.
CopyDialogResult CheckCopyDialog(const CopyDialogFields& fields, int stepsPerMeasure);
// DLGCOPY2's checks: those of DLGCOPY without the track fields. request.sourceTrack and
// destTrack are left 0; RunMultiCopyDialog fills them per ticked track.
CopyDialogResult CheckMultiCopyDialog(const CopyDialogFields& fields, int stepsPerMeasure);

// The operations after the caller has recorded undo; each returns the confirmation to show.
// The operations' own results are not examined, as the dialogs confirm in any case.
// Copy, then trim the destination.
DialogMessage RunCopyDialog(song::Song& song, const CopyRequest& request);
// The copy from each ticked track (index 0..15) to itself, each trimmed.
DialogMessage RunMultiCopyDialog(song::Song& song, const CopyRequest& request,
                                 const std::array<bool, 16>& ticked);

// DLGDELETE: 1004 track, 1018 "From" measure, 1019 "To" measure.
struct DeleteDialogFields {
    std::string_view track;
    std::string_view fromMeasure;
    std::string_view toMeasure;
};
struct DeleteDialogResult {
    DialogMessage error;  // 53 with caption 21
    bool ignored = false;  // an invalid track: nothing at all happens, no message
    RangeRef range;
};
DeleteDialogResult CheckDeleteDialog(const DeleteDialogFields& fields, int stepsPerMeasure);
DialogMessage RunDeleteDialog(song::Song& song, const RangeRef& range);

// DLGPAN, DLGTRANS and DLGVOLUME share one layout.
enum class ModifierDialog { Pan, Transpose, Volume };
struct ModifierDialogFields {
    std::string_view track;        // 1032
    std::string_view fromMeasure;  // 1033
    std::string_view toMeasure;    // 1022
    std::string_view value;        // 1004, used modulo 256
    bool down = false;             // radio button 1030 "Dn" rather than 1029 "Up"
};
struct ModifierDialogResult {
    DialogMessage error;  // 57 "Invalid Track" or 53 "Invalid range" with the dialog's caption
    RangeEdit edit;
};
ModifierDialogResult CheckModifierDialog(ModifierDialog dialog, const ModifierDialogFields& fields,
                                         int stepsPerMeasure);
// ModifyPan, ModifyKey or ModifyVolume (modes 0 and 1); the confirmation of the dialog.
DialogMessage RunModifierDialog(song::Song& song, ModifierDialog dialog, const RangeEdit& edit,
                                song::RandomGenerator& random);

// DLGSWAP: 1026 left track, 1005 right track.
struct SwapDialogResult {
    DialogMessage error;  // 15 "Left Track Error" or 18 "Right Track Error", caption 20
    int left = 0;
    int right = 0;
};
SwapDialogResult CheckSwapDialog(std::string_view leftTrack, std::string_view rightTrack);
// Swaps, reloads the left and then the right track's sound through host, and returns
// "Replaced the designated Track."; drumReset says a drum track received a melody waveform
// number beyond the drum list and now plays drum 0 ("Bass01").
struct SwapDialogDone {
    DialogMessage confirmation;
    bool drumReset = false;
};
SwapDialogDone RunSwapDialog(song::Song& song, song::Host& host, int left, int right);

}  // namespace tav::edit
