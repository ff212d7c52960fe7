// SPDX-License-Identifier: GPL-3.0-or-later
// The "About Tavrelo" box: name, version, date and the icon that meows when clicked.
#pragma once
#include "ui/field_dialog.h"

namespace tav::ui {

class EditorServices;

// Controls of the about box (its OK is DialogButton::Ok).
enum class AboutControl : int {
    Icon = 1048,
};

// Closes only with OK; Escape and the close box are ignored. Each click on the icon plays the
// built-in "CAT" sound through the services.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    AboutDialog(QWidget* owner, EditorServices& services);

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    EditorServices& services_;
};

}  // namespace tav::ui
