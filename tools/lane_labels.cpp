// SPDX-License-Identifier: GPL-3.0-or-later
// The labels of the pan, volume and select lanes, plain and lit.
#include "lane_labels.h"

#include "pixel_font.h"
#include "track_palette.h"

namespace tav::tools {
namespace {

constexpr ViewColours kColours;

// Panel of w x h with a one-pixel frame, lighter at the top edge.
void Panel(Canvas& c, int x, int y, int w, int h, bool lit) {
    const Rgb bg = lit ? kColours.labelLit : kColours.label;
    c.Gradient(x, y, x + w, y + h, Shade(bg, 1.12), bg);
    c.Fill(x, y, x + w, y + 1, lit ? Shade(bg, 1.35) : kColours.labelEdge);
    c.Fill(x, y + h - 1, x + w, y + h, Shade(bg, 0.6));
    c.Fill(x + w - 1, y, x + w, y + h, Shade(bg, 0.6));
}

// A tick at the right edge of the label, pointing at a lane row.
void Tick(Canvas& c, int x, int y, int length, Rgb colour) { c.Fill(x + 63 - length, y, x + 63, y + 1, colour); }

}  // namespace

void DrawPanLabel(Canvas& c, int x, int y, bool lit) {
    Panel(c, x, y, 64, 72, lit);
    const Rgb text = lit ? kColours.labelTextLit : kColours.labelText;
    const Rgb dim = Shade(text, 0.55);
    DrawTextShadowed(c, x + 5, y + 6, "Pan", text, Rgb{});
    // A double arrow between the two sides.
    const Rgb arrow = lit ? Shade(kColours.accent, 1.3) : kColours.accent;
    c.Fill(x + 26, y + 24, x + 29, y + 62, arrow);
    c.Cover(x + 18, y + 14, x + 38, y + 70,
            [&](double px, double py) {
                return InTriangle(px, py, x + 20.5, y + 25, x + 34.5, y + 25, x + 27.5, y + 16) ||
                       InTriangle(px, py, x + 20.5, y + 61, x + 34.5, y + 61, x + 27.5, y + 68);
            },
            arrow);
    // Pan 0 (left) lies at the bottom of the lane, 12 (right) at the top; the mark of
    // pan p covers rows 63 - 5p .. 67 - 5p, its centre row 65 - 5p.
    for (int p = 0; p <= 12; ++p) Tick(c, x, y + 65 - 5 * p, p % 6 == 0 ? 7 : 3, p % 6 == 0 ? text : dim);
    DrawText(c, x + 47, y + 3, "R", dim);
    DrawText(c, x + 47, y + 32, "C", dim);
    DrawText(c, x + 47, y + 61, "L", dim);
}

void DrawVolumeLabel(Canvas& c, int x, int y, bool lit) {
    Panel(c, x, y, 64, 72, lit);
    const Rgb text = lit ? kColours.labelTextLit : kColours.labelText;
    const Rgb dim = Shade(text, 0.55);
    DrawTextShadowed(c, x + 5, y + 6, "Volume", text, Rgb{});
    // The mark of volume v covers rows 66 - v/4 .. 70 - v/4 of this label.
    for (int v = 0; v <= 256; v += 32) {
        const int row = 68 - (v > 252 ? 252 : v) / 4;
        Tick(c, x, y + row, v % 128 == 0 || v == 256 ? 7 : 3, v % 128 == 0 || v == 256 ? text : dim);
    }
    // A wedge that grows toward the top: louder is higher.
    c.Cover(x + 8, y + 18, x + 50, y + 70,
            [&](double px, double py) { return InTriangle(px, py, x + 10, y + 68, x + 46, y + 68, x + 46, y + 20); },
            Shade(text, 0.35));
    c.Cover(x + 8, y + 18, x + 50, y + 70,
            [&](double px, double py) { return InTriangle(px, py, x + 10, y + 68, x + 46, y + 68, x + 46, y + 44); },
            lit ? Shade(kColours.accent, 1.3) : kColours.accent, 0.8);
}

void DrawSelectLabel(Canvas& c, int x, int y, bool current) {
    Panel(c, x, y, 64, 16, current);
    const Rgb text = current ? kColours.labelTextLit : kColours.labelText;
    DrawTextShadowed(c, x + 5, y + 5, current ? "Current" : "Select", text, Rgb{});
}

}  // namespace tav::tools
