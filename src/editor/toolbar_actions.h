// SPDX-License-Identifier: GPL-3.0-or-later
// What the edit toolbar's buttons do to the selection and the song, with their status texts.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

#include "song/tool_window_controls.h"

namespace tav::song {
class Host;
}

namespace tav::editor {

struct Workspace;

// Control numbers of the edit toolbar.
using song::ToolbarControl;
using enum song::ToolbarControl;

// The N of a "+N" button (1, 2, 3, 4, 8 or 16) and whether it selects all tracks; N is 0 for
// any other control.
struct MeasureButton {
    int measures = 0;
    bool allTracks = false;
};
MeasureButton MeasureButtonFor(int control);

// The current-track group's button at place i (0..5: "+1" "+2" "+3" "+4" "+8" "+16").
constexpr int CurrentPlusButton(int i) { return i == 0 ? ToolbarCurrentPlus1 : ToolbarCurrentPlus2 + (i - 1); }

// The toolbar button a forwarded command presses (numeric pad, Delete, Insert, Backspace), or 0.
int ToolbarButtonForCommand(int command);

// Replaces each "%c" and "%d" of `format`, in order, by the next argument; a format with more
// fields than arguments keeps the extra fields empty. The result is at most `limit` bytes.
std::string FillText(std::string_view format, std::initializer_list<std::string_view> args,
                     std::size_t limit = 255);

// The toolbar's actions on the workspace. They do not check for playback: the toolbar skips
// them while the song plays. Status texts go to control 1074 through the host. UI thread.
class ToolbarActions {
public:
    ToolbarActions(Workspace& workspace, song::Host& host) : ws_(workspace), host_(host) {}

    // Runs the action of button `control`; false for a control that has none (1073 included).
    bool Press(int control);

    // "+N": selects N measures from the measure at the view's left edge.
    void SelectMeasures(int n, bool allTracks);
    // "xN": duplicates the selection N times (1..4) to the view's left edge.
    void Duplicate(int n);
    void Clear();
    void Insert();
    void Remove();
    // A right click on the toolbar: drops the selection and empties the status line.
    void DropSelection();
    // The indicators from the three preferences, through host.ShowIndicators.
    void ShowIndicators();

private:
    int LeftMeasure() const;
    // Shows the status text followed by `suffix` in 1074; the status text itself stays.
    void ShowWithSuffix(std::string_view suffix);
    bool RequireSelection();

    Workspace& ws_;
    song::Host& host_;
    // The N of the last "+N" button, for the duplicate message.
    int lastExtension_ = 0;
};

}  // namespace tav::editor
