// SPDX-License-Identifier: GPL-3.0-or-later
// The OK checks of the Copy, Multi-Copy, Delete, Pan, Transpose, Volume and Swap dialogs, and the
// operations they run, as functions on the typed field texts.
#include "edit/range_dialog_fields.h"

#include <cstdint>
#include <limits>

#include "edit/note_edit.h"
#include "song/drum_names.h"
#include "song/host.h"
#include "song/song.h"

namespace tav::edit {
namespace {

// Turns the typed texts of the range dialogs into checked requests and carries those requests out
// on the song. Each dialog has a check step that stops at the first failing field and returns its
// message, and a run step that edits the song and returns a confirmation. The run steps do not
// repeat the checks, so a caller has to run the check first and go on only when it reports no
// error. Typed ends are exclusive, while the ranges handed to the edit operations include their
// last step.
constexpr int TextInvalidCopyRange = 48;
constexpr int TextInvalidCopyCount = 49;
constexpr int TextInvalidFromBeat = 50;
constexpr int TextInvalidFromTrack = 52;
constexpr int TextInvalidRange = 53;
constexpr int TextInvalidToBeat = 55;
constexpr int TextInvalidToTrack = 56;
constexpr int TextInvalidTrack = 57;
constexpr int TextLeftTrackError = 15;
constexpr int TextRightTrackError = 18;

// Held in 64 bits so that the copy check can compare a sum beyond the 32-bit range instead of
// overflowing first.
constexpr std::int64_t MaxStep = std::numeric_limits<std::int32_t>::max();

DialogMessage Fail(int text, int caption) { return {text, caption}; }

// A position typed as measure and step within it; false for a negative part or a step that
// does not lie inside one measure. The fields take digits only, so a minus sign can come only
// from a caller; it is refused rather than reaching back before step 0.
bool ReadPosition(std::string_view measureText, std::string_view stepText, int m, std::int64_t& pos) {
    const int measure = ReadNumberField(measureText);
    const int step = ReadNumberField(stepText);
    if (measure < 0 || step < 0 || step >= m) return false;
    // Measure 3, step 2 with 16 steps per measure gives 3 * 16 + 2 = 50. Widening measure first
    // keeps the product from overflowing int.
    pos = std::int64_t{measure} * m + step;
    return true;
}

// The checks DLGCOPY and DLGCOPY2 share, in their order around the track checks.
CopyDialogResult CheckCopyFields(const CopyDialogFields& f, int m, bool withTracks) {
    CopyDialogResult result;
    const int times = ReadNumberField(f.times);
    if (times < 1) return {Fail(TextInvalidCopyCount, CaptionCopyError), {}};
    if (withTracks) {
        // Only the upper bound is tested, here and in the other dialogs: a text that names no
        // track is recognised by a result of TrackCount or more.
        const int source = ParseTrackLetter(f.sourceTrack);
        if (source >= song::TrackCount) return {Fail(TextInvalidFromTrack, CaptionCopyError), {}};
        const int dest = ParseTrackLetter(f.destTrack);
        if (dest >= song::TrackCount) return {Fail(TextInvalidToTrack, CaptionCopyError), {}};
        result.request.sourceTrack = static_cast<std::uint8_t>(source);
        result.request.destTrack = static_cast<std::uint8_t>(dest);
    }
    // Has to come before the positions are read. With m = 0 every step would fail the step >= m
    // test; with m = 1 only step 0 passes and measures count single steps.
    if (m < 1) m = 1;
    std::int64_t from = 0;
    std::int64_t end = 0;
    std::int64_t destStep = 0;
    if (!ReadPosition(f.sourceMeasure, f.sourceStep, m, from))
        return {Fail(TextInvalidFromBeat, CaptionCopyError), {}};
    if (!ReadPosition(f.endMeasure, f.endStep, m, end))
        return {Fail(TextInvalidFromBeat, CaptionCopyError), {}};
    // The typed end is the step after the range. Measure 2, step 0 at 16 steps per measure is 32,
    // so to becomes 31. An end at 0 gives -1, which the from >= to test then refuses.
    const std::int64_t to = end - 1;
    if (!ReadPosition(f.destMeasure, f.destStep, m, destStep))
        return {Fail(TextInvalidToBeat, CaptionCopyError), {}};
    // Equality fails too, so a single step cannot be copied: from 0 with end 1 gives to = 0.
    if (from >= to) return {Fail(TextInvalidCopyRange, CaptionCopyError), {}};
    // Fields of three digits keep every position small, but many copies of a long range could
    // still run past the last step.
    if (destStep + (to - from + 1) * times - 1 > MaxStep)
        return {Fail(TextInvalidCopyCount, CaptionCopyError), {}};
    result.request.from = static_cast<std::int32_t>(from);
    result.request.to = static_cast<std::int32_t>(to);
    result.request.destStep = static_cast<std::int32_t>(destStep);
    // Each copy covers to - from + 1 steps. Steps 0..31 copied 4 times to step 64 end at 64 + 32 *
    // 4 - 1 = 191, the figure compared with MaxStep above.
    result.request.times = times;
    return result;
}

}  // namespace

CopyDialogResult CheckCopyDialog(const CopyDialogFields& fields, int stepsPerMeasure) {
    return CheckCopyFields(fields, stepsPerMeasure, true);
}

CopyDialogResult CheckMultiCopyDialog(const CopyDialogFields& fields, int stepsPerMeasure) {
    return CheckCopyFields(fields, stepsPerMeasure, false);
}

DialogMessage RunCopyDialog(song::Song& song, const CopyRequest& request) {
    CopyRange(song, request);
    // Trimming must follow the copy, because only then are the copied notes in the list next to
    // those they may reach into.
    TrimOverlaps(song, request.destTrack);
    return {TextCopied, CaptionNotice};
}

DialogMessage RunMultiCopyDialog(song::Song& song, const CopyRequest& request,
                                 const std::array<bool, 16>& ticked) {
    for (int t = 0; t < song::TrackCount; ++t) {
        if (!ticked[static_cast<std::size_t>(t)]) continue;
        // A fresh copy per track keeps the shared range, destination and count untouched; the
        // track fields of request itself are ignored. With no track ticked the song stays as it is
        // and the confirmation is still returned.
        CopyRequest one = request;
        one.sourceTrack = one.destTrack = static_cast<std::uint8_t>(t);
        CopyRange(song, one);
        TrimOverlaps(song, t);
    }
    return {TextCopied, CaptionNotice};
}

DeleteDialogResult CheckDeleteDialog(const DeleteDialogFields& fields, int stepsPerMeasure) {
    DeleteDialogResult result;
    const int track = ParseTrackLetter(fields.track);
    if (track >= song::TrackCount) {
        result.ignored = true;
        return result;
    }
    const int m = stepsPerMeasure < 1 ? 1 : stepsPerMeasure;
    const int from = ReadNumberField(fields.fromMeasure);
    const int to = ReadNumberField(fields.toMeasure);
    // A negative From (possible only from a caller, the field takes digits) is an invalid range.
    if (from < 0 || from >= to) {
        result.error = Fail(TextInvalidRange, CaptionDeleteError);
        return result;
    }
    result.range.track = static_cast<std::uint8_t>(track);
    result.range.from = from * m;
    // To names the first measure that is kept. From 1 and To 3 at 16 steps per measure clear steps
    // 16..47; a single measure needs To = From + 1.
    result.range.to = to * m - 1;
    return result;
}

DialogMessage RunDeleteDialog(song::Song& song, const RangeRef& range) {
    DeleteRange(song, range);
    return {TextCleared, CaptionNotice};
}

ModifierDialogResult CheckModifierDialog(ModifierDialog dialog, const ModifierDialogFields& fields,
                                         int stepsPerMeasure) {
    // Chosen before the checks because both failures below use the same caption.
    const int caption = dialog == ModifierDialog::Pan         ? CaptionPanError
                        : dialog == ModifierDialog::Transpose ? CaptionTransposeError
                                                              : CaptionVolumeError;
    ModifierDialogResult result;
    const int track = ParseTrackLetter(fields.track);
    if (track >= song::TrackCount) {
        result.error = Fail(TextInvalidTrack, caption);
        return result;
    }
    const int m = stepsPerMeasure < 1 ? 1 : stepsPerMeasure;
    const int fromMeasure = ReadNumberField(fields.fromMeasure);
    const int from = fromMeasure * m;
    // The exclusive end is already taken off here, so the test below compares steps, not measures
    // as the Delete check does. Measures 1 to 2 at 16 steps give 16..31 and pass; at 1 step per
    // measure they give 1..1 and are refused.
    const int to = ReadNumberField(fields.toMeasure) * m - 1;
    // As in the Delete dialog, a negative From measure is an invalid range.
    if (fromMeasure < 0 || from >= to) {
        result.error = Fail(TextInvalidRange, caption);
        return result;
    }
    result.edit.track = static_cast<std::uint8_t>(track);
    result.edit.from = from;
    result.edit.to = to;
    // Keeps the low eight bits: 255 stays 255, 256 becomes 0 and 300 becomes 44.
    result.edit.amount = static_cast<std::uint8_t>(ReadNumberField(fields.value) & 0xFF);
    result.edit.mode = fields.down ? ModeDown : ModeUp;
    return result;
}

DialogMessage RunModifierDialog(song::Song& song, ModifierDialog dialog, const RangeEdit& edit,
                                song::RandomGenerator& random) {
    switch (dialog) {
    case ModifierDialog::Pan: ModifyPan(song, edit); return {TextPanChanged, CaptionNotice};
    case ModifierDialog::Transpose: ModifyKey(song, edit); return {TextKeyChanged, CaptionNotice};
    // Volume leaves the switch for the code after it, so the function ends in a return for any
    // enum value. It is also the one case that uses random.
    case ModifierDialog::Volume: break;
    }
    ModifyVolume(song, edit, random);
    return {TextVolumeChanged, CaptionNotice};
}

SwapDialogResult CheckSwapDialog(std::string_view leftTrack, std::string_view rightTrack) {
    SwapDialogResult result;
    result.left = ParseTrackLetter(leftTrack);
    if (result.left >= song::TrackCount) {
        result.error = Fail(TextLeftTrackError, CaptionSwapError);
        return result;
    }
    // Read only once the left track is valid, so right keeps its default 0 after a left error.
    // Equal letters pass both checks.
    result.right = ParseTrackLetter(rightTrack);
    if (result.right >= song::TrackCount) result.error = Fail(TextRightTrackError, CaptionSwapError);
    return result;
}

SwapDialogDone RunSwapDialog(song::Song& song, song::Host& host, int left, int right) {
    SwapDialogDone done;
    // The swap comes first because the loop below reads each track's waveNumber and pipi as they
    // stand afterwards, and sends those to the sound side.
    done.drumReset = SwapTracks(song, left, right).drumReset;
    for (const int t : {left, right}) {
        const song::Track& track = song.track(t);
        if (song::IsDrumTrack(t)) {
            // The number indexes DrumNameTable, so one at or past DrumCount is replaced by 0 for
            // the lookup.
            const int drum = track.waveNumber < song::DrumCount ? track.waveNumber : 0;
            // LoadDrum counts from the first drum track, so track MelodyTrackCount is passed as 0;
            // SetMelodyWave below takes the plain track number.
            host.Sound().LoadDrum(song::DrumNameTable[drum], t - song::MelodyTrackCount);
        } else {
            host.Sound().SetMelodyWave(t, track.waveNumber, track.pipi);
        }
    }
    done.confirmation = {TextTrackReplaced, CaptionNotice};
    return done;
}

}  // namespace tav::edit
