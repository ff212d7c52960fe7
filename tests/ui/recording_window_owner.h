// SPDX-License-Identifier: GPL-3.0-or-later
// A main-window owner for tests: song dialogs answer the path a test sets (none: cancelled),
// the window may always close, and the rest is counted.
#pragma once
#include <string>

#include "ui/main_window_owner.h"

namespace tav::test {

class RecordingWindowOwner : public ui::MainWindowOwner {
public:
    std::string chosenSong;  // what every song dialog returns
    bool mayClose = true;
    int dialogs = 0;
    int playingChanges = 0;
    int safeSongs = 0;
    int closes = 0;

    std::string ChooseSongFile(editor::SongDialog, int, const std::string&) override {
        ++dialogs;
        return chosenSong;
    }
    bool MayClose() override { return mayClose; }
    void PlayingChanged(bool) override { ++playingChanges; }
    void DocumentSafe() override { ++safeSongs; }
    void Closed() override { ++closes; }
};

}  // namespace tav::test
