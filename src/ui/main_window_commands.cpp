// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's command table: which command numbers run which operation, and when.
#include <QApplication>
#include <initializer_list>

#include "edit/selection.h"
#include "song/preferences.h"
#include "song/undo_history.h"
#include "sound/sound_engine.h"
#include "ui/main_window.h"

namespace tav::ui {

CommandResult MainWindow::Dispatch(int command) { return Dispatch(command, workspace_.Playing()); }

CommandResult MainWindow::Dispatch(int command, bool playing) {
    const CommandResult result = dispatcher_.Dispatch(command, playing);
    if (result == CommandResult::NotYet)
        qInfo("Command %d is not available in this build yet.", command);
    return result;
}

void MainWindow::SelectTrack(int t) {
    if (t < 0 || t >= song::TrackCount) return;
    workspace_.song->currentTrack = static_cast<std::int8_t>(t);
    workspace_.recency.MakeCurrent(t);
    edit::FollowCurrentTrack(workspace_.selection, workspace_.status, *workspace_.song, host_,
                             workspace_.preferences.alwaysCurrent.load() != 0);
    RedrawView();
    InvalidateView();
}

void MainWindow::TogglePreference(int command) {
    song::Preference preference;
    if (song::Preferences::PreferenceForCommand(command, preference))
        workspace_.preferences.Set(preference, -1, host_);
    // Setters that do not redraw themselves still change what the picture shows.
    RedrawView();
    InvalidateView();
}

void MainWindow::BuildCommands() {
    CommandDispatcher& d = dispatcher_;
    auto each = [&d](std::initializer_list<int> commands, bool whilePlaying, const CommandHandler& h) {
        for (int c : commands) d.Add(c, c, whilePlaying, h);
    };
    auto notYet = [&each](std::initializer_list<int> commands) { each(commands, false, {}); };

    // Commands that work also while the song plays.
    d.Add(40028, 40043, true, [this](int c) { SelectTrack(c - 40028); });
    d.Add(40075, 40090, true, {});  // mute boxes of the track window
    d.Add(40104, 40105, true, {});  // edit toolbar
    d.Add(40124, 40133, true, {});  // recent files
    d.Add(40282, 40285, true, [this](int c) { Zoom(c == 40282 || c == 40284); });

    // Numbers that do nothing.
    for (int c : {40136, 40254, 1}) d.AddNothing(c, c);
    for (int i = 0; i < 6; ++i) {
        d.AddNothing(40149 + 4 * i, 40149 + 4 * i);
        d.AddNothing(40151 + 4 * i, 40151 + 4 * i);
    }
    d.AddNothing(40274, 40279);

    // Selection.
    each({40110, 40112}, false, [this](int) {
        edit::SelectAll(workspace_.selection, workspace_.status, *workspace_.song, host_, false);
    });
    each({40111, 40113}, false, [this](int) { edit::Deselect(workspace_.selection, workspace_.status, host_); });
    each({40172, 40178}, false, [this](int) {
        edit::CancelSelection(workspace_.selection, workspace_.status, host_);
        RedrawView();
        InvalidateView();
    });

    // Preferences.
    each({40286, 40121, 40122, 40251, 40280, 40291, 40144, 40114, 40115, 40118, 40119, 40139,
          40140, 40287, 40288, 40143, 40255, 40289},
         false, [this](int c) { TogglePreference(c); });

    each({40138}, false, [this](int) {
        if (workspace_.engine) workspace_.engine->StopAllNotes();
    });
    each({40008}, false, [this](int) { close(); });
    each({40106, 40107}, false, [this](int) {
        song::UndoCommand(*workspace_.history, *workspace_.song, workspace_.document, host_);
    });
    each({40108, 40109}, false, [this](int) {
        song::RedoCommand(*workspace_.history, *workspace_.song, workspace_.document, host_);
    });

    // Document, dialogs, edits and the tool windows' buttons join as they are built.
    notYet({40011, 40266, 40007, 40022, 40137, 40016, 40023, 40006, 40024, 40259, 40264, 40134,
            40005, 40027, 1002, 40044, 40020, 40045, 40017, 40103,
            40012, 40047, 40019, 40048, 40013, 40073, 40015, 40072, 40014, 40074, 40010, 40046,
            40257, 40260, 40240, 40049, 40096, 40050, 40095, 40250, 40267, 40051, 40066, 40057,
            40067, 40182, 40183, 40181, 40184, 40053, 40097, 40054, 40098, 40055, 40186, 40056,
            40185, 40059, 40058, 40060, 40068, 40061, 40069, 40062, 40141, 40063, 40142, 40064,
            40070, 40065, 40071, 40290, 40100, 40268, 40018, 40025, 40026, 40101, 40102, 40123,
            40173, 40174, 40175, 40176, 40177, 40179, 40180});
    d.Add(40191, 40230, false, {});  // volume shaping
    d.Add(40241, 40249, false, {});
    d.Add(40270, 40273, false, {});
    d.Add(40091, 40094, false, {});  // resolution
    for (int i = 0; i < 6; ++i) {
        d.Add(40148 + 4 * i, 40148 + 4 * i, false, {});
        d.Add(40150 + 4 * i, 40150 + 4 * i, false, {});
    }
}

}  // namespace tav::ui
