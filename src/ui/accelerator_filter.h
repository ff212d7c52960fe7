// SPDX-License-Identifier: GPL-3.0-or-later
// The application event filter that turns accelerator keys into commands.
#pragma once
#include <QObject>
#include <QPointer>

#include "ui/command_runner.h"
#include "ui/physical_key.h"

class QKeyEvent;
class QWidget;

namespace tav::ui {

// The AcceleratorModifier bits of a key event.
unsigned AcceleratorModifiers(const QKeyEvent& event);

// The command of a key press, or 0 when the table has none. With xkbScanCodes, a key of the
// letter rows or the digit row pressed without Ctrl or Alt counts as the key at its place on a
// US keyboard, whatever the layout types there, and no other key stands for a letter or a digit;
// with Ctrl or Alt the layout's letter counts, and a digit-row key that types no digit counts
// as its digit. Without scan codes the layout's key counts, and Shift with a symbol of the US
// digit row as that digit.
int AcceleratorCommand(const QKeyEvent& event, bool xkbScanCodes);

// Acts while the focus is in the main window or one of the modeless windows it owns (the tool
// windows, the help window), never in a modal dialog or an open menu. Install on the QApplication. UI thread.
class AcceleratorFilter : public QObject {
    Q_OBJECT
public:
    // commands runs the command number of every accelerator key pressed; xkbScanCodes as for
    // AcceleratorCommand.
    AcceleratorFilter(QWidget& mainWindow, CommandRunner& commands, bool xkbScanCodes = NativeScanCodesAreXkb(),
                      QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsTarget(const QWidget* widget) const;

    QPointer<QWidget> mainWindow_;
    CommandRunner& commands_;
    bool xkbScanCodes_;
};

}  // namespace tav::ui
