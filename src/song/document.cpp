// SPDX-License-Identifier: GPL-3.0-or-later
// The document state's title and modified mark.
#include "song/document.h"

#include "song/host.h"
#include "song/song_path.h"
#include "song/text_table.h"

namespace tav::song {
namespace {

// Keeps the window title in step with the document. SetModified stores the mark and then sends a
// freshly built title to the host, whereas SetSongFile changes just the path and the untitled
// flag. After SetSongFile, the window shows the new name once UpdateTitle or SetModified has run.
constexpr int UntitledText = 77;
constexpr int TitleSuffixText = 2;
constexpr std::size_t TitleSuffixLimit = 20;

}  // namespace

std::string UntitledName() { return std::string(StringText(UntitledText)); }

const std::string& SetSongFile(Document& document, std::string_view path) {
    document.songPath = AbsolutePath(path);
    document.songUntitled = false;
    return document.songPath;
}

std::string WindowTitle(const Document& document) {
    const std::string& path = document.songPath;
    // Without a '/', rfind gives npos and the whole path serves as the name.
    const std::size_t slash = path.rfind('/');
    std::string title = document.songModified ? "*" : "";
    title += slash == std::string::npos ? path : path.substr(slash + 1);
    title += StringText(TitleSuffixText).substr(0, TitleSuffixLimit);
    return title;
}

void UpdateTitle(const Document& document, Host& host) { host.SetWindowTitle(WindowTitle(document)); }

void SetModified(Document& document, bool modified, Host& host) {
    document.songModified = modified;
    UpdateTitle(document, host);
}

}  // namespace tav::song
