// SPDX-License-Identifier: GPL-3.0-or-later
// The "Help" window: the user guide in a modeless, resizable window that is hidden, not closed.
#pragma once
#include <QDialog>

#include "ui/field_dialog.h"

class QTextBrowser;

namespace tav::ui {

// Controls of the help window (its Close is DialogButton::Cancel).
enum class HelpControl : int {
    Text = 1004,
};

inline constexpr int HelpMinimumWidth = 648;
inline constexpr int HelpMinimumHeight = 329;

// The help document compiled into the program (Markdown).
QString HelpDocument();

// Created once; "CLOSE" and Escape hide it, so the next opening shows the same place.
class HelpWindow : public QDialog {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* owner);

    QTextBrowser* Text() const { return text_; }
    // Shows the window without taking the focus from the main window.
    void ShowInactive();

    void reject() override;

private:
    QTextBrowser* text_ = nullptr;
};

}  // namespace tav::ui
