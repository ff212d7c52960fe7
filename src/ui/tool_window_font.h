// SPDX-License-Identifier: GPL-3.0-or-later
// The heavy display font of the tool windows' number boxes.
#pragma once
#include <QFont>

namespace tav::ui {

// "Arial Black" where it is installed, else Liberation Sans (or the default family) at black
// weight; `pixelHeight` px tall, antialiased.
QFont DisplayFont(int pixelHeight);

}  // namespace tav::ui
