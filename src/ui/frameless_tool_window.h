// SPDX-License-Identifier: GPL-3.0-or-later
// The base of the captionless tool windows: a frameless Qt::Tool window dragged by its background.
#pragma once
#include <QPoint>
#include <QWidget>

class QAbstractButton;

namespace tav::ui {

class EditorServices;

// A tool window owned by `owner` (it stays above it and closes with it), with no frame or
// caption; pressing the left button on its background and moving the mouse moves it.
// UI thread.
class FramelessToolWindow : public QWidget {
    Q_OBJECT
public:
    FramelessToolWindow(EditorServices& services, QWidget* owner);

    // Places the window's top-left corner at (left, top) in screen coordinates, size unchanged.
    // A position that would leave the whole window off every screen is moved onto the nearest
    // edge of the primary screen's free area instead.
    void PlaceAt(int left, int top);

    // False where a program can neither place its windows nor learn where they are (Wayland):
    // there the compositor places them and moves them on the user's drag, and pos() says nothing.
    static bool PlatformPlacesWindows();

protected:
    // After each command the keyboard goes back to the main window.
    void FocusMain() const;
    // Sets the picture of a button (width x height px) from the theme; the button keeps `text`
    // only while no picture could be read.
    static void SetButtonPicture(QAbstractButton* button, const char* picture, int width, int height,
                                 const QString& text, const QString& themePath);

    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    EditorServices& services_;

private:
    bool dragging_ = false;
    bool systemMove_ = false;
    QPoint dragOffset_;  // pointer minus the window's corner, at the press
};

}  // namespace tav::ui
