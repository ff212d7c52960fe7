// SPDX-License-Identifier: GPL-3.0-or-later
// Mouse and key events of the piano roll turned into the mouse handlers and the playing keyboard.
#include "ui/piano_roll_input.h"

#include "editor/command.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <utility>

#include "editor/workspace.h"
#include "song/song.h"
#include "ui/physical_key.h"

namespace tav::ui {
namespace {

bool IsTab(int qtKey) { return qtKey == Qt::Key_Tab || qtKey == Qt::Key_Backtab; }

// The track d places on from t, wrapping over the sixteen.
int TrackAfter(int t, int d) { return ((t + d) % song::TrackCount + song::TrackCount) % song::TrackCount; }

}  // namespace

PianoRollInput::PianoRollInput(editor::Workspace& workspace, song::Host& host, QWidget& view,
                               editor::PianoRollWindow& window, QObject* parent)
    : QObject(parent),
      ws_(workspace),
      view_(&view),
      window_(window),
      editor_(workspace, host, window),
      keyboard_(workspace, host),
      xkbScanCodes_(NativeScanCodesAreXkb()) {}

editor::PointerState PianoRollInput::StateOf(const QMouseEvent& event) const {
    editor::PointerState p;
    const QPoint at = event.position().toPoint();
    p.x = at.x();
    p.y = at.y();
    const Qt::KeyboardModifiers mods = event.modifiers();
    p.shift = mods.testFlag(Qt::ShiftModifier);
    p.ctrl = mods.testFlag(Qt::ControlModifier);
    p.leftDown = event.buttons().testFlag(Qt::LeftButton);
    p.rightDown = event.buttons().testFlag(Qt::RightButton);
    p.tabDown = tabHeld_;
    p.snapKeys = mods.testFlag(Qt::AltModifier) ? edit::SnapKeysAlt
                 : menuKeyHeld_                 ? edit::SnapKeysApps
                                                : edit::SnapKeysNone;
    return p;
}

void PianoRollInput::PressAtPointer(int command) {
    if (!view_) return;
    const QPoint at = view_->mapFromGlobal(QCursor::pos());
    editor::PointerState p;
    p.x = at.x();
    p.y = at.y();
    p.tabDown = tabHeld_;
    p.snapKeys = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier) ? edit::SnapKeysAlt
                 : menuKeyHeld_                                                       ? edit::SnapKeysApps
                                                                                      : edit::SnapKeysNone;
    if (command == editor::CommandPressAtPointer)
        editor_.OnLeftPress(p);
    else if (command == editor::CommandErasePressAtPointer)
        editor_.OnRightPress(p);
}

bool PianoRollInput::OnMouse(QMouseEvent& event) {
    const editor::PointerState p = StateOf(event);
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // A double click is two presses, as the piano roll has no double-click gesture; a
        // double click that follows its own press event is not a further press.
        if (event.type() == QEvent::MouseButtonDblClick && (pressed_ & event.button())) break;
        pressed_ |= event.button();
        switch (event.button()) {
        case Qt::LeftButton: editor_.OnLeftPress(p); break;
        case Qt::RightButton: editor_.OnRightPress(p); break;
        case Qt::MiddleButton: editor_.OnMiddlePress(p); break;
        default: break;
        }
        break;
    case QEvent::MouseButtonRelease:
        pressed_ &= ~event.button();
        switch (event.button()) {
        case Qt::LeftButton: editor_.OnLeftRelease(p); break;
        case Qt::RightButton: editor_.OnRightRelease(p); break;
        case Qt::BackButton:
        case Qt::ForwardButton:
            window_.SelectTrack(TrackAfter(ws_.song->currentTrack, event.button() == Qt::BackButton ? 1 : -1));
            break;
        default: break;
        }
        break;
    case QEvent::MouseMove:
        editor_.OnMouseMove(p);
        break;
    default:
        return false;
    }
    event.accept();
    return true;
}

bool PianoRollInput::OnKey(QKeyEvent& event, bool down) {
    const int qtKey = event.key();
    const bool repeat = event.isAutoRepeat();
    if (IsTab(qtKey) && !repeat) tabHeld_ = down;
    if (qtKey == Qt::Key_Menu && !repeat) menuKeyHeld_ = down;
    // Alt with a key is a menu key, never a note.
    if (down && event.modifiers().testFlag(Qt::AltModifier)) return false;
    const int physical = PhysicalKeyCode(event.nativeScanCode(), qtKey, xkbScanCodes_);
    bool ours = false;
    if (down)
        ours = keyboard_.KeyDown(physical, repeat);
    else if (repeat)
        // Auto-repeat sends a release before each repeated press; the key is still down.
        ours = physical == editor::PhysicalTab || editor::PlayKeyTable()[static_cast<std::size_t>(physical)] != editor::NoPlayKey ||
               physical == editor::PhysicalLeftShift || physical == editor::PhysicalRightShift;
    else
        ours = keyboard_.KeyUp(physical);
    if (ours) event.accept();
    return ours;
}

void PianoRollInput::KeysLost() {
    tabHeld_ = false;
    menuKeyHeld_ = false;
    keyboard_.ReleaseAll();
}

bool PianoRollInput::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
        if (watched != view_) return false;
        return OnMouse(*static_cast<QMouseEvent*>(event));
    case QEvent::KeyPress:
        return OnKey(*static_cast<QKeyEvent*>(event), true);
    case QEvent::KeyRelease:
        return OnKey(*static_cast<QKeyEvent*>(event), false);
    case QEvent::WindowDeactivate:
    case QEvent::WindowBlocked:
        // A key released in another window, or while a modal dialog holds the keyboard, is
        // never reported here: every key is taken as up again rather than left stuck down.
        KeysLost();
        return false;
    default:
        return false;
    }
}

}  // namespace tav::ui
