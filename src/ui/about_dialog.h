// SPDX-License-Identifier: GPL-3.0-or-later
// The "About Tavrelo" box: name, version, date and the icon that meows when clicked.
#pragma once
#include <functional>

#include "ui/field_dialog.h"

namespace tav::ui {

// Closes only with OK; Escape and the close box are ignored. Each click on the icon (1048)
// calls meow.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    AboutDialog(QWidget* owner, std::function<void()> meow);

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::function<void()> meow_;
};

}  // namespace tav::ui
