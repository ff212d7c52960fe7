// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's command table: which command numbers run which operation, and when.
#include <QApplication>
#include <QMessageBox>
#include <initializer_list>

#include "edit/clip_commands.h"
#include "edit/range_edit.h"
#include "edit/resolution.h"
#include "edit/selection.h"
#include "edit/volume_shape.h"
#include "editor/clip_actions.h"
#include "editor/command.h"
#include "editor/document_commands.h"
#include "editor/track_selection.h"
#include "song/preferences.h"
#include "song/undo_history.h"
#include "sound/sound_engine.h"
#include "ui/dialog_commands.h"
#include "ui/main_window.h"
#include "ui/message_box_caption.h"
#include "ui/piano_roll_input.h"
#include "ui/piano_roll_view.h"
#include "ui/player_window.h"
#include "ui/tool_windows.h"
#include "ui/track_window.h"
#include "ui/wav_export_dialog.h"

namespace tav::ui {

// Turns a command number from a menu, key or caller into an operation on the song, the view or a
// tool window. BuildCommands fills the dispatcher's table with number ranges, each with a handler
// and a flag for use during playback, and Dispatch looks numbers up in it. Edits run here record
// an undo step first, then change the song held by the workspace. Commands for the player, track
// window or edit toolbar pass through ForwardToToolWindows, which does nothing until those windows
// exist. This one-argument form reads the playing state at the moment of the call.
editor::CommandResult MainWindow::Dispatch(int command) { return Dispatch(command, workspace_.Playing()); }

// The caller supplies the playing state here, and the dispatcher weighs it against the flag each
// entry was added with.
editor::CommandResult MainWindow::Dispatch(int command, bool playing) {
    const editor::CommandResult result = dispatcher_.Dispatch(command, playing);
    // NotYet is only logged; the caller still gets the result and can react to it.
    if (result == editor::CommandResult::NotYet)
        qInfo("Command %d is not available in this build yet.", command);
    return result;
}

// A number outside 0 to TrackCount - 1 is ignored before anything is touched. Both branches end in
// the same repaint.
void MainWindow::SelectTrack(int t) {
    if (t < 0 || t >= song::TrackCount) return;
    // The track window shows the name and gives the focus back; without it, the same choice.
    if (tools_)
        tools_->track().SelectTrack(t);
    else
        editor::SelectTrack(workspace_, host_, t, workspace_.Playing());
    InvalidateView();
}

// The preference variable is filled in by the lookup, so it is read only when the lookup succeeds.
// A number with no preference still reaches the hand-over and the redraw.
void MainWindow::TogglePreference(int command) {
    song::Preference preference;
    if (song::Preferences::PreferenceForCommand(command, preference))
        workspace_.preferences.Set(preference, -1, host_);
    // Comes after Set, so that the values handed over include the change just made.
    workspace_.HandOverPlaybackPreferences();
    // Setters that do not redraw themselves still change what the picture shows.
    RedrawView();
    InvalidateView();
}

// The lookup comes before the undo record, so a number without a range edit returns without adding
// an undo step.
void MainWindow::RunRangeEdit(int command) {
    const std::optional<edit::RangeEditCommand> e = edit::FindRangeEditCommand(command);
    if (!e) return;
    editor::Workspace& ws = workspace_;
    // Must precede ApplyRangeEdit: recorded afterwards, the undo step would hold the already
    // edited song.
    song::RecordUndo(*ws.history, *ws.song, ws.document, host_);
    const edit::RangeEditContext context{ws.selection, workspace_.random, ws.preferences.alwaysCurrent != 0,
                                         ws.Playing()};
    edit::ApplyRangeEdit(*ws.song, context, host_, e->amount, e->target, e->type);
}

// Unlike RunRangeEdit there is no lookup first, so every call records an undo step. Keyboard focus
// ends on the piano roll.
void MainWindow::RunResolution(int command) {
    editor::Workspace& ws = workspace_;
    song::RecordUndo(*ws.history, *ws.song, ws.document, host_);
    edit::RunResolutionCommand(*ws.song, command, host_);
    view_->setFocus();
}

// The choice is made when the command runs, so the same key alternates between the two player
// commands. Before the tool windows are created the result is false and is dropped here.
void MainWindow::PlayOrStop() { ForwardToToolWindows(workspace_.Playing() ? PlayerStop : PlayerPlay); }

// The null test comes first because tools_ stays empty until CreateToolWindows.
bool MainWindow::ForwardToToolWindows(int command) { return tools_ && tools_->Forward(command); }

// An empty refusal text means there is nothing to report; otherwise the text becomes the body of a
// modal warning.
void MainWindow::PasteEventsFromClipboard() {
    const editor::PasteOutcome outcome = editor::PasteClipboardEvents(workspace_, host_, clipboard_);
    if (outcome.refusal.empty()) return;
    // The length is passed along because the caption is given as data and size, not as a
    // terminated string.
    const QString caption = QString::fromUtf8(edit::PasteCaption.data(), qsizetype(edit::PasteCaption.size()));
    QMessageBox box(QMessageBox::Warning, caption, QString::fromStdString(outcome.refusal), QMessageBox::Ok, this);
    // Has to happen before exec, which does not return until the box is closed.
    FitCaption(box);
    box.exec();
}

// instruments_ is dereferenced without a test, so it must be set before this command can run.
void MainWindow::ExportWav() {
    DialogWavExportPrompts prompts(this);
    ExportWavCommand(workspace_, *instruments_, this, prompts, host_);
}

// The handlers capture this and dereference documents_, dialogs_, input_ and the workspace's song
// and history only when they run. Those may therefore be set or replaced after registration, but
// must exist by the time a command is used.
void MainWindow::BuildCommands() {
    using namespace editor;
    editor::CommandDispatcher& d = dispatcher_;
    // Adds each listed number as a range of one, so scattered numbers can share one handler.
    auto each = [&d](std::initializer_list<int> commands, bool whilePlaying, const editor::CommandHandler& h) {
        for (int c : commands) d.Add(c, c, whilePlaying, h);
    };

    // Commands that work also while the song plays.
    d.Add(CommandFirstSelectTrack, CommandLastSelectTrack, true,
          [this](int c) { SelectTrack(c - CommandFirstSelectTrack); });
    // The handler drops the returned bool, so a command that no tool window takes ends silently.
    const editor::CommandHandler forward = [this](int c) { ForwardToToolWindows(c); };
    d.Add(CommandFirstMuteTrack, CommandLastMuteTrack, true, forward);  // mute boxes of the track window
    d.Add(CommandToggleEditToolbar, CommandToggleEditToolbarKey, true, forward);
    // Recent files: a song playing is stopped before the file replaces it.
    d.Add(editor::CommandFirstRecent, CommandLastRecent, true, [this](int c) { RunDocumentCommand(c, *documents_); });
    // One range covers menu and key numbers; the two tested numbers zoom in and any other number
    // in the range zooms out.
    d.Add(editor::CommandZoomIn, editor::CommandZoomOutKey, true,
          [this](int c) { Zoom(c == editor::CommandZoomIn || c == editor::CommandZoomInKey); });

    // Space and its menu item play and stop; Ctrl+Q quits as the window's close button does.
    each({CommandSpaceKey, CommandPlayStop}, true, [this](int) { PlayOrStop(); });
    // Allowed during playback, while CommandQuit below is registered with false.
    each({CommandQuitKey}, true, [this](int) { close(); });

    // Numbers that do nothing.
    for (int c : {CommandMenuBarBar, CommandResolutionBlank}) d.AddNothing(c, c);
    for (int i = 0; i < 6; ++i) {
        const int shifted = DuplicateKeyCommand(CommandFirstDuplicateShifted, i);
        const int ctrlShifted = DuplicateKeyCommand(CommandFirstDuplicateCtrlShifted, i);
        d.AddNothing(shifted, shifted);
        d.AddNothing(ctrlShifted, ctrlShifted);
    }
    // Offsets 0 to 3 from the first number are range edits, added further down; offset 4 up to the
    // last number does nothing. Moving one boundary means moving the other.
    d.AddNothing(CommandFirstAddVolumeAltKey + 4, CommandLastAddVolumeAltKey);

    // Selection.
    each({CommandSelectAll, CommandSelectAllKey}, false, [this](int) {
        edit::SelectAll(workspace_.selection, workspace_.status, *workspace_.song, host_, false);
    });
    each({CommandDeselect, CommandDeselectKey}, false,
         [this](int) { edit::Deselect(workspace_.selection, workspace_.status, host_); });
    // RedrawView fills the back buffer and InvalidateView then repaints the widget, so the order
    // matters.
    each({CommandCancelSelection, CommandCancelSelectionKey}, false, [this](int) {
        edit::CancelSelection(workspace_.selection, workspace_.status, host_);
        RedrawView();
        InvalidateView();
    });

    // Preferences.
    each({CommandExtendNoteHeads, CommandShowAllTracks, CommandShowAllTracksKey, CommandSlideOverlappingNotes,
          CommandSlideOverlappingNotesKey, CommandSmoothScrolling, CommandConfirmUnsavedChanges,
          CommandSnapToBeatGrid, CommandSnapToBeatGridKey, CommandAlwaysCurrentTrack, CommandAlwaysCurrentTrackKey,
          CommandDragNoteToExtend, CommandDragNoteToExtendKey, CommandClickNoteToExtend,
          CommandClickNoteToExtendKey, CommandKeyboardDuringPlayback, CommandAutoPvi, CommandMetronome},
         false, [this](int c) { TogglePreference(c); });

    each({CommandStopAllNotes}, false, [this](int) { workspace_.engine.StopAllNotes(); });
    each({editor::CommandQuit}, false, [this](int) { close(); });
    each({editor::CommandUndo, CommandUndoKey}, false, [this](int) {
        song::UndoCommand(*workspace_.history, *workspace_.song, workspace_.document, host_);
    });
    each({editor::CommandRedo, CommandRedoKey}, false, [this](int) {
        song::RedoCommand(*workspace_.history, *workspace_.song, workspace_.document, host_);
    });

    each({CommandExportWav}, false, [this](int) { ExportWav(); });

    // The selected events through the system clipboard; refused while playing like the other edits.
    each({CommandCopyEvents}, false, [this](int) { editor::CopySelectedEvents(workspace_, clipboard_); });
    each({CommandCutEvents}, false, [this](int) { editor::CutSelectedEvents(workspace_, host_, clipboard_); });
    each({CommandPasteEvents}, false, [this](int) { PasteEventsFromClipboard(); });

    // Alt+Right plays, Alt+Left and Ctrl+Left go to the start, through the player.
    each({CommandPlayKey}, false, [this](int) { ForwardToToolWindows(PlayerPlay); });
    each({CommandToStartKey, CommandToStartCtrlKey}, false, [this](int) { ForwardToToolWindows(PlayerStart); });

    // Keys P and O: the mouse handlers at the pointer.
    each({CommandPressAtPointer, CommandErasePressAtPointer}, false, [this](int c) { input_->PressAtPointer(c); });

    // The edits of the Operations and Note Volume menus: undo first, then the range edit.
    for (const edit::RangeEditCommand& e : edit::RangeEditCommands())
        d.Add(e.command, e.command, false, [this](int c) { RunRangeEdit(c); });
    // A whole range is added, gaps included; RunRangeEdit's lookup makes a number without an edit
    // harmless.
    d.Add(CommandFirstExistingVolume, CommandClearVolumeEvents, false, [this](int c) { RunRangeEdit(c); });
    d.Add(CommandClearVolumeEventsKey, CommandLastAddVolumeKey, false, [this](int c) { RunRangeEdit(c); });
    d.Add(CommandFirstAddVolumeAltKey, CommandFirstAddVolumeAltKey + 3, false, [this](int c) { RunRangeEdit(c); });
    d.Add(CommandIncreaseResolution2, CommandReduceResolution3, false, [this](int c) { RunResolution(c); });

    // The dialogs, and the commands still to come from the document and tool windows.
    for (int c : {editor::CommandNew, editor::CommandNewKey, editor::CommandOpen, editor::CommandOpenKey, CommandFirstRecentKey, editor::CommandSave,
                  editor::CommandSaveKey, editor::CommandSaveAs, editor::CommandSaveAsKey, CommandImportMidi, CommandExportMidi, CommandExportMidiKey,
                  CommandClearRecentFiles, CommandInstruments, CommandInstrumentsKey, CommandSongProperties,
                  CommandSongPropertiesKey, CommandDefaultPanVolume, CommandDefaultPanVolumeKey, CommandMemoryUsage,
                  CommandRebuildNoteMemory, CommandCopy, CommandCopyKey, CommandMultiCopy, CommandMultiCopyKey,
                  CommandPan, CommandPanKey, CommandVolume, CommandVolumeKey, CommandTranspose, CommandTransposeKey,
                  CommandDelete, CommandDeleteKey, CommandSwapTracks, CommandSwapTracksKey, CommandThemes,
                  CommandHelp, CommandHelpKey, CommandAbout, CommandSelectMeasures1, CommandSelectMeasures2,
                  CommandSelectMeasures3, CommandSelectMeasures4, CommandClearMeasures, CommandRemoveMeasures,
                  CommandInsertMeasures}) {
        // The first match wins: dialog, then document, and whatever is left goes to the tool
        // windows. A number added to the list that neither test knows is forwarded, not reported.
        if (IsDialogCommand(c))
            d.Add(c, c, false, [this](int command) { RunDialogCommand(command, *dialogs_); });
        else if (IsDocumentCommand(c))
            d.Add(c, c, false, [this](int command) { RunDocumentCommand(command, *documents_); });
        else
            d.Add(c, c, false, forward);
    }
    // Indexes 0 to 5 give six numbers in each group; the shifted groups with the same indexes were
    // added above as doing nothing.
    for (int i = 0; i < 6; ++i) {
        const int current = DuplicateKeyCommand(CommandFirstDuplicateCurrent, i);
        const int all = DuplicateKeyCommand(CommandFirstDuplicateAll, i);
        d.Add(current, current, false, forward);
        d.Add(all, all, false, forward);
    }
}

}  // namespace tav::ui
