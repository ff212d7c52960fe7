// SPDX-License-Identifier: GPL-3.0-or-later
// The status line after a successful export.
#include "editor/export_status.h"

#include "song/file_texts.h"
#include "song/host.h"
#include "song/text_table.h"

namespace tav::editor {

namespace {

// Builds the status line shown after an export: the numbered text with its first "%s" replaced by
// the file names. Plain find and replace is used, so a percent sign in a file name stays literal;
// a text without "%s" is shown as it is.
void ShowFilled(song::Host& host, int text, const std::string& argument) {
    std::string line(song::StringText(text));
    const std::size_t at = line.find("%s");
    if (at != std::string::npos) line.replace(at, 2, argument);
    host.SetControlText(song::ToolbarStatus, line);
}

}  // namespace

// For "/tmp/tune.mid" the last slash is at 4, so the name starts at 5; a path ending in '/' gives
// an empty name.
std::string FileNameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void ShowMidiWritten(song::Host& host, const std::string& path) {
    ShowFilled(host, song::TextMidiFileWritten, FileNameOf(path));
}

void ShowAudioWritten(song::Host& host, const std::vector<std::string>& paths) {
    // front() and back() below need at least one path.
    if (paths.empty()) return;
    std::string names = FileNameOf(paths.front());
    if (paths.size() > 1)
        names += " \u2026 " + FileNameOf(paths.back()) + " (" + std::to_string(paths.size()) + " files)";
    ShowFilled(host, song::TextAudioFileWritten, names);
}

}  // namespace tav::editor
