// SPDX-License-Identifier: GPL-3.0-or-later
// Where restored windows are put so they can be reached and seen on the screens there are.
#pragma once
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QScreen;

namespace tav::ui {

// The stored top-left corner when any part of a window of `size` there is on some screen;
// otherwise the nearest place inside the primary screen's free area (a monitor since removed,
// a broken settings file). Far-off numbers cannot overflow. UI thread.
QPoint PlaceOnSomeScreen(int left, int top, QSize size);

// A window's inner rectangle fitted into `area` (a screen's free area): first the inner size is
// made small enough that the window with its `frame` fits the area, though never below
// `minimum`; then the outer top-left `corner` is moved so the whole framed window lies in the
// area (its top-left edge wins when the window is still larger). Returns the outer top-left and
// the inner size. Any numbers, however absurd, give a rectangle in or at the area.
QRect FitIntoArea(QPoint corner, QSize size, QSize minimum, QMargins frame, QRect area);

// The screen a window stored at `corner` with `size` lands on: the one that holds the corner,
// else the one its rectangle overlaps most, else the primary screen. Null without screens.
QScreen* ScreenForWindow(QPoint corner, QSize size);

// The frame a window manager will likely put around a top-level window on this platform,
// before the real one is known: none on the offscreen and minimal platforms.
QMargins LikelyWindowFrame();

// The largest picture the piano roll needs: twice the desktop that all screens form together
// in each direction (a window may be larger than its screen, or reach past it), whatever the
// window's size. UI thread.
QSize ViewBufferLimit();

}  // namespace tav::ui
