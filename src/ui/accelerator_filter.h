// SPDX-License-Identifier: GPL-3.0-or-later
// The application event filter that turns accelerator keys into commands.
#pragma once
#include <QObject>
#include <QPointer>
#include <functional>

class QKeyEvent;
class QWidget;

namespace tav::ui {

// The command of a key event by the accelerator table, or 0.
int KeyCommand(const QKeyEvent& event);

// Acts while the focus is in the main window or one of the modeless windows it owns (the tool
// windows, the help window), never in a modal dialog or an open menu. Install on the QApplication. UI thread.
class AcceleratorFilter : public QObject {
    Q_OBJECT
public:
    // sink receives the command number of every accelerator key pressed.
    AcceleratorFilter(QWidget& mainWindow, std::function<void(int)> sink, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsTarget(const QWidget* widget) const;

    QPointer<QWidget> mainWindow_;
    std::function<void(int)> sink_;
};

}  // namespace tav::ui
