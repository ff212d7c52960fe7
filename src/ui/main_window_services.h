// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's side of the editor services: what its dialogs and tool windows ask of it.
#pragma once
#include "editor/mouse_editing.h"
#include "ui/editor_services.h"
#include "ui/piano_roll_view.h"

namespace tav::ui {

class MainWindow;

// Forwards every service to the main window, its tool windows and the sound engine. Tool-window
// services do nothing before the tool windows exist. Also what the piano roll's mouse handlers
// ask of the window, and what the piano roll widget tells it. UI thread.
class MainWindowServices final : public EditorServices, public editor::PianoRollWindow, public PianoRollViewOwner {
public:
    explicit MainWindowServices(MainWindow& window) : window_(window) {}

    void EnableToolWindows(bool enabled) override;
    void EnablePlayer(bool enabled) override;
    QString PlayerMeasureText() const override;
    void ApplyTheme() override;
    void PlaySystemSound(std::string_view name) override;
    void StopAllNotes() override;
    QString ChooseFile(const FileRequest& request) override;
    bool OpenFolder(const QString& folder) override;
    QByteArray WaveBankBytes() const override;

    void RunCommand(int command) override;
    void FocusMain() override;
    void PlayingChanged(bool playing) override;
    void ScrollHorizontal(int code) override;
    void PlayTimer() override;
    void OpenInstruments() override;
    void OpenSongProperties() override;

    void RedrawSelectionRow() override;
    void SelectTrack(int track) override;

    void ViewResized(int w, int h) override;
    void ViewWheel(int delta, bool modified) override;

private:
    void ActivateMain();
    // Activates the main window again when a tool window has taken the keyboard meanwhile.
    void ReclaimFocus();

    MainWindow& window_;
};

}  // namespace tav::ui
