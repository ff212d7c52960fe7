// SPDX-License-Identifier: GPL-3.0-or-later
// The track window: the sixteen track buttons, mute boxes, solo, group mutes, zoom, "Tr" and "Wait".
#pragma once
#include <QString>
#include <array>
#include <functional>

#include "ui/frameless_tool_window.h"
#include "editor/track_selection.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace tav::song {
class Host;
}

namespace tav::editor {
struct Workspace;
}  // namespace tav::editor

namespace tav::ui {


// Control numbers of the track window.
enum TrackControl : int {
    TrackWaitBox = 1004,  // the song's wait
    TrackNameBox = 1005,  // the current track's name
    TrackSolo = 1076,
    TrackMelodyMute = 1077,
    TrackDrumMute = 1078,
    TrackZoomIn = 1079,
    TrackZoomOut = 1080,
    TrackAllMute = 1081,
    TrackInstruments = 1083,  // "Tr"
    TrackSongProperties = 1084,  // "Wait"
};

// The button of track t (1014..1021, 1023..1030) and its mute box, in track order.
int TrackButtonControl(int t);
int MuteBoxControl(int t);

// What the track window asks of the main window. Empty hooks do nothing.
struct TrackHooks {
    // A main-window command (zoom in 40282, zoom out 40283).
    std::function<void(int command)> dispatch;
    // The instruments dialog ("Tr") and the song properties dialog ("Wait"), modal; both work
    // also while the song plays.
    std::function<void()> openInstruments;
    std::function<void()> openSongProperties;
};

// UI thread.
class TrackWindow : public FramelessToolWindow {
    Q_OBJECT
public:
    // Clears the song's sixteen mute flags (the boxes start unchecked) and shows the wait and
    // track "1".
    TrackWindow(editor::Workspace& workspace, song::Host& host, TrackHooks hooks, QWidget* owner);

    // Runs the action of control `control` as its click would; false when it has none.
    bool Command(int control);
    // Makes track t current (SelectTrack), shows its name and focuses the main window.
    void SelectTrack(int t);
    // SelectTrack of the track d steps away, wrapping around (the mouse's side buttons).
    void SelectAdjacentTrack(int d);
    // Clicks the mute box of track t (Shift with a track key).
    void ClickMute(int t);

    // The boxes' states, and their copy into the song's mute flags.
    editor::MuteStates Mutes() const;
    void CopyMutesToSong();

    // Writes a text into 1004 or 1005.
    void SetControlText(int control, const QString& text);
    QString ControlText(int control) const;
    // Loads the nineteen pictures again from the workspace's theme.
    void ReloadTrackButtons();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void SetMutes(const editor::MuteStates& mutes);
    bool Playing() const;

    editor::Workspace& ws_;
    song::Host& host_;
    TrackHooks hooks_;
    std::array<QPushButton*, 16> trackButtons_{};
    std::array<QCheckBox*, 16> muteBoxes_{};
    QPushButton* solo_ = nullptr;
    QPushButton* zoomIn_ = nullptr;
    QPushButton* zoomOut_ = nullptr;
    QLineEdit* wait_ = nullptr;
    QLineEdit* name_ = nullptr;
};

}  // namespace tav::ui
