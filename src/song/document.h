// SPDX-License-Identifier: GPL-3.0-or-later
// The document state of the open song: its file, its modified mark and the window title.
#pragma once
#include <string>
#include <string_view>

namespace tav::song {

class Host;

// The name a song without a file goes by (text 77).
std::string UntitledName();

// Which file the song belongs to and whether it has unsaved changes. One lives in the
// workspace beside the song. UI thread only.
struct Document {
    // The current song's path; UntitledName() while the song has no file.
    std::string songPath = UntitledName();
    // The song changed since it was created, loaded or saved.
    bool songModified = false;
    // The song has no file yet; Save then asks for a name.
    bool songUntitled = true;
};

// The document now belongs to the file at `path`: songPath becomes that path made absolute
// against the current folder (see song_path.h), so the title, the recent files and later saves
// name the same file from any folder; songUntitled is cleared. Returns the stored path.
const std::string& SetSongFile(Document& document, std::string_view path);

// The main window's title: "*" when modified, the file name of songPath (after its last '/'),
// then the suffix " - Tavrelo 3".
std::string WindowTitle(const Document& document);
// Sets the main window's title through host.
void UpdateTitle(const Document& document, Host& host);
// songModified becomes modified, then UpdateTitle. Every change of the modified mark goes here.
void SetModified(Document& document, bool modified, Host& host);

}  // namespace tav::song
