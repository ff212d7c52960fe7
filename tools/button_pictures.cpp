// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures of the player and track window buttons.
#include "button_pictures.h"

#include <cmath>

#include "pixel_font.h"
#include "track_palette.h"

namespace tav::tools {
namespace {

// Draws each button from code: a shaded face first, then arrows, bars, text or a loupe painted
// over it, and returns the results with their resource names. The helpers work in pixel
// coordinates with the origin at the top left, and pass shape tests to Canvas::Cover for soft
// edges or use Fill for hard ones. Later shapes cover earlier ones, so the drawing order matters.
constexpr Rgb kFace = Hex(0xE2E4E8);
constexpr Rgb kInk = Hex(0x2B3038);
constexpr Rgb kPlay = Hex(0x23954A);
constexpr Rgb kStop = Hex(0xC0392B);

// The top row is a quarter of the way to white and the bottom row is 7% darker than the face
// colour.
Canvas Face(int w, int h) {
    Canvas c(w, h);
    c.Gradient(0, 0, w, h, Shade(kFace, 1.25), Shade(kFace, 0.93));
    return c;
}

// A triangle of height `size` centred on (cx, cy), pointing right (dir 1) or left (dir -1).
void Arrow(Canvas& c, double cx, double cy, double size, int dir, Rgb colour) {
    // The width is 0.8 of the height. For the play button, size 13 gives a width of 10.4, so the
    // back edge is at 15.3 and the tip at 25.7 around cx 20.5. A negative dir swaps the two ends,
    // which InTriangle accepts in either winding.
    const double half = size / 2.0;
    const double w = size * 0.8;
    const double tip = cx + dir * w / 2.0, back = cx - dir * w / 2.0;
    c.Cover(0, 0, c.Width(), c.Height(),
            [&](double x, double y) { return InTriangle(x, y, back, cy - half, back, cy + half, tip, cy); }, colour);
}

// Here x is the left edge of the 2.5 pixel wide bar, while cy is its vertical middle.
void Bar(Canvas& c, double x, double cy, double height, Rgb colour) {
    c.Cover(0, 0, c.Width(), c.Height(),
            [&](double px, double py) { return px >= x && px < x + 2.5 && std::fabs(py - cy) <= height / 2.0; }, colour);
}

Canvas Transport(int arrows, int dir, bool bar) {
    Canvas c = Face(24, 24);
    const double size = arrows == 1 ? 9.0 : 10.0;
    const double step = 6.5;
    // Centres the row on x = 12. Two arrows and a bar take 2 * 6.5 + 3 = 16, so drawing starts at
    // x = 4; with dir -1 the bar comes first and the arrows are centred at 10.75 and 17.25.
    const double total = arrows * step + (bar ? 3.0 : 0.0);
    double x = 12.0 - total / 2.0;
    if (bar && dir < 0) {
        Bar(c, x, 12, size, kInk);
        x += 3.0;
    }
    // x is advanced here and is then the place of a trailing bar. Double arrows are 8 wide but 6.5
    // apart, so they overlap and merge in the same ink.
    for (int i = 0; i < arrows; ++i, x += step) Arrow(c, x + step / 2.0 + 0.5, 12, size, dir, kInk);
    if (bar && dir > 0) Bar(c, x, 12, size, kInk);
    return c;
}

Canvas Play() {
    Canvas c = Face(40, 24);
    Arrow(c, 20.5, 12, 13, 1, kPlay);
    return c;
}

Canvas Stop() {
    Canvas c = Face(40, 24);
    c.Cover(0, 0, 40, 24, [](double x, double y) { return InRoundRect(x, y, 14.5, 6.5, 25.5, 17.5, 1.5); }, kStop);
    return c;
}

// 14 x 21: the track's letter over a bar in its colour, shaped like its note heads.
Canvas TrackButton(int track, char name) {
    Canvas c = Face(14, 21);
    DrawText(c, 5 - (name == '1' ? 1 : 0) - 1, 3, std::string(1, name), kInk);
    // Tracks 0 and 8 share a hue, and so on up to 7 and 15; the shape of the bar tells the two
    // groups apart.
    const Rgb hue = kTrackHues[static_cast<std::size_t>(track % 8)];
    if (track < 8) {
        c.Cover(0, 0, 14, 21, [](double x, double y) { return InRoundRect(x, y, 2, 13, 12, 18, 2.2); }, Shade(hue, 0.55));
        c.Cover(0, 0, 14, 21, [](double x, double y) { return InRoundRect(x, y, 2.8, 13.8, 11.2, 17.2, 1.6); }, hue);
    } else {
        c.Fill(2, 13, 12, 18, Shade(hue, 0.55));
        c.Fill(3, 14, 11, 17, hue);
        // Painted last, so it replaces the left two columns of the bar, outline included.
        c.Fill(2, 13, 4, 18, Hex(0xFFFFFF));
    }
    return c;
}

Canvas Solo() {
    Canvas c = Face(31, 17);
    DrawText(c, (31 - TextWidth("Solo")) / 2, 5, "Solo", kInk);
    return c;
}

Canvas Loupe(bool plus) {
    Canvas c = Face(24, 24);
    const double cx = 10, cy = 10, r = 6.5;
    c.Cover(0, 0, 24, 24,
            [&](double x, double y) {
                const double dx = x - cx, dy = y - cy;
                const double d = std::sqrt(dx * dx + dy * dy);
                return d <= r + 1.0 && d >= r - 1.0;
            },
            kInk);
    c.Cover(0, 0, 24, 24, [&](double x, double y) { return InEllipse(x, y, cx, cy, r - 1.0, r - 1.0); }, Hex(0xFFFFFF), 0.6);
    // The handle: a thick line from the rim toward the lower right.
    c.Cover(0, 0, 24, 24,
            [&](double x, double y) {
                // t is the offset along the down-right diagonal, counted in x and y alike: the
                // handle runs from about (14.7, 14.7), within the ring, to (20.5, 20.5). across is
                // the distance from that diagonal, giving a thickness of 3.2.
                const double t = ((x - cx) + (y - cy)) / 2.0;
                const double across = std::fabs((x - cx) - (y - cy)) / std::sqrt(2.0);
                return t > r * 0.72 && t < 10.5 && across < 1.6;
            },
            kInk);
    c.Fill(7, 9, 14, 11, kInk);
    if (plus) c.Fill(9, 7, 11, 14, kInk);
    return c;
}

}  // namespace

std::vector<NamedPicture> ButtonPictures() {
    std::vector<NamedPicture> out;
    out.push_back({"B_HEAD", Transport(2, -1, true)});
    out.push_back({"B_LEFT", Transport(2, -1, false)});
    out.push_back({"B_LEFTSTEP", Transport(1, -1, false)});
    out.push_back({"B_RIGHTSTEP", Transport(1, 1, false)});
    out.push_back({"B_RIGHT", Transport(2, 1, false)});
    out.push_back({"B_END", Transport(2, 1, true)});
    out.push_back({"B_PLAY", Play()});
    out.push_back({"B_STOP", Stop()});
    // The position in this string is also the track number given to TrackButton, so t = 8 makes
    // B_TRACK_Q with the first hue and the square bar.
    const std::string names = "12345678QWERTYUI";
    for (int t = 0; t < 16; ++t)
        out.push_back({std::string("B_TRACK_") + names[static_cast<std::size_t>(t)], TrackButton(t, names[static_cast<std::size_t>(t)])});
    out.push_back({"B_SOLO", Solo()});
    out.push_back({"B_LOUPE_PLUS", Loupe(true)});
    out.push_back({"B_LOUPE_MINUS", Loupe(false)});
    return out;
}

}  // namespace tav::tools
