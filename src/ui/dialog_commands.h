// SPDX-License-Identifier: GPL-3.0-or-later
// The commands that open the editor's dialogs, and what the dialogs keep between openings.
#pragma once
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <string_view>

#include "song/random.h"
#include "sound/midi_export.h"

class QWidget;

namespace tav::song {
class Host;
}

namespace tav::editor {
struct Workspace;
}  // namespace tav::editor

namespace tav::ui {

class HelpWindow;

// What a file dialog is asked for. The filter is a text-table list ("name!*.ext!...!!").
struct FileRequest {
    bool save = false;
    int titleText = 0;   // text number of the dialog's title
    int filterText = 0;  // text number of the filter list
    QString defaultSuffix;
    QString proposed;    // the file name shown at first
};

// The instruments dialog's settings that last for the run.
struct InstrumentsMemory {
    int previewKey = 36;  // 0..95
    int layout = 0;       // 0, 1 or 2: which row of lists is tall
};

// Everything the dialogs need besides the workspace: the host, the owner window, the state kept
// between openings, and hooks into windows the dialogs do not own. The main window holds one
// for the run. Hooks left empty do nothing (tests and builds without tool windows).
// UI thread only.
struct DialogContext {
    DialogContext(editor::Workspace& workspace, song::Host& host, QWidget* owner);
    ~DialogContext();
    DialogContext(const DialogContext&) = delete;
    DialogContext& operator=(const DialogContext&) = delete;

    editor::Workspace& workspace;
    song::Host& host;
    QWidget* owner;

    // The program's one random generator. Points at ownRandom unless the owner shares its own
    // (the random volume curve draws from the same sequence).
    song::RandomGenerator* random = &ownRandom;
    song::RandomGenerator ownRandom;
    // The MIDI export options; taken from workspace.settings at construction and written back
    // into workspace.settings after each export dialog, so the settings file keeps them at exit.
    sound::MidiExportSettings midiExport;
    InstrumentsMemory instruments;
    // The help window once it has been opened; it lives until the owner goes.
    QPointer<HelpWindow> help;

    // Enables or disables the player, track and edit-toolbar windows.
    std::function<void(bool enabled)> enableToolWindows;
    // Enables or disables the player window alone (the range-edit dialogs).
    std::function<void(bool enabled)> enablePlayer;
    // The text of the player window's measure box (1006).
    std::function<QString()> playerMeasureText;
    // Reloads every picture from workspace.currentThemePath and redraws.
    std::function<void()> applyTheme;
    // Plays a built-in sound ("CAT") asynchronously.
    std::function<void(std::string_view name)> playSystemSound;
    // Silences every note that sounds.
    std::function<void()> stopAllNotes;
    // Asks for a file name; an empty result means the user cancelled. Empty: a QFileDialog.
    std::function<QString(const FileRequest& request)> chooseFile;
    // Opens a folder in the desktop's file manager. Empty: QDesktopServices.
    std::function<void(const QString& folder)> openFolder;
    // The 25600 bytes of the waveform bank drawn in the instruments dialog. Empty: the
    // built-in "WAVE100".
    std::function<QByteArray()> waveBankBytes;

    // Helpers for the hooks, safe when a hook is empty.
    void EnableToolWindows(bool enabled) const;
    void EnablePlayer(bool enabled) const;
    QString PlayerMeasureText() const;
    void StopAllNotes() const;
    QString ChooseFile(const FileRequest& request) const;
};

// The filter list of a text-table text ("A (*.a)!*.a!B!*.*!!") as QFileDialog filters.
QStringList FileDialogFilters(int filterText);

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
