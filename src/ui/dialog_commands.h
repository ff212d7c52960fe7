// SPDX-License-Identifier: GPL-3.0-or-later
// The commands that open the editor's dialogs.
#pragma once
#include "ui/dialog_context.h"
#include "ui/editor_services.h"

namespace tav::ui {

// Command numbers handled here.
bool IsDialogCommand(int command);

// Runs dialog command `command`: opens its dialog modally (the help window modelessly), or runs
// the note-memory rebuild with its questions. Returns false for a number that is not a dialog
// command. The caller refuses these commands while the song plays.
bool RunDialogCommand(int command, DialogContext& context);

// The song-properties and instruments dialogs, also opened by the track window's "Wait" and
// "Tr" buttons while the song plays: their stores take the song's playGuard.
void OpenSongProperties(DialogContext& context);
void OpenInstruments(DialogContext& context);

// The help window: created on first use, then shown again as it was left.
void OpenHelp(DialogContext& context);

}  // namespace tav::ui
