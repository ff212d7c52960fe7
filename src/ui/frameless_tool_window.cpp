// SPDX-License-Identifier: GPL-3.0-or-later
// Frameless tool windows: ownership, placement, dragging by the background and button pictures.
#include "ui/frameless_tool_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>

#include "ui/editor_services.h"
#include "ui/screen_placement.h"
#include "ui/themes.h"

namespace tav::ui {

FramelessToolWindow::FramelessToolWindow(EditorServices& services, QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint), services_(services) {
    setAttribute(Qt::WA_DeleteOnClose, false);
}

// A window with no caption that lies on no screen (a monitor since removed, a broken settings
// file) could never be dragged back, so such a position is pulled onto the primary screen.
void FramelessToolWindow::PlaceAt(int left, int top) { move(PlaceOnSomeScreen(left, top, size())); }

bool FramelessToolWindow::PlatformPlacesWindows() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void FramelessToolWindow::FocusMain() const { services_.FocusMain(); }

void FramelessToolWindow::SetButtonPicture(QAbstractButton* button, const char* picture, int width,
                                           int height, const QString& text, const QString& themePath) {
    button->setIcon(QIcon());
    LoadButtonBitmap(button, width, height, QString::fromLatin1(picture), themePath);
    button->setText(button->icon().isNull() ? text : QString());
    button->setToolTip(text);
}

// The tool windows have no use for the keyboard: a window manager that activates one on a click
// (a button's or the background's) gets the main window activated in its place once the click
// is handled. A modal dialog, opened from here or elsewhere, keeps the keyboard.
bool FramelessToolWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && !QApplication::activeModalWidget())
        QTimer::singleShot(0, this, [this] {
            if (isActiveWindow() && !QApplication::activeModalWidget()) FocusMain();
        });
    return QWidget::event(event);
}

// Presses on the controls never reach here, so any press here is on the background.
void FramelessToolWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    dragging_ = true;
    systemMove_ = false;
    dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
    event->accept();
}

// The window system moves the window where it can; elsewhere (no window manager, offscreen)
// the window follows the pointer itself.
void FramelessToolWindow::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_ || !(event->buttons() & Qt::LeftButton)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    if (!systemMove_ && windowHandle() && windowHandle()->startSystemMove()) {
        systemMove_ = true;
        dragging_ = false;
    } else if (!systemMove_) {
        move(event->globalPosition().toPoint() - dragOffset_);
    }
    event->accept();
}

void FramelessToolWindow::mouseReleaseEvent(QMouseEvent* event) {
    dragging_ = false;
    systemMove_ = false;
    QWidget::mouseReleaseEvent(event);
}

}  // namespace tav::ui
