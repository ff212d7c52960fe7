// SPDX-License-Identifier: GPL-3.0-or-later
// A hand-drawn 5 x 7 pixel font for the labels, digits and button letters.
#pragma once
#include <string_view>

#include "canvas.h"

namespace tav::tools {

inline constexpr int kGlyphWidth = 5;
inline constexpr int kGlyphHeight = 7;

// Width in pixels of `text` at `scale`, with one scaled pixel between letters.
int TextWidth(std::string_view text, int scale = 1);

// Draws `text` with its top-left corner at (x, y); unknown characters draw nothing.
void DrawText(Canvas& c, int x, int y, std::string_view text, Rgb colour, int scale = 1);

// The same with a one-pixel shadow of `shadow` below and to the right.
void DrawTextShadowed(Canvas& c, int x, int y, std::string_view text, Rgb colour, Rgb shadow, int scale = 1);

}  // namespace tav::tools
