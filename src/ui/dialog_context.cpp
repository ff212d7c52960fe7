// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog context's lifetime: it takes the help window along.
#include "ui/dialog_context.h"

#include "ui/help_window.h"

namespace tav::ui {

DialogContext::DialogContext(editor::Workspace& ws, song::Host& h, EditorServices& s, QWidget* o)
    : workspace(ws), host(h), services(s), owner(o) {}

DialogContext::~DialogContext() {
    if (help) delete help.data();
}

}  // namespace tav::ui
