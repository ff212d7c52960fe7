// SPDX-License-Identifier: GPL-3.0-or-later
// The player window: play, stop, start, end, step and page buttons and the position display.
#pragma once
#include <QString>
#include <functional>

#include "ui/frameless_tool_window.h"

class QLineEdit;
class QPushButton;
class QTimer;

namespace tav::song {
class Host;
}

namespace tav::editor {
struct Workspace;
}  // namespace tav::editor

namespace tav::ui {


// Control numbers of the player window.
enum PlayerControl : int {
    PlayerPlay = 1002,
    PlayerStop = 1003,
    PlayerStep = 1005,     // the step within the measure
    PlayerMeasure = 1006,  // the measure
    PlayerStart = 1017,
    PlayerPageLeft = 1041,
    PlayerPageRight = 1044,
    PlayerLineLeft = 1214,
    PlayerLineRight = 1215,
    PlayerEnd = 1216,
};

// What the player asks of the main window. Empty hooks do nothing.
struct PlayerHooks {
    // Playback starts (true) or stops (false): the main window disables its menus and stops
    // accepting dropped files while it plays.
    std::function<void(bool playing)> playingChanged;
    // Copies the track window's mute boxes into the song, right before playback starts.
    std::function<void()> copyMutes;
    // The view's horizontal scroll by a scroll code (0 line left, 1 line right, 2 page left,
    // 3 page right), with its usual follow-ups.
    std::function<void(int code)> scrollHorizontal;
    // Called on every pass of the position timer while the song plays (the view follow).
    std::function<void()> playTimer;
};

// The one place where playback starts and stops. The engine is workspace.engine; without one
// Play does nothing. Scroll and seek go through the host. UI thread.
class PlayerWindow : public FramelessToolWindow {
    Q_OBJECT
public:
    // How often the position display reads the sequencer's published position, in ms.
    static constexpr int DisplayIntervalMs = 15;

    PlayerWindow(editor::Workspace& workspace, song::Host& host, PlayerHooks hooks, QWidget* owner);
    ~PlayerWindow() override;

    // Runs command `command` (one of the buttons' numbers); false for any other number.
    bool Command(int command);

    // Writes a text into 1006 or 1005 (the core and the main window show positions this way).
    void SetControlText(int control, const QString& text);
    QString ControlText(int control) const;
    // Shows the measure and step of `position` in steps.
    void ShowPosition(int position);
    // Loads the eight button pictures again from the workspace's theme.
    void ReloadPlayerButtons();

    bool Playing() const;
    // Stops playback with its follow-ups (menus and dropping back) when the song plays; for
    // anything that must replace the song (opening a recent file).
    void StopPlayback();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Play();
    void Stop();
    void GoTo(int position);
    void OnTimer();

    editor::Workspace& ws_;
    song::Host& host_;
    PlayerHooks hooks_;
    QLineEdit* measure_ = nullptr;
    QLineEdit* step_ = nullptr;
    QTimer* timer_ = nullptr;
    int shownMeasure_ = -1;
    int shownStep_ = -1;
    bool started_ = false;  // this window started the playback that runs
};

}  // namespace tav::ui
