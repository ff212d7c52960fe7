// SPDX-License-Identifier: GPL-3.0-or-later
// What the dialogs and tool windows ask of the editor around them, as one interface.
#pragma once
#include <QByteArray>
#include <QString>
#include <string_view>

#include "ui/command_runner.h"

namespace tav::ui {

// What a file dialog is asked for. The filter is a text-table list ("name!*.ext!...!!").
struct FileRequest {
    bool save = false;
    int titleText = 0;   // text number of the dialog's title
    int filterText = 0;  // text number of the filter list
    QString defaultSuffix;
    QString proposed;    // the file name shown at first
};

// The editor's side of the dialogs and tool windows: windows they do not own, sound and file
// choosers. The main window implements it once; tests use a recorder. RunCommand (the track
// window's zoom buttons) comes from CommandRunner. UI thread only.
class EditorServices : public CommandRunner {
public:
    virtual ~EditorServices() = default;

    // Enables or disables the player, track and edit-toolbar windows (while a modal dialog runs).
    virtual void EnableToolWindows(bool enabled) = 0;
    // Enables or disables the player window alone (the range-edit dialogs).
    virtual void EnablePlayer(bool enabled) = 0;
    // The text of the player window's measure box.
    virtual QString PlayerMeasureText() const = 0;
    // Reloads every picture from workspace.currentThemePath and redraws.
    virtual void ApplyTheme() = 0;
    // Plays a built-in sound ("CAT") asynchronously.
    virtual void PlaySystemSound(std::string_view name) = 0;
    // Silences every note that sounds.
    virtual void StopAllNotes() = 0;
    // Asks for a file name; an empty result means the user cancelled.
    virtual QString ChooseFile(const FileRequest& request) = 0;
    // Opens a folder in the desktop's file manager; false when none could be started.
    virtual bool OpenFolder(const QString& folder) = 0;
    // The 25600 bytes of the waveform bank drawn in the instruments dialog.
    virtual QByteArray WaveBankBytes() const = 0;

    // Gives the keyboard focus back to the main window (after each tool-window command).
    virtual void FocusMain() = 0;
    // Playback started (true) or stopped (false): the main window's menus and dropping follow.
    virtual void PlayingChanged(bool playing) = 0;
    // The view's horizontal scroll by a scroll code (0 line left, 1 line right, 2 page left,
    // 3 page right), with its usual follow-ups.
    virtual void ScrollHorizontal(int code) = 0;
    // Every pass of the player's position timer while the song plays.
    virtual void PlayTimer() = 0;
    // The instruments and song properties dialogs, modal, also while the song plays (the
    // track window's "Tr" and "Wait").
    virtual void OpenInstruments() = 0;
    virtual void OpenSongProperties() = 0;
};

}  // namespace tav::ui
