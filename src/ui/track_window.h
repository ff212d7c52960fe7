// SPDX-License-Identifier: GPL-3.0-or-later
// The track window: the sixteen track buttons, mute boxes, solo, group mutes, zoom, "Tr" and "Wait".
#pragma once
#include <QString>
#include <array>

#include "editor/track_selection.h"
#include "song/tool_window_controls.h"
#include "ui/frameless_tool_window.h"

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

class EditorServices;

// Control numbers of the track window.
using song::TrackControl;
using enum song::TrackControl;

// The button of track t (1014..1021, 1023..1030) and its mute box, in track order.
int TrackButtonControl(int t);
int MuteBoxControl(int t);

// UI thread.
class TrackWindow : public FramelessToolWindow {
    Q_OBJECT
public:
    // Clears the song's sixteen mute flags (the boxes start unchecked) and shows the wait and
    // track "1".
    TrackWindow(editor::Workspace& workspace, song::Host& host, EditorServices& services, QWidget* owner);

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

    // Writes a text into the wait box or the track's name box; other controls have no text.
    void SetControlText(TrackControl control, const QString& text);
    QString ControlText(TrackControl control) const;
    // Loads the nineteen pictures again from the workspace's theme.
    void ReloadTrackButtons();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void SetMutes(const editor::MuteStates& mutes);
    bool Playing() const;

    editor::Workspace& ws_;
    song::Host& host_;
    std::array<QPushButton*, 16> trackButtons_{};
    std::array<QCheckBox*, 16> muteBoxes_{};
    QPushButton* solo_ = nullptr;
    QPushButton* zoomIn_ = nullptr;
    QPushButton* zoomOut_ = nullptr;
    QLineEdit* wait_ = nullptr;
    QLineEdit* name_ = nullptr;
};

}  // namespace tav::ui
