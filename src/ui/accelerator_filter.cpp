// SPDX-License-Identifier: GPL-3.0-or-later
// Accelerator keys, taken before any widget sees them, in the main window and its tool windows.
#include "ui/accelerator_filter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <utility>

#include "ui/accelerator_table.h"

namespace tav::ui {

AcceleratorFilter::AcceleratorFilter(QWidget& mainWindow, std::function<void(int)> sink, QObject* parent)
    : QObject(parent), mainWindow_(&mainWindow), sink_(std::move(sink)) {}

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
    const int command = FindAccelerator(*static_cast<QKeyEvent*>(event));
    if (command == 0) return false;
    // The override is claimed so no widget shortcut takes the key; the command runs on the press.
    event->accept();
    if (type == QEvent::KeyPress && sink_) sink_(command);
    return true;
}

}  // namespace tav::ui
