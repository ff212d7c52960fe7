// SPDX-License-Identifier: GPL-3.0-or-later
// The application event filter that turns accelerator keys into commands.
#pragma once
#include <QObject>

namespace tav::ui {

class MainWindow;

// Acts while the focus is in the main window or one of its tool windows, never in a modal
// dialog. Install on the QApplication. UI thread.
class AcceleratorFilter : public QObject {
    Q_OBJECT
public:
    explicit AcceleratorFilter(MainWindow& window, QObject* parent = nullptr)
        : QObject(parent), window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MainWindow& window_;
};

}  // namespace tav::ui
