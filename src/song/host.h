// SPDX-License-Identifier: GPL-3.0-or-later
// The narrow interface through which the core reaches windows, and through it the sound port.
#pragma once
#include <string_view>

#include "song/sound_port.h"
#include "song/tool_window_controls.h"

namespace tav::song {

// Message-box buttons and icon, combined: e.g. MessageYesNo | MessageQuestion.
enum MessageStyle : int {
    MessageOk = 0x00,
    MessageOkCancel = 0x01,
    MessageYesNoCancel = 0x03,
    MessageYesNo = 0x04,
    MessageError = 0x10,
    MessageQuestion = 0x20,
    MessageWarning = 0x30,
    MessageInformation = 0x40,
    MessageDefaultButton2 = 0x100,
};

// The button that closed a message box.
enum MessageAnswer : int { AnswerOk = 1, AnswerCancel = 2, AnswerYes = 6, AnswerNo = 7 };

// Everything the core asks of the program around it. Every method has a harmless default, so
// tests override only what they record and headless tools only what they need.
// UI thread only, unless a method says otherwise.
class Host {
public:
    virtual ~Host() = default;

    // Shows text `text` with caption `caption` (numbers of the text table); returns the button.
    virtual MessageAnswer ShowMessage(int text, int caption, int style) { return AnswerOk; }

    // Where the edits' instrument changes, previews and seeks go; silent by default.
    virtual SoundPort& Sound() { return silent_; }

    // View: horizontal extent in steps, grid strips for a beat setting, scroll, redraw.
    virtual void SetHorizontalExtent(int steps) {}
    virtual void RebuildStrips(int beatsPerMeasure, int stepsPerBeat) {}
    virtual void SetScrollX(int x) {}
    virtual void RedrawView() {}

    // A control of a tool window gets a text; each window takes its own controls only.
    void SetControlText(PlayerControl control, std::string_view text) {
        WriteControl(ToolWindow::Player, control, text);
    }
    void SetControlText(TrackControl control, std::string_view text) {
        WriteControl(ToolWindow::Track, control, text);
    }
    void SetControlText(ToolbarControl control, std::string_view text) {
        WriteControl(ToolWindow::EditBar, control, text);
    }

    // Menu items by command number.
    virtual void CheckMenuItem(int command, bool checked) {}
    virtual void EnableMenuItem(int command, bool enabled) {}

    // The main window's title.
    virtual void SetWindowTitle(std::string_view title) {}

    // A menu item's label by command number (the recent-file items).
    virtual void SetMenuItemText(int command, std::string_view text) {}
    // The edit toolbar's indicators "Current", "Grid" and "Drag" from the three preferences.
    virtual void ShowIndicators(int alwaysCurrent, int gridMode, int dragMode) {}

    // Like ShowMessage, with the "%s" of text `text` replaced by `argument` (the unsaved-changes
    // question names the song's path).
    virtual MessageAnswer ShowMessageWith(int text, std::string_view argument, int caption, int style) {
        return ShowMessage(text, caption, style);
    }

protected:
    // What SetControlText writes: `control` is a number of `window`'s own enum.
    virtual void WriteControl(ToolWindow window, int control, std::string_view text) {}

private:
    SilentSound silent_;
};

}  // namespace tav::song
