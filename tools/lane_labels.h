// SPDX-License-Identifier: GPL-3.0-or-later
// The labels of the pan, volume and select lanes, plain and lit.
#pragma once
#include "canvas.h"

namespace tav::tools {

// 64 x 72 with its top-left corner at (x, y).
void DrawPanLabel(Canvas& c, int x, int y, bool lit);
void DrawVolumeLabel(Canvas& c, int x, int y, bool lit);
// 64 x 16: "Select", or "Current" when the lane always follows the current track.
void DrawSelectLabel(Canvas& c, int x, int y, bool current);

}  // namespace tav::tools
