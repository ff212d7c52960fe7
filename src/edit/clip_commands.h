// SPDX-License-Identifier: GPL-3.0-or-later
// The Cut and Paste commands around the event clip: one undo step each, and the refusal texts.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "edit/event_clip.h"

namespace tav::song {
class Host;
class UndoHistory;
struct Document;
}  // namespace tav::song

namespace tav::edit {

// Caption of the box that shows a refused paste.
inline constexpr std::string_view PasteCaption = "Paste";

// Neither command looks at playback: the dispatcher keeps editing commands from running while
// a song plays, as for every other edit. UI thread.

// Copy needs no command of its own: CopyEvents (event_clip.h) changes nothing.

// Cut: without a selection nothing happens and none is returned (no undo step). Otherwise
// one undo step is recorded (RecordUndo, which also marks the document modified), the range
// is copied and cleared, and the view redrawn.
std::optional<EventClip> CutCommand(song::Song& song, song::UndoHistory& history,
                                    song::Document& document, song::Host& host, const Selection& sel,
                                    bool alwaysCurrent);

// Paste at step `at` (the view's left edge), a one-track clip onto currentTrack. A refused
// paste changes nothing, records nothing and leaves the modified mark alone; show
// PasteRefusalText(result) with PasteCaption then. Otherwise one undo step is recorded, the
// clip pasted as PasteEvents does and the view redrawn.
PasteResult PasteCommand(song::Song& song, song::UndoHistory& history, song::Document& document,
                         song::Host& host, const EventClip& clip, int at, int currentTrack);

// The message for a refused paste; empty for a paste that happened.
std::string PasteRefusalText(const PasteResult& result);

}  // namespace tav::edit
