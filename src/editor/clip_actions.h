// SPDX-License-Identifier: GPL-3.0-or-later
// Copy, cut and paste of the selected events between the workspace and a clipboard.
#pragma once
#include <optional>
#include <string>

#include "edit/event_clip.h"

namespace tav::song {
class Host;
}

namespace tav::editor {

struct Workspace;

// What a clipboard holds: a clip, or none; unreadable when it holds data in the clip's format
// that does not decode (from a damaged or newer program).
struct ClipboardRead {
    std::optional<edit::EventClip> clip;
    bool unreadable = false;
};

// Where copied events are kept between copy and paste: the system clipboard in the editor
// (so two running editors share it), a plain slot in tests. UI thread.
class EventClipboard {
public:
    virtual ~EventClipboard() = default;
    // Replaces what the clipboard holds with the clip.
    virtual void Put(const edit::EventClip& clip) = 0;
    // What the clipboard holds now.
    virtual ClipboardRead Get() const = 0;
};

// Copy: the selection's events (on the tracks the range commands use) go to the clipboard.
// False, and the clipboard untouched, without a selection. Changes nothing in the song.
bool CopySelectedEvents(const Workspace& ws, EventClipboard& clipboard);

// Cut: copies as CopySelectedEvents, then clears the selection's range; one undo step. False,
// and nothing changed, without a selection.
bool CutSelectedEvents(Workspace& ws, song::Host& host, EventClipboard& clipboard);

// What a paste did.
struct PasteOutcome {
    bool pasted = false;
    // The message to show with edit::PasteCaption; empty when there is none (a paste that
    // happened, or a clipboard that holds no events, which does nothing).
    std::string refusal;
};

// Paste: the clipboard's events at the view's left edge (the player's position), each on its
// own track, a one-track copy on the current track; one undo step. A paste the song cannot
// take changes nothing and says why.
PasteOutcome PasteClipboardEvents(Workspace& ws, song::Host& host, const EventClipboard& clipboard);

}  // namespace tav::editor
