// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's command table: which command numbers run which operation, and when.
#include <QApplication>
#include <initializer_list>

#include "edit/range_edit.h"
#include "edit/resolution.h"
#include "edit/selection.h"
#include "edit/volume_shape.h"
#include "song/preferences.h"
#include "song/undo_history.h"
#include "sound/sound_engine.h"
#include "ui/dialog_commands.h"
#include "ui/document_commands.h"
#include "ui/main_window.h"
#include "ui/piano_roll_input.h"
#include "ui/piano_roll_view.h"
#include "ui/tool_windows.h"
#include "ui/track_selection.h"
#include "ui/track_window.h"
#include "ui/wav_export_dialog.h"

namespace tav::ui {

CommandResult MainWindow::Dispatch(int command) { return Dispatch(command, workspace_.Playing()); }

CommandResult MainWindow::Dispatch(int command, bool playing) {
    const CommandResult result = dispatcher_.Dispatch(command, playing);
    if (result == CommandResult::NotYet)
        qInfo("Command %d is not available in this build yet.", command);
    return result;
}

void MainWindow::SelectTrack(int t) {
    if (t < 0 || t >= song::TrackCount) return;
    // The track window shows the name and gives the focus back; without it, the same choice.
    if (tools_)
        tools_->track().SelectTrack(t);
    else
        ui::SelectTrack(workspace_, host_, t, workspace_.Playing());
    InvalidateView();
}

void MainWindow::TogglePreference(int command) {
    song::Preference preference;
    if (song::Preferences::PreferenceForCommand(command, preference))
        workspace_.preferences.Set(preference, -1, host_);
    // Setters that do not redraw themselves still change what the picture shows.
    RedrawView();
    InvalidateView();
}

void MainWindow::RunRangeEdit(int command) {
    const std::optional<edit::RangeEditCommand> e = edit::FindRangeEditCommand(command);
    if (!e) return;
    Workspace& ws = workspace_;
    song::RecordUndo(*ws.history, *ws.song, ws.document, host_);
    const edit::RangeEditContext context{ws.selection, workspace_.random,
                                         ws.preferences.alwaysCurrent.load() != 0, ws.Playing()};
    edit::ApplyRangeEdit(*ws.song, context, host_, e->amount, e->target, e->type);
}

void MainWindow::RunResolution(int command) {
    Workspace& ws = workspace_;
    song::RecordUndo(*ws.history, *ws.song, ws.document, host_);
    edit::RunResolutionCommand(*ws.song, command, host_);
    view_->setFocus();
}

void MainWindow::PlayOrStop() { ForwardToToolWindows(workspace_.Playing() ? 1003 : 1002); }

bool MainWindow::ForwardToToolWindows(int command) { return tools_ && tools_->Forward(command); }

void MainWindow::ExportWav() {
    DialogWavExportPrompts prompts(this);
    ExportWavCommand(workspace_, *instruments_, *wavOptions_, this, prompts);
}

void MainWindow::BuildCommands() {
    CommandDispatcher& d = dispatcher_;
    auto each = [&d](std::initializer_list<int> commands, bool whilePlaying, const CommandHandler& h) {
        for (int c : commands) d.Add(c, c, whilePlaying, h);
    };

    // Commands that work also while the song plays.
    d.Add(40028, 40043, true, [this](int c) { SelectTrack(c - 40028); });
    const CommandHandler forward = [this](int c) { ForwardToToolWindows(c); };
    d.Add(40075, 40090, true, forward);  // mute boxes of the track window
    d.Add(40104, 40105, true, forward);  // edit toolbar shown or hidden
    // Recent files: a song playing is stopped before the file replaces it.
    d.Add(40124, 40133, true, [this](int c) { RunDocumentCommand(c, *documents_); });
    d.Add(40282, 40285, true, [this](int c) { Zoom(c == 40282 || c == 40284); });

    // Numbers that do nothing.
    for (int c : {40136, 40254, 1}) d.AddNothing(c, c);
    for (int i = 0; i < 6; ++i) {
        d.AddNothing(40149 + 4 * i, 40149 + 4 * i);
        d.AddNothing(40151 + 4 * i, 40151 + 4 * i);
    }
    d.AddNothing(40274, 40279);

    // Selection.
    each({40110, 40112}, false, [this](int) {
        edit::SelectAll(workspace_.selection, workspace_.status, *workspace_.song, host_, false);
    });
    each({40111, 40113}, false, [this](int) { edit::Deselect(workspace_.selection, workspace_.status, host_); });
    each({40172, 40178}, false, [this](int) {
        edit::CancelSelection(workspace_.selection, workspace_.status, host_);
        RedrawView();
        InvalidateView();
    });

    // Preferences.
    each({40286, 40121, 40122, 40251, 40280, 40291, 40144, 40114, 40115, 40118, 40119, 40139,
          40140, 40287, 40288, 40143, 40255, 40289},
         false, [this](int c) { TogglePreference(c); });

    each({40138}, false, [this](int) {
        if (workspace_.engine) workspace_.engine->StopAllNotes();
    });
    each({40008}, false, [this](int) { close(); });
    each({40106, 40107}, false, [this](int) {
        song::UndoCommand(*workspace_.history, *workspace_.song, workspace_.document, host_);
    });
    each({40108, 40109}, false, [this](int) {
        song::RedoCommand(*workspace_.history, *workspace_.song, workspace_.document, host_);
    });

    each({CommandExportWav}, false, [this](int) { ExportWav(); });

    // Alt+Right plays, Alt+Left and Ctrl+Left go to the start, through the player.
    each({40101}, false, [this](int) { ForwardToToolWindows(1002); });
    each({40102, 40123}, false, [this](int) { ForwardToToolWindows(1017); });

    // Keys P and O: the mouse handlers at the pointer.
    each({40025, 40026}, false, [this](int c) { input_->PressAtPointer(c); });

    // The edits of the Operations and Note Volume menus: undo first, then the range edit.
    for (const edit::RangeEditCommand& e : edit::RangeEditCommands())
        d.Add(e.command, e.command, false, [this](int c) { RunRangeEdit(c); });
    d.Add(40191, 40230, false, [this](int c) { RunRangeEdit(c); });
    d.Add(40240, 40249, false, [this](int c) { RunRangeEdit(c); });
    d.Add(40270, 40273, false, [this](int c) { RunRangeEdit(c); });
    d.Add(edit::CommandIncreaseResolution2, edit::CommandReduceResolution3, false,
          [this](int c) { RunResolution(c); });

    // The dialogs, and the commands still to come from the document and tool windows.
    for (int c : {40011, 40266, 40007, 40022, 40137, 40016, 40023, 40006, 40024, 40259, 40264,
                  40134, 40005, 40027, 1002, 40044, 40020, 40045, 40017, 40103, 40012, 40047,
                  40019, 40048, 40013, 40073, 40015, 40072, 40014, 40074, 40010, 40046, 40257,
                  40260, 40290, 40100, 40268, 40018, 40173, 40174, 40175,
                  40176, 40177, 40179, 40180}) {
        if (IsDialogCommand(c))
            d.Add(c, c, false, [this](int command) { RunDialogCommand(command, *dialogs_); });
        else if (IsDocumentCommand(c))
            d.Add(c, c, false, [this](int command) { RunDocumentCommand(command, *documents_); });
        else
            d.Add(c, c, false, forward);
    }
    for (int i = 0; i < 6; ++i) {
        d.Add(40148 + 4 * i, 40148 + 4 * i, false, forward);
        d.Add(40150 + 4 * i, 40150 + 4 * i, false, forward);
    }
}

}  // namespace tav::ui
