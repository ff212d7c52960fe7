// SPDX-License-Identifier: GPL-3.0-or-later
// The document commands: the unsaved-changes prompt, New, Open, Save, Save As, the recent
// files, dropped files and the command-line song.
#pragma once
#include <string>

#include "editor/command.h"
#include "editor/document_window.h"

namespace tav::song {
class Host;
class RecentFiles;
}  // namespace tav::song

namespace tav::editor {

struct Workspace;

// Text numbers of the two song dialogs' titles.
inline constexpr int OpenTitleText = 61;
inline constexpr int SaveAsTitleText = 62;

// What the document commands need besides the workspace. UI thread only.
struct DocumentContext {
    DocumentContext(Workspace& w, song::RecentFiles& r, song::Host& h, DocumentWindow& d)
        : workspace(w), recent(r), host(h), window(d) {}

    Workspace& workspace;
    song::RecentFiles& recent;
    song::Host& host;
    DocumentWindow& window;

};

// Before anything replaces or ends the song: with the QuitMessage preference on and the song
// modified, asks text 31 (the whole path) / caption 37, Yes/No/Cancel. Yes saves (asking for a
// name when untitled). Returns true to go on, false when cancelled or the save failed.
bool AskToSaveChanges(DocumentContext& context);

// Saves the song, through the Save As dialog when forceDialog is set or the song is untitled.
// On success the document takes the saved path, clears its modified mark, joins the recent
// files and, with the autosave preference on, writes the .pvi beside it. On a failed write the
// document keeps its path, name and modified mark (the writer has shown text 46 / caption 19).
bool SaveSong(DocumentContext& context, bool forceDialog);

// The Open dialog (title text 61, filter text 111). Returns the chosen path, or an empty text
// when cancelled or when the file fails the header check (then text 64 / caption 14 is shown).
std::string OpenSongDialog(DocumentContext& context);

// Replaces the song from the file at `path`: playback is stopped first, then the file is read
// and checked whole. On success the undo history is cleared, the document takes the path
// (not modified, not untitled), the path joins the recent files, the .pvi beside it is loaded
// when the autosave preference is on, the track window shows the wait and track "1", the
// selection is dropped and the MIDI program choices reset (a dropped file keeps both), the
// view redrawn. On failure (message shown by the reader) the song, its history and its name stay as
// they were, so a later Save cannot write an empty song over the unreadable file.
// Returns true when the song was replaced.
bool LoadChosenSong(DocumentContext& context, const std::string& path, bool dropped = false);

// The commands. Each does its own prompt; callers refuse those marked so while playing.
// New: refused while playing.
void NewSongCommand(DocumentContext& context);
// Open: refused while playing.
void OpenSongCommand(DocumentContext& context);
// Save and Save As: refused while playing.
void SaveSongCommand(DocumentContext& context, bool saveAs);
// Recent file `slot` (RecentCommand(slot); CommandFirstRecentKey is slot 0): allowed while playing, stops playback
// before the song is replaced. A slot whose file fails the header check shows text 64 /
// caption 14 and stays in the list. Returns true when the song was replaced.
bool OpenRecentFileCommand(DocumentContext& context, int slot);
// Clear Recent Files with its two messages.
void ClearRecentFilesCommand(DocumentContext& context);
// A file dropped on the main window: the prompt, then a MIDI file (IsMidiFileName) is
// imported (ImportMidiSong); any other goes through the header check (text 64 / caption 14 on
// failure), then the load. Returns true when the song was replaced.
bool DropSongFile(DocumentContext& context, const std::string& path);
// The song named on the command line (or given by the desktop), at start-up: a file failing
// the header check is ignored silently, one failing to load leaves the empty "Untitled" song.
// A leading double quote is dropped together with the last character.
bool OpenCommandLineSong(DocumentContext& context, const std::string& argument);
// Opens a recovery copy as an unsaved song: the document goes by `originalPath` (Untitled when
// empty) but counts as untitled and modified, so Save asks where to put it and never writes
// over the original unasked. Returns true when the copy was read.
bool OpenRecoveryCopy(DocumentContext& context, const std::string& copyPath, const std::string& originalPath);

// Runs document command `command` (New, Open, Save, Save As, Import MIDI, the recent files,
// CommandFirstRecentKey, Clear Recent Files). Returns false for a number that is not a document command.
bool RunDocumentCommand(int command, DocumentContext& context);
// True for the numbers RunDocumentCommand handles.
bool IsDocumentCommand(int command);

}  // namespace tav::editor
