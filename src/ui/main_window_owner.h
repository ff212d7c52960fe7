// SPDX-License-Identifier: GPL-3.0-or-later
// What the main window leaves to the program that runs it: the song dialog, the prompt before
// closing, and the news of playback, a safe song and the window's end.
#pragma once
#include <string>

#include "editor/document_window.h"

namespace tav::ui {

// The editor session implements it once; tests use a recorder. UI thread only.
class MainWindowOwner {
public:
    virtual ~MainWindowOwner() = default;

    // The song dialog (as editor::DocumentWindow::ChooseSongFile): the chosen path, or an
    // empty text when cancelled.
    virtual std::string ChooseSongFile(editor::SongDialog kind, int titleText, const std::string& proposed) = 0;
    // The unsaved-changes prompt before the window closes; false keeps it open.
    virtual bool MayClose() = 0;
    // Playback started (true) or stopped (false).
    virtual void PlayingChanged(bool playing) = 0;
    // After every successful save, and after a new or loaded song replaced the old one.
    virtual void DocumentSafe() = 0;
    // The window has closed for good.
    virtual void Closed() = 0;
};

}  // namespace tav::ui
