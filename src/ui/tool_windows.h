// SPDX-License-Identifier: GPL-3.0-or-later
// The three tool windows together: creation, placement from the settings, the control texts
// the core writes and the main-window commands forwarded to them.
#pragma once
#include <QPointer>
#include <QString>

#include "song/host.h"
#include "ui/edit_toolbar.h"
#include "ui/player_window.h"
#include "ui/track_window.h"

namespace tav::song {
struct Settings;
}

namespace tav::editor {
struct Workspace;
}  // namespace tav::editor

namespace tav::ui {

class EditorServices;

// Owns the player, the track window and the edit toolbar, all owned by `owner` as Qt windows.
// UI thread.
class ToolWindows {
public:
    ToolWindows(editor::Workspace& workspace, song::Host& host, EditorServices& services, QWidget* owner);
    ~ToolWindows();

    PlayerWindow& player() { return *player_; }
    TrackWindow& track() { return *track_; }
    EditToolbar& toolbar() { return *toolbar_; }

    // Places the windows from the settings ("TRACK", "PLAYWINDOW", "COPYWINDOW") and shows
    // them; the toolbar only when its "show" key is 1 (kept in workspace.toolbarVisible).
    void PlaceAndShow(const song::Settings& settings);
    // Stores the three corners and the toolbar's shown flag into the settings, for the
    // settings file at quit. Where the platform does not tell window places, the corners in
    // the settings are left as they are.
    void StorePositions(song::Settings& settings) const;

    // A control text the core writes through Host::SetControlText; `control` is a number of
    // `window`'s own enum (the host keeps them by window and number).
    void SetControlText(song::ToolWindow window, int control, const QString& text);
    QString ControlText(song::ToolWindow window, int control) const;
    // Host::ShowIndicators.
    void ShowIndicators(int alwaysCurrent, int gridMode, int dragMode);

    // Main-window commands that belong to a tool window: the player's buttons, the track and
    // mute keys, the toolbar toggle and the toolbar's keys (numeric pad, Delete, Insert,
    // Backspace). False for any other command.
    bool Forward(int command);
    // Shows the toolbar when hidden and hides it when shown (CommandToggleEditToolbar and its key).
    void ToggleToolbar();
    // Reloads every button picture from the workspace's theme.
    void ReloadButtons();
    // Enables or disables all three windows (while a modal dialog runs).
    void SetEnabled(bool enabled);

private:
    editor::Workspace& ws_;
    // Children of the owner; whichever of the two goes first takes them along.
    QPointer<PlayerWindow> player_;
    QPointer<TrackWindow> track_;
    QPointer<EditToolbar> toolbar_;
};

}  // namespace tav::ui
