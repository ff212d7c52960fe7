// SPDX-License-Identifier: GPL-3.0-or-later
// The document commands: prompt, New, Open, Save, recent files, dropped and command-line songs.
#include "editor/document_commands.h"

#include <string>

#include "edit/selection.h"
#include "editor/midi_import_command.h"
#include "editor/workspace.h"
#include "song/default_pan_volume.h"
#include "song/document.h"
#include "song/host.h"
#include "song/recent_files.h"
#include "song/song.h"
#include "song/song_file.h"
#include "song/undo_history.h"
#include "sound/midi_export.h"

namespace tav::editor {

namespace {

// Replaces, loads and saves the song, and keeps the document's path, modified mark, undo history
// and recent files in step with it. New, Open, recent files and drops first go through
// AskToSaveChanges, which may itself save; the command line and recovery do not ask. Song files
// chosen by the user are probed and then loaded by LoadChosenSong, which changes the document's
// state only after the read succeeded. RunDocumentCommand maps command numbers to these steps.
constexpr int SaveChangesText = 31;
constexpr int UnsavedChangesCaption = 37;
constexpr int CannotOpenText = 64;
constexpr int LoadErrorCaption = 14;

void ShowCannotOpen(DocumentContext& c) {
    c.host.ShowMessage(CannotOpenText, LoadErrorCaption, song::MessageWarning);
}

void ShowTrackBoxes(DocumentContext& c) {
    song::ShowSongSettings(*c.workspace.song, c.host);
    c.host.SetControlText(song::TrackNameBox, "1");
}

void DropSelection(DocumentContext& c) {
    Workspace& ws = c.workspace;
    edit::CancelSelection(ws.selection, ws.status, c.host);
    edit::Deselect(ws.selection, ws.status, c.host);
}

void RedrawAndInvalidate(DocumentContext& c) {
    c.host.RedrawView();
    c.window.InvalidateView();
}

// Reads the file into the song. The reader checks the whole file before it replaces
// anything, so on failure the song is the one it was.
bool ReadIntoSong(DocumentContext& c, const std::string& path) {
    // Playback stops before the reader may replace the song, and stays stopped even if the read
    // then fails.
    if (c.workspace.Playing()) c.window.StopPlayback();
    return song::ReadSongFile(*c.workspace.song, path, c.host) == 1;
}

}  // namespace

// True means the caller may discard the current song. That is so without a question when the
// preference is off or nothing was modified. A Yes counts only if the save succeeds, so cancelling
// the file dialog or a failed write also keeps the song.
bool AskToSaveChanges(DocumentContext& c) {
    Workspace& ws = c.workspace;
    if (ws.preferences.quitMessage == 0 || !ws.document.songModified) return true;
    const song::MessageAnswer answer =
        c.host.ShowMessageWith(SaveChangesText, ws.document.songPath, UnsavedChangesCaption,
                               song::MessageYesNoCancel | song::MessageWarning);
    if (answer == song::AnswerNo) return true;
    if (answer == song::AnswerYes) return SaveSong(c, false);
    return false;
}

bool SaveSong(DocumentContext& c, bool forceDialog) {
    Workspace& ws = c.workspace;
    song::Document& doc = ws.document;
    std::string path = doc.songPath;
    // An untitled song needs the dialog even for a plain Save. This covers new songs and recovered
    // ones, whose songPath is then only the dialog's suggestion.
    if (forceDialog || doc.songUntitled) {
        path = c.window.ChooseSongFile(SongDialog::Save, SaveAsTitleText, doc.songPath);
        if (path.empty()) return false;
    }
    // A failed write leaves the document as it was: its title and a later Save still name
    // the file the song belongs to.
    if (song::WriteSongFile(*ws.song, path, c.host) != 1) return false;
    const std::string& stored = song::SetSongFile(doc, path);
    song::SetModified(doc, false, c.host);
    c.recent.AddRecentFile(stored, c.host);
    if (ws.preferences.autosave != 0) song::SavePviBesideSong(*ws.song, path);
    c.window.DocumentSafe();
    return true;
}

// An empty result means either that the dialog was cancelled or that the probe failed; only the
// second shows a message, so callers just stop.
std::string OpenSongDialog(DocumentContext& c) {
    std::string path = c.window.ChooseSongFile(SongDialog::Open, OpenTitleText, std::string());
    if (path.empty()) return {};
    if (!song::ProbeSongFile(path)) {
        ShowCannotOpen(c);
        return {};
    }
    return path;
}

bool LoadChosenSong(DocumentContext& c, const std::string& path, bool dropped) {
    // Everything below describes the newly read song, so a failed read must return before the undo
    // history, path and recent files are touched.
    if (!ReadIntoSong(c, path)) return false;
    Workspace& ws = c.workspace;
    song::ClearUndoHistory(*ws.history, c.host);
    const std::string& stored = song::SetSongFile(ws.document, path);
    song::SetModified(ws.document, false, c.host);
    c.recent.AddRecentFile(stored, c.host);
    if (ws.preferences.autosave != 0) song::LoadPviBesideSong(*ws.song, path);
    ShowTrackBoxes(c);
    // A dropped song leaves the selection as it is; the other ways of loading clear it.
    if (!dropped) DropSelection(c);
    RedrawAndInvalidate(c);
    // A dropped song keeps the export's program choices; Open and the recent files start afresh.
    if (!dropped) sound::ResetMidiPrograms(c.workspace.midiExport);
    c.window.DocumentSafe();
    return true;
}

void NewSongCommand(DocumentContext& c) {
    if (!AskToSaveChanges(c)) return;
    Workspace& ws = c.workspace;
    if (ws.Playing()) c.window.StopPlayback();
    // The undo steps belong to the outgoing song and must not be applied to the empty one.
    song::ClearUndoHistory(*ws.history, c.host);
    ws.document.songPath = song::UntitledName();
    song::InitSong(*ws.song, c.host);
    // The playback position, the view's scroll and the two player boxes go back to zero together,
    // so that they agree.
    c.host.Sound().SeekPlayback(0);
    c.host.SetScrollX(0);
    c.host.SetControlText(song::PlayerMeasure, "0");
    c.host.SetControlText(song::PlayerStep, "0");
    // Makes the next Save ask for a file name instead of writing to the placeholder name in
    // songPath.
    ws.document.songUntitled = true;
    song::SetModified(ws.document, false, c.host);
    DropSelection(c);
    RedrawAndInvalidate(c);
    sound::ResetMidiPrograms(c.workspace.midiExport);
    c.window.DocumentSafe();
}

void OpenSongCommand(DocumentContext& c) {
    if (!AskToSaveChanges(c)) return;
    const std::string path = OpenSongDialog(c);
    if (!path.empty()) LoadChosenSong(c, path);
}

void SaveSongCommand(DocumentContext& c, bool saveAs) { SaveSong(c, saveAs); }

bool OpenRecentFileCommand(DocumentContext& c, int slot) {
    if (!AskToSaveChanges(c)) return false;
    std::string path;
    const auto probe = [](const std::string& p) { return song::ProbeSongFile(p); };
    // The recent list runs the probe itself and hands the path back through the last argument, so
    // no second probe is needed before loading.
    if (!c.recent.OpenRecentFile(slot, probe, path)) {
        ShowCannotOpen(c);
        return false;
    }
    return LoadChosenSong(c, path);
}

void ClearRecentFilesCommand(DocumentContext& c) { song::ClearRecentFiles(c.recent, c.host); }

bool DropSongFile(DocumentContext& c, const std::string& path) {
    if (!AskToSaveChanges(c)) return false;
    // Tested before the song probe, because a MIDI file is imported and not read as a song file.
    if (IsMidiFileName(path)) return ImportMidiSong(c, path);
    if (path.empty() || !song::ProbeSongFile(path)) {
        ShowCannotOpen(c);
        return false;
    }
    return LoadChosenSong(c, path, true);
}

// Failures here are silent up to the load: an empty argument or a failed probe returns false
// without a message.
bool OpenCommandLineSong(DocumentContext& c, const std::string& argument) {
    if (argument.empty()) return false;
    std::string path = argument;
    // A leading quote removes the first and last characters: "a.b" has 5 characters, and substr(1,
    // 3) leaves a.b. A lone quote becomes an empty path, which the next check turns away.
    if (path.front() == '"') path = path.size() >= 2 ? path.substr(1, path.size() - 2) : std::string();
    if (path.empty() || !song::ProbeSongFile(path)) return false;
    return LoadChosenSong(c, path);
}

bool OpenRecoveryCopy(DocumentContext& c, const std::string& copyPath, const std::string& originalPath) {
    if (!ReadIntoSong(c, copyPath)) return false;
    Workspace& ws = c.workspace;
    song::ClearUndoHistory(*ws.history, c.host);
    // The document takes the original's name, not the copy's, and the copy does not enter the
    // recent files.
    ws.document.songPath = originalPath.empty() ? song::UntitledName() : originalPath;
    // Untitled and modified together mean that a plain Save opens the dialog with this name
    // suggested, and that the recovered song still counts as unsaved. DocumentSafe is therefore
    // not called, unlike after a normal load.
    ws.document.songUntitled = true;
    song::SetModified(ws.document, true, c.host);
    ShowTrackBoxes(c);
    DropSelection(c);
    RedrawAndInvalidate(c);
    sound::ResetMidiPrograms(c.workspace.midiExport);
    return true;
}

// Must accept the same commands as RunDocumentCommand. A number added here without a case there
// would be taken for a recent file and give a wrong slot.
bool IsDocumentCommand(int command) {
    switch (command) {
    case CommandNew: case CommandNewKey: case CommandOpen: case CommandOpenKey:
    case CommandSave: case CommandSaveKey: case CommandSaveAs: case CommandSaveAsKey:
    case CommandClearRecentFiles: case CommandFirstRecentKey: case CommandImportMidi:
        return true;
    default:
        return command >= CommandFirstRecent && command <= CommandLastRecent;
    }
}

// True says that the number was a document command, not that it succeeded: a cancelled dialog or a
// failed load also returns true.
bool RunDocumentCommand(int command, DocumentContext& c) {
    switch (command) {
    case CommandNew: case CommandNewKey: NewSongCommand(c); return true;
    case CommandOpen: case CommandOpenKey: OpenSongCommand(c); return true;
    case CommandSave: case CommandSaveKey: SaveSongCommand(c, false); return true;
    case CommandSaveAs: case CommandSaveAsKey: SaveSongCommand(c, true); return true;
    case CommandClearRecentFiles: ClearRecentFilesCommand(c); return true;
    case CommandFirstRecentKey: OpenRecentFileCommand(c, 0); return true;
    case CommandImportMidi: ImportMidiCommand(c); return true;
    default: break;
    }
    if (!IsDocumentCommand(command)) return false;
    // Only the recent range is left here, so the difference is the slot: CommandFirstRecent + 3
    // opens slot 3.
    OpenRecentFileCommand(c, command - CommandFirstRecent);
    return true;
}

}  // namespace tav::editor
