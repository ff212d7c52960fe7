// SPDX-License-Identifier: GPL-3.0-or-later
// Placing notes, pan and volume events in the current track's list, and trimming overlaps.
#include "edit/note_edit.h"

#include "song/host.h"

namespace tav::edit {

void LastDragLength::Set(int n) { value = static_cast<std::uint8_t>(n > 255 ? 255 : n < 1 ? 1 : n); }

int PutNote(song::Song&, song::Host&, int, int, bool, const LastDragLength&) { return 0; }
int SetNoteLength(song::Song&, int, int) { return 0; }
int PutPanEvent(song::Song&, int, int) { return 0; }
int SetEventPan(song::Song&, int, int) { return 0; }
int PutVolumeEvent(song::Song&, int, int) { return 0; }
int TrimOverlaps(song::Song&, int) { return 1; }
int DrawVolumeStroke(song::Song&, int, int, int, int) { return 0; }
void StartKeyPreview(const song::Song&, song::Host&, HeldKeys&, int) {}
void StopKeyPreview(const song::Song&, song::Host&, HeldKeys&, int) {}

}  // namespace tav::edit
