// SPDX-License-Identifier: GPL-3.0-or-later
// The Open and Save dialogs for songs, and the other ways a song's file name reaches the
// editor: dropped URLs and the file names the desktop passes on the command line.
#pragma once
#include <QString>
#include <QStringList>
#include <string>

#include "editor/document_commands.h"

class QMimeData;
class QWidget;

namespace tav::ui {

// Filter texts of the song dialogs.
inline constexpr int SaveSongFilterText = 109;
inline constexpr int OpenSongFilterText = 111;
// The MIDI files' filter: the MIDI export's save dialog and the import's open dialog.
inline constexpr int MidiFilterText = 110;

// The song dialog: a QFileDialog titled with text `titleText`, the filters of text 109 (save)
// or 111 (open), default suffix "tav" (the MIDI import's: filter 110, suffix "mid"); Save asks before replacing a file, Open accepts only
// existing files. `proposed` is the path it starts with. Returns the chosen path, or an empty
// text when cancelled. UI thread; modal.
std::string ChooseSongFile(QWidget* owner, editor::SongDialog kind, int titleText, const std::string& proposed);

// The local path of the first file in a drop, or an empty text when it holds no local file.
QString FirstDroppedFile(const QMimeData& data);

// The song given to the program: the first argument after the program's name, as a local path
// (a "file:" URL, as some desktops pass it, becomes its path). Empty when there is none.
QString SongArgument(const QStringList& arguments);

}  // namespace tav::ui
