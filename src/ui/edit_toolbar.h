// SPDX-License-Identifier: GPL-3.0-or-later
// The edit toolbar window: measure selection, duplicate, clear, insert and remove buttons, the
// status line, the hint line and the three indicators.
#pragma once
#include <QString>
#include <map>

#include "editor/toolbar_actions.h"
#include "ui/frameless_tool_window.h"

class QLabel;

namespace tav::song {
class Host;
}

namespace tav::editor {
struct Workspace;
}  // namespace tav::editor

namespace tav::ui {

class EditorServices;

// UI thread. The window is shown and hidden, never destroyed before its owner.
class EditToolbar : public FramelessToolWindow {
    Q_OBJECT
public:
    // Hiding itself (its small button or a close) clears workspace.toolbarVisible.
    EditToolbar(editor::Workspace& workspace, song::Host& host, EditorServices& services, QWidget* owner);

    // A button's click: skipped while the song plays; otherwise its action runs. Then the
    // indicators are refreshed and the main window gets the focus, except after the hide
    // button, which only hides the window. False for a control that is no button.
    bool Command(int control);

    // Writes a text into the status line, the hint line or an indicator.
    void SetControlText(editor::ToolbarControl control, const QString& text);
    QString ControlText(editor::ToolbarControl control) const;
    // The indicators "Current", "Grid" and "Drag" from the given flags, or from the preferences.
    void ShowIndicators(int alwaysCurrent, int gridMode, int dragMode);
    void ShowIndicators();

    const editor::ToolbarActions& actions() const { return actions_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void HideToolbar();

    editor::Workspace& ws_;
    editor::ToolbarActions actions_;
    std::map<int, QLabel*> labels_;
};

}  // namespace tav::ui
