// SPDX-License-Identifier: GPL-3.0-or-later
// The Cut and Paste commands: undo steps, redraws and the texts of a refused paste.
#include "edit/clip_commands.h"

#include "edit/range_ops.h"
#include "song/host.h"
#include "song/undo_history.h"

namespace tav::edit {

// Cut and Paste share one order: work out whether the edit can happen, record undo, change the
// song, redraw. Undo is recorded while the song still holds its old events, and not at all when
// the edit is refused. CutCommand hands its clip back to the caller, PasteCommand takes one in,
// and PasteRefusalText turns the paste's result into the text to show.
std::optional<EventClip> CutCommand(song::Song& song, song::UndoHistory& history,
                                    song::Document& document, song::Host& host, const Selection& sel,
                                    bool alwaysCurrent) {
    std::optional<EventClip> clip = CopyEvents(song, sel, alwaysCurrent);
    if (!clip) return std::nullopt;
    song::RecordUndo(history, song, document, host);
    // CutEvents would copy and clear in one go and leave no place for the undo record between the
    // two steps.
    ClearSelection(song, sel, alwaysCurrent);
    host.RedrawView();
    return clip;
}

PasteResult PasteCommand(song::Song& song, song::UndoHistory& history, song::Document& document,
                         song::Host& host, const EventClip& clip, int at, int currentTrack) {
    // PasteEvents makes this same check again, but its answer is needed before RecordUndo, or a
    // refused paste would leave an undo step and a modified mark.
    const PasteResult check = CheckPaste(song, clip, at, currentTrack);
    if (!check.ok()) return check;
    song::RecordUndo(history, song, document, host);
    const PasteResult result = PasteEvents(song, clip, at, currentTrack);
    host.RedrawView();
    return result;
}

std::string PasteRefusalText(const PasteResult& result) {
    switch (result.refusal) {
    case PasteRefusal::None: return {};
    case PasteRefusal::Empty: return "Nothing was pasted: the copied range holds no events.";
    case PasteRefusal::InvalidClip: return "Nothing was pasted: the clipboard does not hold events this program can use.";
    case PasteRefusal::PastLastStep:
        return "Nothing was pasted: the events would reach beyond the last step a song can hold.";
    case PasteRefusal::PoolFull: {
        // The track is -1 unless a full pool set it, so the index is checked before the letter is
        // looked up.
        const char letter = result.track >= 0 && result.track < song::TrackCount ? song::TrackLetters[result.track] : '?';
        return std::string("Nothing was pasted: track ") + letter + " has room for " +
               std::to_string(result.available) + " more events, the paste needs " +
               std::to_string(result.needed) + ".";
    }
    }
    return {};
}

}  // namespace tav::edit
