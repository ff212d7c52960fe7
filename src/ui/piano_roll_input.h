// SPDX-License-Identifier: GPL-3.0-or-later
// Qt glue that feeds the piano roll's mouse and key events to the mouse handlers and the playing keyboard.
#pragma once
#include <QObject>
#include <QPointer>

#include "editor/mouse_editing.h"
#include "editor/playing_keyboard.h"

class QKeyEvent;
class QMouseEvent;
class QWidget;

namespace tav::ui {

// Commands of the keys P and O: a left or a right press where the mouse pointer is.

// An event filter for the piano-roll view (mouse and keys) and the main window (keys).
// Left, right and middle presses (double clicks count as presses), moves and releases go to
// the MouseEditor; the back and forward side buttons select the next and the previous track
// on release; piano keys, Tab and Shift go to the PlayingKeyboard, auto-repeat releases are
// dropped; losing the activation or being blocked by a modal dialog releases every key.
// Other events pass on. UI thread.
class PianoRollInput : public QObject {
    Q_OBJECT
public:
    PianoRollInput(editor::Workspace& workspace, song::Host& host, QWidget& view, editor::PianoRollWindow& window,
                   QObject* parent = nullptr);

    // CommandPressAtPointer and CommandErasePressAtPointer: the press at the pointer, with
    // neither Shift nor Ctrl.
    void PressAtPointer(int command);

    // The window lost the activation or a modal dialog opened: Tab, the menu key and the
    // playing keyboard's keys are taken as released (their releases go elsewhere).
    void KeysLost();

    editor::MouseEditor& editor() { return editor_; }
    editor::PlayingKeyboard& keyboard() { return keyboard_; }
    bool tabHeld() const { return tabHeld_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    editor::PointerState StateOf(const QMouseEvent& event) const;
    bool OnMouse(QMouseEvent& event);
    bool OnKey(QKeyEvent& event, bool down);

    editor::Workspace& ws_;
    QPointer<QWidget> view_;
    editor::PianoRollWindow& window_;
    editor::MouseEditor editor_;
    editor::PlayingKeyboard keyboard_;
    Qt::MouseButtons pressed_;  // buttons whose press was handled and not yet released
    bool tabHeld_ = false;
    bool menuKeyHeld_ = false;
    bool xkbScanCodes_ = false;
};

}  // namespace tav::ui
