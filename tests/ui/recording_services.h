// SPDX-License-Identifier: GPL-3.0-or-later
// Editor services for tests: each service runs the test's handler when it set one, else does
// nothing (or answers with an empty text, the built-in waveform bank).
#pragma once
#include <functional>
#include <string_view>

#include "ui/editor_services.h"
#include "ui/instruments_dialog.h"

namespace tav::test {

// Turns each call of the editor's services into a call of a public std::function that a test may
// assign, so a test can watch or script one service and ignore the others. Each override hands its
// arguments on unchanged. Calls without a result go through Run, while those with one test their
// handler in place, since they need a value to fall back on. The handler is looked up at each
// call, so a test may set, swap or clear it at any time between calls.
class RecordingServices : public ui::EditorServices {
public:
    std::function<void(bool enabled)> enableToolWindows;
    std::function<void(bool enabled)> enablePlayer;
    std::function<QString()> playerMeasureText;
    std::function<void()> applyTheme;
    std::function<void(std::string_view name)> playSystemSound;
    std::function<void()> stopAllNotes;
    std::function<QString(const ui::FileRequest& request)> chooseFile;
    std::function<bool(const QString& folder)> openFolder;  // none: the folder opens
    std::function<QByteArray()> waveBankBytes;
    std::function<void(int command)> runCommand;
    std::function<void()> focusMain;
    std::function<void(bool playing)> playingChanged;
    std::function<void(int code)> scrollHorizontal;
    std::function<void()> playTimer;
    std::function<void()> openInstruments;
    std::function<void()> openSongProperties;

    void EnableToolWindows(bool enabled) override { Run(enableToolWindows, enabled); }
    void EnablePlayer(bool enabled) override { Run(enablePlayer, enabled); }
    QString PlayerMeasureText() const override { return playerMeasureText ? playerMeasureText() : QString(); }
    void ApplyTheme() override { Run(applyTheme); }
    void PlaySystemSound(std::string_view name) override { Run(playSystemSound, name); }
    void StopAllNotes() override { Run(stopAllNotes); }
    QString ChooseFile(const ui::FileRequest& request) override { return chooseFile ? chooseFile(request) : QString(); }
    // Without a handler the left side is already true and nothing is called; with one, its own
    // result decides.
    bool OpenFolder(const QString& folder) override { return !openFolder || openFolder(folder); }
    QByteArray WaveBankBytes() const override { return waveBankBytes ? waveBankBytes() : ui::BuiltinWaveBank(); }
    void RunCommand(int command) override { Run(runCommand, command); }
    void FocusMain() override { Run(focusMain); }
    void PlayingChanged(bool playing) override { Run(playingChanged, playing); }
    void ScrollHorizontal(int code) override { Run(scrollHorizontal, code); }
    void PlayTimer() override { Run(playTimer); }
    void OpenInstruments() override { Run(openInstruments); }
    void OpenSongProperties() override { Run(openSongProperties); }

private:
    template <typename F, typename... Args>
    static void Run(const F& handler, Args&&... args) {
        // Calling an empty std::function throws std::bad_function_call, so an unset handler has to
        // be skipped here.
        if (handler) handler(std::forward<Args>(args)...);
    }
};

}  // namespace tav::test
