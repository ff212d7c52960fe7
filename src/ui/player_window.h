// SPDX-License-Identifier: GPL-3.0-or-later
// The player window: play, stop, start, end, step and page buttons and the position display.
#pragma once
#include <QString>

#include "song/tool_window_controls.h"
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

class EditorServices;
class TrackWindow;

// Control numbers of the player window.
using song::PlayerControl;
using enum song::PlayerControl;

// The one place where playback starts and stops, through the workspace's engine port; on the
// silent port Play does nothing. Scroll and seek go through the host; right before playback starts the
// track window's mute boxes are copied into the song. UI thread.
class PlayerWindow : public FramelessToolWindow {
    Q_OBJECT
public:
    // How often the position display reads the sequencer's published position, in ms.
    static constexpr int DisplayIntervalMs = 15;

    PlayerWindow(editor::Workspace& workspace, song::Host& host, EditorServices& services, TrackWindow& mutes,
                 QWidget* owner);
    ~PlayerWindow() override;

    // Runs command `command` (one of the buttons' numbers); false for any other number.
    bool Command(int command);

    // Writes a text into the measure or step box (the core and the main window show positions
    // this way); other controls have no text.
    void SetControlText(PlayerControl control, const QString& text);
    QString ControlText(PlayerControl control) const;
    // Shows the measure and step of `position` in steps.
    void ShowPosition(int position);
    // Loads the eight button pictures again from the workspace's theme.
    void ReloadPlayerButtons();

    bool Playing() const;
    // Runs the display and the stop check from the caller's timer instead of the window's own,
    // so that one wake-up serves the view and the display while the song plays.
    void UseOutsidePace() { outsidePace_ = true; }
    // One pass of that pace: the position display, and the follow-ups of a stop made elsewhere.
    void Pace() {
        if (started_) OnTimer();
    }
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
    TrackWindow& mutes_;
    QLineEdit* measure_ = nullptr;
    QLineEdit* step_ = nullptr;
    QTimer* timer_ = nullptr;
    bool outsidePace_ = false;
    int shownMeasure_ = -1;
    int shownStep_ = -1;
    bool started_ = false;  // this window started the playback that runs
};

}  // namespace tav::ui
