// SPDX-License-Identifier: GPL-3.0-or-later
// The program icon (raster and vector) and the mouse cursor.
#include "icon_pictures.h"

#include <cstdio>
#include <vector>

#include "track_palette.h"

namespace tav::tools {
namespace {

// One rounded rectangle of the icon, in 64 x 64 units; drawn in order.
struct Shape {
    // Opposite corners, not a corner and a size; IconSvg subtracts them to get width and height.
    double x0, y0, x1, y1, radius;
    Rgb colour;
};

// The single source of the design: the raster and the SVG both draw this list, so an edit here
// changes both. Later shapes cover earlier ones. The second rectangle is inset by 1.5 with a
// radius 1.5 smaller, which leaves an even border.
std::vector<Shape> IconShapes() {
    std::vector<Shape> s = {
        {2, 2, 62, 62, 12, Hex(0x3A3F48)},
        {3.5, 3.5, 60.5, 60.5, 10.5, Hex(0x1B1E23)},
        {9, 10, 21, 54, 1.5, Hex(0xF2F1EA)},
    };
    for (double y : {16.0, 22.0, 34.0, 40.0, 46.0}) s.push_back({9, y - 2, 16, y + 2, 0.8, Hex(0x15171A)});
    for (double y : {13.0, 28.0, 50.0}) s.push_back({16, y, 21, y + 0.8, 0, Hex(0xA9A9A2)});
    for (double y : {19.0, 31.0, 43.0}) s.push_back({23, y, 57, y + 0.8, 0, Hex(0x2B2F36)});
    s.push_back({23, 10, 23.8, 54, 0, Hex(0x6B7380)});
    s.push_back({40, 10, 40.8, 54, 0, Hex(0x3C424B)});
    const Rgb hues[] = {kTrackHues[0], kTrackHues[1], kTrackHues[2], kTrackHues[3]};
    const double notes[][4] = {{25, 44, 36, 50}, {31, 34, 45, 40}, {41, 24, 51, 30}, {46, 14, 57, 20}};
    for (int i = 0; i < 4; ++i) {
        // Each note is a darkened rectangle with the full hue inset by 0.8 on top, leaving a dark
        // rim.
        s.push_back({notes[i][0], notes[i][1], notes[i][2], notes[i][3], 2.2, Shade(hues[i], 0.45)});
        s.push_back({notes[i][0] + 0.8, notes[i][1] + 0.8, notes[i][2] - 0.8, notes[i][3] - 0.8, 1.6, hues[i]});
    }
    return s;
}

// Marks every pixel within one pixel of a painted one, for an outline.
Canvas Dilated(const Canvas& c) {
    // Results go to a separate canvas; writing into the source would let the outline spread on
    // from pixels just marked.
    Canvas out(c.Width(), c.Height(), Rgb{}, 0);
    for (int y = 0; y < c.Height(); ++y) {
        for (int x = 0; x < c.Width(); ++x) {
            // Taking the strongest alpha of the 3 x 3 neighbourhood keeps soft edges soft. At the
            // borders this asks AlphaAt for coordinates one step outside the canvas.
            int a = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) a = std::max<int>(a, c.AlphaAt(x + dx, y + dy));
            out.Set(x, y, Rgb{}, static_cast<std::uint8_t>(a));
        }
    }
    return out;
}

}  // namespace

Canvas IconPicture(int size) {
    Canvas c(size, size, Rgb{}, 0);
    // Pixels per icon unit. At size 16 this is 0.25, so pixel position 8 is tested as unit 32, the
    // centre.
    const double k = size / 64.0;
    for (const Shape& s : IconShapes()) {
        c.Cover(0, 0, size, size,
                [&](double x, double y) { return InRoundRect(x / k, y / k, s.x0, s.y0, s.x1, s.y1, s.radius); }, s.colour);
    }
    return c;
}

std::string IconSvg() {
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" viewBox=\"0 0 64 64\">\n";
    char line[256];
    for (const Shape& s : IconShapes()) {
        // A line longer than the buffer would be cut off, so keep the format short.
        std::snprintf(line, sizeof line,
                      "  <rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" rx=\"%g\" fill=\"#%02x%02x%02x\" stroke=\"none\"/>\n", s.x0,
                      s.y0, s.x1 - s.x0, s.y1 - s.y0, s.radius, s.colour.r, s.colour.g, s.colour.b);
        svg += line;
    }
    svg += "</svg>\n";
    return svg;
}

Canvas CursorPicture() {
    // The tip at (1, 1) has to agree with kCursorHotX and kCursorHotY.
    const std::vector<Point> arrow = {{1, 1}, {1, 18}, {5.2, 14}, {8.2, 21}, {11, 19.8}, {8, 13}, {13.5, 13}};
    Canvas body(32, 32, Rgb{}, 0);
    body.Cover(0, 0, 32, 32, [&](double x, double y) { return InPolygon(x, y, arrow); }, Hex(0xFFFFFF));
    // The widened shape forms the outline; the white body is then blended over it by its own
    // alpha, so only the rim stays dark.
    Canvas c = Dilated(body);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) c.Paint(x, y, body.At(x, y), body.AlphaAt(x, y) / 255.0);
    return c;
}

}  // namespace tav::tools
