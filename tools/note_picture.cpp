// SPDX-License-Identifier: GPL-3.0-or-later
// The picture NOTE: note heads and tails of the sixteen tracks and the view's small marks.
#include "view_pictures.h"

#include "lane_labels.h"
#include "track_palette.h"

namespace tav::tools {
namespace {

constexpr ViewColours kColours;

// 16 x 4 tail: a band with a lit top edge; flat along its length, so it stretches cleanly.
void DrawTail(Canvas& c, int x, int y, Rgb hue, bool current) {
    const double f = current ? 1.0 : 0.5;
    c.Fill(x, y, x + 16, y + 1, Shade(hue, current ? 1.3 : 0.62));
    c.Fill(x, y + 1, x + 16, y + 3, Shade(hue, f));
    c.Fill(x, y + 3, x + 16, y + 4, Shade(hue, f * 0.62));
}

// 16 x 6 head. Melody heads are rounded pills; drum heads are square with a white strike
// at the left edge (kept at every zoom, since stretching keeps columns 0, 1, 14 and 15).
void DrawHead(Canvas& c, int x, int y, Rgb hue, bool drum, bool current) {
    const double f = current ? 1.0 : 0.55;
    const Rgb body = Shade(hue, f);
    const Rgb edge = Shade(hue, f * 0.35);
    c.Fill(x, y, x + 16, y + 6, Rgb{});
    if (!drum) {
        c.Cover(x, y, x + 16, y + 6, [&](double px, double py) { return InRoundRect(px, py, x, y, x + 16, y + 6, 2.6); }, edge);
        c.Cover(x, y, x + 16, y + 6,
                [&](double px, double py) { return InRoundRect(px, py, x + 1, y + 1, x + 15, y + 5, 1.8); }, body);
        c.Fill(x + 2, y + 1, x + 14, y + 2, Shade(hue, current ? 1.45 : 0.75));
        return;
    }
    c.Fill(x, y, x + 16, y + 6, edge);
    c.Fill(x + 1, y + 1, x + 15, y + 5, body);
    c.Fill(x + 2, y + 1, x + 15, y + 2, Shade(hue, current ? 1.45 : 0.75));
    c.Fill(x, y, x + 2, y + 6, current ? Hex(0xFFFFFF) : Hex(0x9A9A9A));
    c.Fill(x + 7, y + 2, x + 9, y + 4, edge);
}

void DrawDimmed(Canvas& c, int headY, int tailY, Rgb tone) {
    c.Fill(32, headY, 48, headY + 6, Shade(tone, 0.6));
    c.Fill(33, headY + 1, 47, headY + 5, tone);
    c.Fill(32, tailY, 48, tailY + 4, Shade(tone, 0.8));
    c.Fill(32, tailY, 48, tailY + 1, Shade(tone, 0.95));
}

// 16 x 5 mark of a pan or volume value: a bar with a bright pin in columns 7 and 8.
void DrawEventMark(Canvas& c, int x, int y) {
    c.Fill(x, y + 1, x + 16, y + 4, Hex(0x7D8794));
    c.Fill(x, y + 2, x + 16, y + 3, Hex(0xB9C1CB));
    c.Fill(x + 7, y, x + 9, y + 5, Hex(0xFFFFFF));
}

// 16 x 12 repeat marks: a pole at the step's left edge with a flag pointing away from it
// (start) or back at it (end).
void DrawRepeatMark(Canvas& c, int x, int y, bool start) {
    const Rgb colour = start ? Hex(0x3FD487) : Hex(0xFF8A4C);
    c.Fill(x, y, x + 16, y + 12, Rgb{});
    c.Fill(x, y, x + 2, y + 12, colour);
    if (start)
        c.Cover(x, y, x + 16, y + 12,
                [&](double px, double py) { return InTriangle(px, py, x + 2, y + 0.5, x + 2, y + 11.5, x + 12, y + 6); },
                colour);
    else
        c.Cover(x, y, x + 16, y + 12,
                [&](double px, double py) { return InTriangle(px, py, x + 12, y + 0.5, x + 12, y + 11.5, x + 2.5, y + 6); },
                colour);
}

enum class Sel { Start, Middle, End, Single, AllTracks };

// 16 x 11 selection piece: a bar with bright ends at the selection's first and last step.
void DrawSelection(Canvas& c, int x, int y, Sel kind, Rgb colour) {
    c.Fill(x, y, x + 16, y + 11, Rgb{});
    c.Fill(x, y + 2, x + 16, y + 9, colour);
    c.Fill(x, y + 2, x + 16, y + 3, Shade(colour, 1.4));
    c.Fill(x, y + 8, x + 16, y + 9, Shade(colour, 0.6));
    const Rgb end = Shade(colour, 1.7);
    if (kind == Sel::Start || kind == Sel::Single) c.Fill(x, y, x + 2, y + 11, end);
    if (kind == Sel::End || kind == Sel::Single) c.Fill(x + 14, y, x + 16, y + 11, end);
    if (kind == Sel::AllTracks) c.Fill(x, y + 1, x + 2, y + 10, Hex(0xFFD84A));
}

}  // namespace

Canvas NotePicture() {
    Canvas c(64, 384);
    for (int t = 0; t < 8; ++t) {
        DrawTail(c, 32, 4 * t, kTrackHues[static_cast<std::size_t>(t)], true);
        DrawTail(c, 32, 32 + 4 * t, kTrackHues[static_cast<std::size_t>(t)], false);
    }
    for (int t = 0; t < 16; ++t) {
        const Rgb hue = kTrackHues[static_cast<std::size_t>(t % 8)];
        DrawHead(c, 16 * (t % 2), 112 + 8 * (t / 2), hue, t >= 8, true);
        DrawHead(c, 16 * (t % 2), 48 + 8 * (t / 2), hue, t >= 8, false);
    }
    DrawDimmed(c, 88, 96, Hex(0x4A4F57));   // on a white-key row
    DrawDimmed(c, 104, 100, Hex(0x3B3F46)); // on a black-key row
    DrawEventMark(c, 16, 16);
    DrawRepeatMark(c, 0, 32, true);
    DrawRepeatMark(c, 16, 32, false);
    const Rgb own = kColours.accent;
    const Rgb other = Hex(0x868C95);
    DrawSelection(c, 0, 176, Sel::Start, own);
    DrawSelection(c, 16, 176, Sel::Middle, own);
    DrawSelection(c, 32, 176, Sel::End, own);
    DrawSelection(c, 0, 192, Sel::Start, other);
    DrawSelection(c, 16, 192, Sel::Middle, other);
    DrawSelection(c, 32, 192, Sel::End, other);
    DrawSelection(c, 32, 144, Sel::Single, own);
    DrawSelection(c, 32, 160, Sel::AllTracks, own);
    DrawSelectLabel(c, 0, 208, true);
    DrawPanLabel(c, 0, 224, true);
    DrawVolumeLabel(c, 0, 296, true);
    return c;
}

}  // namespace tav::tools
