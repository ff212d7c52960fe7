// SPDX-License-Identifier: GPL-3.0-or-later
// Where a window whose stored position lies on no screen is put instead.
#pragma once
#include <QPoint>
#include <QSize>

namespace tav::ui {

// The stored top-left corner when any part of a window of `size` there is on some screen;
// otherwise the nearest place inside the primary screen's free area (a monitor since removed,
// a broken settings file). Far-off numbers cannot overflow. UI thread.
QPoint PlaceOnSomeScreen(int left, int top, QSize size);

}  // namespace tav::ui
