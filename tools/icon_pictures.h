// SPDX-License-Identifier: GPL-3.0-or-later
// The program icon (raster and vector) and the mouse cursor.
#pragma once
#include <string>

#include "canvas.h"

namespace tav::tools {

// The icon at `size` x `size` pixels with transparent corners.
Canvas IconPicture(int size);
// The same design as an SVG document (64 x 64 user units).
std::string IconSvg();

// Position of the cursor's active point in its picture.
inline constexpr int kCursorHotX = 1;
inline constexpr int kCursorHotY = 1;
// 32 x 32 arrow pointer: white with a black outline, transparent elsewhere.
Canvas CursorPicture();

}  // namespace tav::tools
