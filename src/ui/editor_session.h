// SPDX-License-Identifier: GPL-3.0-or-later
// The editor as a whole: settings, sound, main window and tool windows brought up in order, and
// torn down in the reverse order.
#pragma once
#include <QString>
#include <QTimer>
#include <memory>
#include <string>

#include "editor/engine_port.h"
#include "editor/workspace.h"
#include "sound/instrument_source.h"
#include "sound/sound_engine.h"
#include "ui/main_window_owner.h"

namespace tav::sound {
class AudioOutput;
class BuiltinInstruments;
class SoundEngine;
}  // namespace tav::sound

namespace tav::ui {

class AcceleratorFilter;
class CrashHandler;
class MainWindow;
class RecoveryKeeper;

struct EditorOptions {
    // The program's path; the settings file lies beside it (or in the config folder).
    std::string executablePath;
    // Overrides the settings file (tests); empty: derived from executablePath.
    std::string settingsPath;
    // Opens an audio output (the silent null output when TAVRELO_AUDIO=null or no device).
    bool sound = true;
    // Where recovery copies are kept; empty: the config folder's.
    std::string recoveryFolder;
    // Installs the fatal-signal handler that writes an emergency copy.
    bool crashHandler = true;
    // Offers the newest copy left by a run that ended without removing it (when no song is given).
    bool offerRecovery = true;
};

// One editor run; the owner of its main window. Create after the QApplication, then Start.
// UI thread.
class EditorSession : public MainWindowOwner {
public:
    explicit EditorSession(EditorOptions options);
    ~EditorSession() override;
    EditorSession(const EditorSession&) = delete;
    EditorSession& operator=(const EditorSession&) = delete;

    // Start-up: settings, pictures, sound, window, tool windows, the empty song, the
    // preferences, the window shown, then the song named by `songArgument` (may be empty).
    void Start(const QString& songArgument);

    editor::Workspace& workspace() { return ws_; }
    MainWindow& window() { return *window_; }
    sound::SoundEngine* engine() { return &engine_; }
    editor::EnginePort& port() { return port_; }
    // Interval of the view-follow timer while the song plays, in ms.
    static constexpr int FollowIntervalMs = 8;
    // While stopped the same timer only frees the sound buffers the audio thread returned.
    static constexpr int IdleIntervalMs = 250;

    // The main window's owner: the Qt song dialog, the unsaved-changes prompt, the follow
    // timer's pace, the recovery copy's end, and the program's end with the window.
    std::string ChooseSongFile(editor::SongDialog kind, int titleText, const std::string& proposed) override;
    bool MayClose() override;
    void PlayingChanged(bool playing) override;
    void DocumentSafe() override;
    void Closed() override;

private:
    void Follow();

    EditorOptions options_;
    // The engine plays the workspace's song: made first, then handed to the workspace.
    sound::BuiltinInstruments instruments_;
    std::unique_ptr<song::Song> song_;
    sound::SoundEngine engine_;
    editor::SoundEnginePort port_;
    editor::Workspace ws_;
    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<AcceleratorFilter> accelerators_;
    std::unique_ptr<RecoveryKeeper> recovery_;
    std::unique_ptr<CrashHandler> crash_;
    // Last, so it goes first: no audio thread runs once the rest is torn down.
    std::unique_ptr<sound::AudioOutput> output_;
    QTimer followTimer_;
};

}  // namespace tav::ui
