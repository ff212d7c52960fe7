// SPDX-License-Identifier: GPL-3.0-or-later
// What the document commands ask of the window around them: the song dialog, stopping
// playback, the repaint and the news that the song is safe.
#pragma once
#include <string>

namespace tav::editor {

// Which song dialog is asked for.
enum class SongDialog { Open, Save, ImportMidi };

// The window side of the document commands. The main window implements it once; tests use a
// recorder. UI thread only.
class DocumentWindow {
public:
    virtual ~DocumentWindow() = default;

    // Asks for a song file: `titleText` is the dialog's title (text number), `proposed` the
    // path it starts with. Returns the chosen path, or an empty text when cancelled.
    virtual std::string ChooseSongFile(SongDialog kind, int titleText, const std::string& proposed) = 0;
    // Stops playback and silences every note; called before a song replaces the one playing.
    virtual void StopPlayback() = 0;
    // Repaints the main window from the back buffer.
    virtual void InvalidateView() = 0;
    // Called after every successful save, and after a new or loaded song replaced the old
    // one (the recovery copy of the old song is no longer needed).
    virtual void DocumentSafe() = 0;
};

}  // namespace tav::editor
