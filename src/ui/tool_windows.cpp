// SPDX-License-Identifier: GPL-3.0-or-later
// The three tool windows together: creation, placement, control texts and forwarded commands.
#include "ui/tool_windows.h"

#include "editor/command.h"
#include "editor/workspace.h"
#include "song/settings.h"

namespace tav::ui {
namespace {

// Keeps the track window, player and edit toolbar behind one object, so callers address them by
// window kind or command number. Settings flow in through PlaceAndShow and back out through
// StorePositions, with the toolbar's shown state held in the workspace in between. Forward sorts
// main-window commands: player and toggle commands first, then the two track ranges, then the
// toolbar's keys.
constexpr int FirstTrackCommand = editor::CommandFirstSelectTrack;  // keys 1..8, Q..I
constexpr int FirstMuteCommand = editor::CommandFirstMuteTrack;     // Shift with those keys
constexpr int ToolbarShowCommand = editor::CommandToggleEditToolbar;
constexpr int ToolbarToggleCommand = editor::CommandToggleEditToolbarKey;

}  // namespace

ToolWindows::ToolWindows(editor::Workspace& workspace, song::Host& host, EditorServices& services, QWidget* owner)
    : ws_(workspace) {
    // The track window comes first because the player's constructor takes a reference to it.
    track_ = new TrackWindow(workspace, host, services, owner);
    player_ = new PlayerWindow(workspace, host, services, *track_, owner);
    toolbar_ = new EditToolbar(workspace, host, services, owner);
}

// If the owner has already deleted a window, its QPointer is null and the delete does nothing. The
// player goes before the track window it was given.
ToolWindows::~ToolWindows() {
    delete toolbar_.data();
    delete player_.data();
    delete track_.data();
}

void ToolWindows::PlaceAndShow(const song::Settings& settings) {
    track_->PlaceAt(settings.trackWindow.left, settings.trackWindow.top);
    player_->PlaceAt(settings.playWindow.left, settings.playWindow.top);
    toolbar_->PlaceAt(settings.copyWindow.left, settings.copyWindow.top);
    // Only the value 1 shows the toolbar; any other number hides it.
    ws_.toolbarVisible = settings.copyWindowShow == 1;
    track_->show();
    player_->show();
    toolbar_->setVisible(ws_.toolbarVisible);
}

void ToolWindows::StorePositions(song::Settings& settings) const {
    // The shown flag is stored ahead of the platform check, so it is saved even where window
    // places are not available.
    settings.copyWindowShow = ws_.toolbarVisible ? 1 : 0;
    // The places read at start-up stay for a later session that can use them.
    if (!FramelessToolWindow::PlatformPlacesWindows()) return;
    const QPoint t = track_->pos();
    const QPoint p = player_->pos();
    const QPoint c = toolbar_->pos();
    settings.trackWindow = {t.x(), t.y()};
    settings.playWindow = {p.x(), p.y()};
    settings.copyWindow = {c.x(), c.y()};
}

// Control numbers are unique only within one window's enum, so the window decides which enum the
// number is cast to.
void ToolWindows::SetControlText(song::ToolWindow window, int control, const QString& text) {
    switch (window) {
    case song::ToolWindow::Player: player_->SetControlText(static_cast<PlayerControl>(control), text); break;
    case song::ToolWindow::Track: track_->SetControlText(static_cast<TrackControl>(control), text); break;
    case song::ToolWindow::EditBar: toolbar_->SetControlText(static_cast<editor::ToolbarControl>(control), text); break;
    }
}

QString ToolWindows::ControlText(song::ToolWindow window, int control) const {
    switch (window) {
    case song::ToolWindow::Player: return player_->ControlText(static_cast<PlayerControl>(control));
    case song::ToolWindow::Track: return track_->ControlText(static_cast<TrackControl>(control));
    case song::ToolWindow::EditBar: return toolbar_->ControlText(static_cast<editor::ToolbarControl>(control));
    }
    return {};
}

void ToolWindows::ShowIndicators(int alwaysCurrent, int gridMode, int dragMode) {
    toolbar_->ShowIndicators(alwaysCurrent, gridMode, dragMode);
}

bool ToolWindows::Forward(int command) {
    switch (command) {
    case PlayerPlay:
    case PlayerStop:
    case PlayerStart:
    case PlayerEnd: return player_->Command(command);
    case ToolbarShowCommand:
    case ToolbarToggleCommand: ToggleToolbar(); return true;
    default: break;
    }
    // Sixteen consecutive commands map to tracks 0..15, so FirstTrackCommand + 9 selects track 9.
    if (command >= FirstTrackCommand && command < FirstTrackCommand + 16) {
        track_->SelectTrack(command - FirstTrackCommand);
        return true;
    }
    if (command >= FirstMuteCommand && command < FirstMuteCommand + 16) {
        // Goes through the mute box itself, so a key has the same effect as a mouse click on it.
        track_->ClickMute(command - FirstMuteCommand);
        return true;
    }
    // A result of 0 means the command has no toolbar button, and the caller gets false.
    if (const int button = editor::ToolbarButtonForCommand(command)) return toolbar_->Command(button);
    return false;
}

void ToolWindows::ToggleToolbar() {
    // The workspace flag is flipped and the window follows it; StorePositions later saves the
    // flag, not the widget's state.
    ws_.toolbarVisible = !ws_.toolbarVisible;
    toolbar_->setVisible(ws_.toolbarVisible);
}

void ToolWindows::ReloadButtons() {
    player_->ReloadPlayerButtons();
    track_->ReloadTrackButtons();
}

void ToolWindows::SetEnabled(bool enabled) {
    player_->setEnabled(enabled);
    track_->setEnabled(enabled);
    toolbar_->setEnabled(enabled);
}

}  // namespace tav::ui
