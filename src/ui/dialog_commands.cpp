// SPDX-License-Identifier: GPL-3.0-or-later
// Command numbers to dialogs.
#include "ui/dialog_commands.h"

#include "editor/command.h"
#include "editor/export_status.h"
#include "editor/workspace.h"
#include "song/note_memory.h"
#include "song/text_table.h"
#include "ui/about_dialog.h"
#include "ui/copy_dialog.h"
#include "ui/default_pan_volume_dialog.h"
#include "ui/delete_dialog.h"
#include "ui/help_window.h"
#include "ui/instruments_dialog.h"
#include "ui/memory_usage_dialog.h"
#include "ui/midi_export_dialog.h"
#include "ui/multi_copy_dialog.h"
#include "ui/range_modifier_dialog.h"
#include "ui/song_properties_dialog.h"
#include "ui/swap_dialog.h"
#include "ui/themes.h"
#include "ui/themes_dialog.h"

namespace tav::ui {
namespace {

// Turns a command number into one Dialog value and runs what belongs to it. DialogFor is the
// single table behind both the question whether a number is a dialog command and its execution, so
// the two cannot disagree. Plain dialogs go through RunModal, which blocks until they are closed;
// MIDI export, themes and about need steps before or after that and have their own functions. The
// note-memory rebuild calls the song code directly, and the help window is kept in the context for
// reuse instead of being built for each opening.
enum class Dialog {
    None,
    DefaultPanVolume,
    MemoryUsage,
    RebuildMemory,
    Copy,
    MultiCopy,
    Delete,
    Pan,
    Transpose,
    Volume,
    Swap,
    SongProperties,
    MidiExport,
    Instruments,
    Themes,
    Help,
    About,
};

// Where a command has two numbers, both share a case line and lead to the same dialog. A new
// dialog needs a case here and one in RunDialogCommand: without the second, the command would
// return true and do nothing.
Dialog DialogFor(int command) {
    switch (command) {
    case editor::CommandDefaultPanVolume: case editor::CommandDefaultPanVolumeKey: return Dialog::DefaultPanVolume;
    case editor::CommandMemoryUsage: return Dialog::MemoryUsage;
    case editor::CommandRebuildNoteMemory: return Dialog::RebuildMemory;
    case editor::CommandCopy: case editor::CommandCopyKey: return Dialog::Copy;
    case editor::CommandMultiCopy: case editor::CommandMultiCopyKey: return Dialog::MultiCopy;
    case editor::CommandDelete: case editor::CommandDeleteKey: return Dialog::Delete;
    case editor::CommandPan: case editor::CommandPanKey: return Dialog::Pan;
    case editor::CommandTranspose: case editor::CommandTransposeKey: return Dialog::Transpose;
    case editor::CommandVolume: case editor::CommandVolumeKey: return Dialog::Volume;
    case editor::CommandSwapTracks: case editor::CommandSwapTracksKey: return Dialog::Swap;
    case editor::CommandSongProperties: case editor::CommandSongPropertiesKey: return Dialog::SongProperties;
    case editor::CommandExportMidi: case editor::CommandExportMidiKey: return Dialog::MidiExport;
    case editor::CommandInstruments: case editor::CommandInstrumentsKey: return Dialog::Instruments;
    case editor::CommandThemes: return Dialog::Themes;
    case editor::CommandHelp: case editor::CommandHelpKey: return Dialog::Help;
    case editor::CommandAbout: return Dialog::About;
    default: return Dialog::None;
    }
}

// The dialog lives on the stack, so it is destroyed before the caller goes on, and effects tied to
// its lifetime end with it, such as the tool windows disabled by DefaultPanVolumeDialog.
// Forwarding passes the context by reference, which it needs because DialogContext cannot be
// copied. The result of exec is dropped: storing on OK is the dialog's own work.
template <typename D, typename... Args>
void RunModal(Args&&... args) {
    D dialog(std::forward<Args>(args)...);
    dialog.exec();
}

void RunMidiExport(DialogContext& context) {
    MidiExportDialog dialog(context);
    // Cancelling, or accepting without a path, ends here before any file is written.
    if (dialog.exec() != QDialog::Accepted || dialog.ChosenPath().isEmpty()) return;
    const std::string path = dialog.ChosenPath().toStdString();
    // Only a result of 1 brings up the message that the file was written; other results add no
    // message here.
    if (sound::ExportMidi(*context.workspace.song, context.workspace.midiExport, path, context.host) == 1)
        editor::ShowMidiWritten(context.host, path);
}

void RunThemes(DialogContext& context) {
    const QString folder = ThemesFolder(QString::fromStdString(context.workspace.programFolder));
    // The folder was also created at start-up; asking again before the dialog is built covers one
    // removed while the program was running.
    CreateThemesFolder(folder);
    ThemesDialog dialog(context, folder);
    dialog.exec();
}

void RunAbout(DialogContext& context) {
    EditorServices& services = context.services;
    services.PlaySystemSound("CAT");
    // The tool windows stay disabled exactly while exec blocks. An early return added between the
    // two calls would leave them disabled for good.
    services.EnableToolWindows(false);
    AboutDialog dialog(context.owner, services);
    dialog.exec();
    services.EnableToolWindows(true);
}

}  // namespace

// Only looks the number up, so a caller can ask without opening anything.
bool IsDialogCommand(int command) { return DialogFor(command) != Dialog::None; }

// True means that the number was a dialog command, not that the user confirmed: a cancelled dialog
// also gives true.
bool RunDialogCommand(int command, DialogContext& context) {
    editor::Workspace& ws = context.workspace;
    switch (DialogFor(command)) {
    case Dialog::None: return false;
    case Dialog::DefaultPanVolume: RunModal<DefaultPanVolumeDialog>(context); break;
    case Dialog::MemoryUsage: RunModal<MemoryUsageDialog>(context); break;
    case Dialog::RebuildMemory:
        song::RebuildNoteMemoryCommand(*ws.history, *ws.song, ws.document, context.host);
        break;
    case Dialog::Copy: RunModal<CopyDialog>(context); break;
    case Dialog::MultiCopy: RunModal<MultiCopyDialog>(context); break;
    case Dialog::Delete: RunModal<DeleteDialog>(context); break;
    case Dialog::Pan: RunModal<RangeModifierDialog>(context, edit::ModifierDialog::Pan); break;
    case Dialog::Transpose: RunModal<RangeModifierDialog>(context, edit::ModifierDialog::Transpose); break;
    case Dialog::Volume: RunModal<RangeModifierDialog>(context, edit::ModifierDialog::Volume); break;
    case Dialog::Swap: RunModal<SwapDialog>(context); break;
    case Dialog::SongProperties: OpenSongProperties(context); break;
    case Dialog::MidiExport: RunMidiExport(context); break;
    case Dialog::Instruments: OpenInstruments(context); break;
    case Dialog::Themes: RunThemes(context); break;
    case Dialog::Help: OpenHelp(context); break;
    case Dialog::About: RunAbout(context); break;
    }
    return true;
}

void OpenSongProperties(DialogContext& context) { RunModal<SongPropertiesDialog>(context); }

void OpenInstruments(DialogContext& context) { RunModal<InstrumentsDialog>(context); }

void OpenHelp(DialogContext& context) {
    // The QPointer becomes null by itself when the window is destroyed, so this test builds a new
    // one then and never follows a dangling pointer. A window that was merely hidden is reused.
    if (!context.help) context.help = new HelpWindow(context.owner);
    context.help->ShowInactive();
}

}  // namespace tav::ui
