// SPDX-License-Identifier: GPL-3.0-or-later
// Accelerator keys, taken before any widget sees them, in the main window and its tool windows.
#include "ui/accelerator_filter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <utility>

#include "ui/accelerator_table.h"

namespace tav::ui {

unsigned AcceleratorModifiers(const QKeyEvent& event) {
    const Qt::KeyboardModifiers m = event.modifiers();
    unsigned bits = AccelNone;
    if (m & Qt::ShiftModifier) bits |= AccelShift;
    if (m & Qt::ControlModifier) bits |= AccelCtrl;
    if (m & Qt::AltModifier) bits |= AccelAlt;
    if (m & Qt::KeypadModifier) bits |= AccelKeypad;
    return bits;
}

int AcceleratorCommand(const QKeyEvent& event, bool xkbScanCodes) {
    const unsigned modifiers = AcceleratorModifiers(event);
    const int key = event.key();
    // The numeric pad has keys of its own in the table; they count as the layout reports them.
    const int position = (modifiers & AccelKeypad) ? 0 : ScanCodePosition(event.nativeScanCode(), xkbScanCodes);
    const int usKey = UsKeyAt(position);
    const bool plain = !(modifiers & (AccelCtrl | AccelAlt)) && !event.modifiers().testFlag(Qt::GroupSwitchModifier);
    // The track, mute and pointer keys stay where a US keyboard has them: on other layouts the
    // letter typed there may be a piano key's, and the digit row may type symbols.
    if (position != 0 && plain && (IsLetterOrDigitKey(usKey) || IsLetterOrDigitKey(key)))
        return IsLetterOrDigitKey(usKey) ? FindAccelerator(usKey, modifiers) : 0;
    if (const int command = FindAccelerator(key, modifiers)) return command;
    if (modifiers & AccelKeypad) return 0;
    int digit = 0;
    if (position != 0)
        digit = usKey;
    else if (modifiers & AccelShift)
        digit = UsKeyAt(UsPositionOf(key));
    return IsDigitKey(digit) && digit != key ? FindAccelerator(digit, modifiers) : 0;
}

AcceleratorFilter::AcceleratorFilter(QWidget& mainWindow, std::function<void(int)> sink, bool xkbScanCodes,
                                     QObject* parent)
    : QObject(parent), mainWindow_(&mainWindow), sink_(std::move(sink)), xkbScanCodes_(xkbScanCodes) {}

bool AcceleratorFilter::IsTarget(const QWidget* widget) const {
    if (!widget || !mainWindow_) return false;
    const QWidget* top = widget->window();
    if (top == mainWindow_) return true;
    // A modeless window the main window owns: the tool windows and the help window.
    return !top->isModal() && top->parentWidget() && top->parentWidget()->window() == mainWindow_;
}

bool AcceleratorFilter::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) return false;
    if (!watched->isWidgetType() || QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return false;
    if (!IsTarget(static_cast<QWidget*>(watched))) return false;
    const int command = AcceleratorCommand(*static_cast<QKeyEvent*>(event), xkbScanCodes_);
    if (command == 0) return false;
    // The override is claimed so no widget shortcut takes the key; the command runs on the press.
    event->accept();
    if (type == QEvent::KeyPress && sink_) sink_(command);
    return true;
}

}  // namespace tav::ui
