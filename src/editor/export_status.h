// SPDX-License-Identifier: GPL-3.0-or-later
// What the edit toolbar's status line says after an export has written its files.
#pragma once
#include <string>
#include <vector>

namespace tav::song {
class Host;
}

namespace tav::editor {

// The file name of a path (the part after its last '/').
std::string FileNameOf(const std::string& path);

// "MIDI file written: tune.mid" into the status line. The selection's own status text is
// kept, so the next selection or toolbar step shows it again.
void ShowMidiWritten(song::Host& host, const std::string& path);
// "Audio written: tune.flac"; several files (one per track) as "tune-1.wav … tune-Q.wav
// (3 files)". Nothing for an empty list.
void ShowAudioWritten(song::Host& host, const std::vector<std::string>& paths);

}  // namespace tav::editor
