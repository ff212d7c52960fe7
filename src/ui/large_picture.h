// SPDX-License-Identifier: GPL-3.0-or-later
// A picture of many rows whose pixels lie in memory mapped in large pages where the system can.
#pragma once
#include <QImage>

namespace tav::ui {

// An RGB32 picture of w x h px, its pixels not filled; null when it cannot be made. A column
// a few pixels wide touches a page of memory per row: in large pages a full-height column of a
// big picture costs a few address lookups instead of one per row. UI thread.
QImage LargePicture(int w, int h);

}  // namespace tav::ui
