// SPDX-License-Identifier: GPL-3.0-or-later
// A workspace with a recording host, a scripted song dialog and a temporary folder, for the
// tests of the document commands and the recovery copies.
#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "editor/document_commands.h"
#include "editor/switch_port.h"
#include "editor/workspace.h"
#include "song/recent_files.h"
#include "song/song.h"
#include "song/song_file.h"
#include "song/song_files_fixture.h"
#include "support/recording_host.h"

namespace tav::test {

// Appends a note at step x (after every event of the track; x must be past them).
inline void AddNote(song::Song& song, int track, int x, int key, int length = 4) {
    song::Track& t = song.track(track);
    const int r = song::FindFreeNote(song, track);
    int last = song::NoLink;
    for (int n = t.first; n != song::NoLink; n = t.pool[n].next) last = n;
    song::Note& note = t.pool[r];
    note.x = x;
    note.length = static_cast<std::uint8_t>(length);
    note.key = static_cast<std::uint8_t>(key);
    note.volume = 200;
    note.pan = 6;
    song::LinkNoteAfter(t, r, last);
}

// The fixture is the document commands' window: it records the dialogs and the stops.
struct DocumentFixture : editor::DocumentWindow {
    ScratchFolder dir;
    SwitchPort port;
    editor::Workspace ws{port};
    song::RecentFiles recent;
    RecordingHost host;
    editor::DocumentContext context{ws, recent, host, *this};
    // Paths the song dialog returns, in order; an empty one (or none left) cancels.
    std::deque<std::string> chosen;
    int dialogs = 0;
    std::string lastProposed;
    int stops = 0;
    // Runs at each stop besides the count, when a test sets it.
    std::function<void()> onStop;

    DocumentFixture() {
        song::InitSong(*ws.song, host);
        host.calls.clear();
    }

    std::string ChooseSongFile(editor::SongDialog, int, const std::string& proposed) override {
        ++dialogs;
        lastProposed = proposed;
        if (chosen.empty()) return std::string();
        std::string p = chosen.front();
        chosen.pop_front();
        return p;
    }
    void StopPlayback() override {
        ++stops;
        if (onStop) onStop();
    }
    void InvalidateView() override {}
    void DocumentSafe() override {}

    std::string Path(const std::string& name) const { return dir.File(name); }

    // Writes a song file with one note on track 0 at step x and the given wait.
    std::string WriteSong(const std::string& name, int x, int wait = 100) {
        auto s = std::make_unique<song::Song>();
        RecordingHost quiet;
        song::InitSong(*s, quiet);
        s->wait = static_cast<std::uint16_t>(wait);
        AddNote(*s, 0, x, 40);
        const std::string path = Path(name);
        song::SaveSongFile(*s, path);
        return path;
    }
    std::string Title() const {
        for (auto it = host.calls.rbegin(); it != host.calls.rend(); ++it)
            if (it->rfind("title ", 0) == 0) return it->substr(6);
        return {};
    }
};

}  // namespace tav::test
