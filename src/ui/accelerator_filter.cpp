// SPDX-License-Identifier: GPL-3.0-or-later
// Accelerator keys, taken before any widget sees them, in the main window and its tool windows.
#include "ui/accelerator_filter.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>
#include <utility>

#include "editor/accelerator_table.h"
#include "ui/physical_key.h"

namespace tav::ui {
namespace {

// The table's key names carry the toolkit's key codes.
static_assert(editor::KeySpace == Qt::Key_Space && editor::KeyExclam == Qt::Key_Exclam &&
              editor::Key0 == Qt::Key_0 && editor::Key9 == Qt::Key_9 && editor::KeyAtSign == Qt::Key_At &&
              editor::KeyA == Qt::Key_A && editor::KeyZ == Qt::Key_Z &&
              editor::KeyAsciiCircum == Qt::Key_AsciiCircum && editor::KeyEscape == Qt::Key_Escape &&
              editor::KeyBackspace == Qt::Key_Backspace && editor::KeyInsert == Qt::Key_Insert &&
              editor::KeyDelete == Qt::Key_Delete && editor::KeyHome == Qt::Key_Home &&
              editor::KeyLeft == Qt::Key_Left && editor::KeyRight == Qt::Key_Right &&
              editor::KeyF1 == Qt::Key_F1 && editor::KeyF12 == Qt::Key_F12 &&
              editor::KeySlash == Qt::Key_Slash && editor::KeyPercent == Qt::Key_Percent &&
              editor::KeyParenRight == Qt::Key_ParenRight && editor::KeyNumberSign == Qt::Key_NumberSign);

// A widget the user types text into.
bool IsTextBox(const QObject* widget) {
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget);
}

}  // namespace

unsigned AcceleratorModifiers(const QKeyEvent& event) {
    const Qt::KeyboardModifiers m = event.modifiers();
    unsigned bits = editor::AccelNone;
    if (m & Qt::ShiftModifier) bits |= editor::AccelShift;
    if (m & Qt::ControlModifier) bits |= editor::AccelCtrl;
    if (m & Qt::AltModifier) bits |= editor::AccelAlt;
    if (m & Qt::KeypadModifier) bits |= editor::AccelKeypad;
    return bits;
}

int AcceleratorCommand(const QKeyEvent& event, bool xkbScanCodes) {
    const unsigned modifiers = AcceleratorModifiers(event);
    const int key = event.key();
    // The numeric pad has keys of its own in the table; they count as the layout reports them.
    const int position = (modifiers & editor::AccelKeypad) ? 0 : ScanCodePosition(event.nativeScanCode(), xkbScanCodes);
    const int usKey = UsKeyAt(position);
    const bool plain = !(modifiers & (editor::AccelCtrl | editor::AccelAlt)) && !event.modifiers().testFlag(Qt::GroupSwitchModifier);
    // The track, mute and pointer keys stay where a US keyboard has them: on other layouts the
    // letter typed there may be a piano key's, and the digit row may type symbols.
    if (position != 0 && plain && (IsLetterOrDigitKey(usKey) || IsLetterOrDigitKey(key)))
        return IsLetterOrDigitKey(usKey) ? editor::FindAccelerator(usKey, modifiers) : 0;
    if (const int command = editor::FindAccelerator(key, modifiers)) return command;
    if (modifiers & editor::AccelKeypad) return 0;
    int digit = 0;
    if (position != 0)
        digit = usKey;
    else if (modifiers & editor::AccelShift)
        digit = UsKeyAt(UsPositionOf(key));
    return IsDigitKey(digit) && digit != key ? editor::FindAccelerator(digit, modifiers) : 0;
}

AcceleratorFilter::AcceleratorFilter(QWidget& mainWindow, CommandRunner& commands, bool xkbScanCodes,
                                     QObject* parent)
    : QObject(parent), mainWindow_(&mainWindow), commands_(commands), xkbScanCodes_(xkbScanCodes) {}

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
    // Space and the clipboard keys type and copy in a text box.
    if (editor::TextBoxKeepsKey(command) && IsTextBox(watched)) return false;
    // The override is claimed so no widget shortcut takes the key; the command runs on the press.
    event->accept();
    const bool repeat = static_cast<QKeyEvent*>(event)->isAutoRepeat();
    if (type == QEvent::KeyPress && (!repeat || editor::ActsOnKeyRepeat(command))) commands_.RunCommand(command);
    return true;
}

}  // namespace tav::ui
