// SPDX-License-Identifier: GPL-3.0-or-later
// Copy, cut and paste of the selected events through an EventClipboard, with their undo steps.
#include "editor/clip_actions.h"

#include "edit/clip_commands.h"
#include "editor/workspace.h"

namespace tav::editor {

// Moves events between the song and a clipboard. Copy and cut get a clip from the edit layer and
// put it in the clipboard only if there is one, so without a selection the clipboard keeps its
// contents. Paste reads the clipboard once and hands the clip to the edit layer.
bool CopySelectedEvents(const Workspace& ws, EventClipboard& clipboard) {
    const std::optional<edit::EventClip> clip =
        edit::CopyEvents(*ws.song, ws.selection, ws.preferences.alwaysCurrent != 0);
    if (!clip) return false;
    clipboard.Put(*clip);
    return true;
}

bool CutSelectedEvents(Workspace& ws, song::Host& host, EventClipboard& clipboard) {
    const std::optional<edit::EventClip> clip = edit::CutCommand(
        *ws.song, *ws.history, ws.document, host, ws.selection, ws.preferences.alwaysCurrent != 0);
    if (!clip) return false;
    clipboard.Put(*clip);
    return true;
}

PasteOutcome PasteClipboardEvents(Workspace& ws, song::Host& host, const EventClipboard& clipboard) {
    const ClipboardRead read = clipboard.Get();
    // Unreadable data is reported with a text, while a clipboard without a clip returns the
    // default outcome: nothing pasted and no message.
    if (read.unreadable) return {false, edit::PasteRefusalText({edit::PasteRefusal::InvalidClip})};
    if (!read.clip) return {};
    const edit::PasteResult result = edit::PasteCommand(*ws.song, *ws.history, ws.document, host, *read.clip,
                                                        ws.view.scrollX, ws.song->currentTrack);
    return {result.ok(), edit::PasteRefusalText(result)};
}

}  // namespace tav::editor
