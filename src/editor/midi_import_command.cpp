// SPDX-License-Identifier: GPL-3.0-or-later
// The MIDI import as an editor command: prompt, file, replace the song, report.
#include "editor/midi_import_command.h"

#include <string>

#include "edit/selection.h"
#include "editor/document_commands.h"
#include "editor/workspace.h"
#include "song/document.h"
#include "song/file_texts.h"
#include "song/host.h"
#include "song/song.h"
#include "song/song_file.h"
#include "song/undo_history.h"
#include "sound/midi_import.h"

namespace tav::editor {

namespace {

constexpr int LoadErrorCaption = 14;

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        if (!text.empty()) text += '\n';
        text += line;
    }
    return text;
}

// Where the file name starts, and its extension's dot (npos when it has none).
std::size_t ExtensionDot(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    const std::size_t dot = path.rfind('.');
    return dot == std::string_view::npos || dot <= nameStart ? std::string_view::npos : dot;
}

}  // namespace

bool IsMidiFileName(std::string_view path) {
    const std::size_t dot = ExtensionDot(path);
    if (dot == std::string_view::npos) return false;
    std::string extension(path.substr(dot + 1));
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return extension == "mid" || extension == "midi";
}

std::string ImportedSongPath(const std::string& midiPath) {
    const std::size_t dot = ExtensionDot(midiPath);
    return (dot == std::string::npos ? midiPath : midiPath.substr(0, dot)) + ".tav";
}

bool ImportMidiSong(DocumentContext& c, const std::string& path) {
    // The whole file is read and converted before anything of the open song changes.
    const sound::MidiImportResult result = sound::ImportMidiFile(path, sound::MidiImportOptions{});
    if (!result.ok || !result.song) {
        c.host.ShowMessageWith(song::TextImportMidiRefused, result.message, LoadErrorCaption, song::MessageWarning);
        return false;
    }
    Workspace& ws = c.workspace;
    if (ws.Playing()) c.window.StopPlayback();
    song::ClearUndoHistory(*ws.history, c.host);
    song::ReplaceSong(*ws.song, *result.song, c.host);
    ws.document.songPath = ImportedSongPath(path);
    ws.document.songUntitled = true;
    song::SetModified(ws.document, true, c.host);
    sound::StoreImportedTexts(result, ws.midiExport);
    song::ShowSongSettings(*ws.song, c.host);
    c.host.SetControlText(song::TrackNameBox, "1");
    edit::CancelSelection(ws.selection, ws.status, c.host);
    edit::Deselect(ws.selection, ws.status, c.host);
    c.host.RedrawView();
    c.window.InvalidateView();
    // The old song is gone on purpose, so its recovery copy is not needed any more.
    c.window.DocumentSafe();
    if (result.report.Changed())
        c.host.ShowMessageWith(song::TextImportMidiReport, JoinLines(sound::FormatMidiImportReport(result.report)),
                               song::TextImportMidiCaption, song::MessageInformation);
    return true;
}

bool ImportMidiCommand(DocumentContext& c) {
    if (!AskToSaveChanges(c)) return false;
    const std::string path = c.window.ChooseSongFile(SongDialog::ImportMidi, song::TextImportMidiTitle, std::string());
    if (path.empty()) return false;
    return ImportMidiSong(c, path);
}

}  // namespace tav::editor
