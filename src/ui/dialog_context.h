// SPDX-License-Identifier: GPL-3.0-or-later
// What every dialog of the editor is made with: the workspace, the host, the editor's services
// and the owner window.
#pragma once
#include <QPointer>

class QWidget;

namespace tav::song {
class Host;
}

namespace tav::editor {
struct Workspace;
}  // namespace tav::editor

namespace tav::ui {

class EditorServices;
class HelpWindow;

// The main window holds one for the run. What the dialogs keep between openings lives in the
// workspace. UI thread only.
struct DialogContext {
    DialogContext(editor::Workspace& workspace, song::Host& host, EditorServices& services, QWidget* owner);
    ~DialogContext();
    DialogContext(const DialogContext&) = delete;
    DialogContext& operator=(const DialogContext&) = delete;

    editor::Workspace& workspace;
    song::Host& host;
    EditorServices& services;
    QWidget* owner;
    // The help window once it has been opened; it lives until the owner goes.
    QPointer<HelpWindow> help;
};

}  // namespace tav::ui
