// SPDX-License-Identifier: GPL-3.0-or-later
// File > Import > Standard MIDI File, and dropped MIDI files: a MIDI file read into a new,
// unsaved song.
#pragma once
#include <string>
#include <string_view>

namespace tav::editor {

struct DocumentContext;

// True when the file name ends in ".mid" or ".midi" (any case): a drop imports such a file.
bool IsMidiFileName(std::string_view path);

// The name the imported song goes by until it is saved: the MIDI file's path with ".tav" in
// place of its extension.
std::string ImportedSongPath(const std::string& midiPath);

// Reads the MIDI file at `path` and, when it can be imported, replaces the song with it:
// playback stopped, the undo history cleared, the song and its instruments replaced, the
// document named ImportedSongPath but untitled and modified (so Save asks where to put it),
// the file's title and copyright made the MIDI export's, the track window showing the wait and
// track "1", the selection dropped, the view redrawn; then, when anything was dropped or
// changed, one message lists it. A file that cannot be imported shows why and leaves the
// song, its history and its name as they were. Does not ask about unsaved changes. Returns
// true when the song was replaced.
bool ImportMidiSong(DocumentContext& context, const std::string& path);

// The menu command: the unsaved-changes question, the file dialog (title text 2007, the MIDI
// filter), then ImportMidiSong. Refused while playing by the caller. Returns true when the
// song was replaced.
bool ImportMidiCommand(DocumentContext& context);

}  // namespace tav::editor
