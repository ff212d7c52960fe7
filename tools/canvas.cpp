// SPDX-License-Identifier: GPL-3.0-or-later
// A small RGBA drawing surface with anti-aliased shapes, for generating the pictures.
#include "canvas.h"

#include <algorithm>
#include <cmath>

namespace tav::tools {
namespace {

// Keeps an image as two row-by-row arrays, colour and alpha, that share the index y * width + x.
// Reads outside the image give black with alpha 0 and writes there are dropped, so shapes may run
// over the edges. Cover samples a shape test and hands the coverage to Paint, which mixes through
// Blend; Fill, Gradient and Blit go through Set and replace pixels outright.
std::uint8_t Mix8(std::uint8_t a, std::uint8_t b, double t) {
    return static_cast<std::uint8_t>(std::lround(a + (b - a) * t));
}

}  // namespace

Rgb Blend(Rgb a, Rgb b, double t) {
    // The clamp keeps each mixed channel between its two inputs, so the rounded result fits a
    // byte.
    t = std::clamp(t, 0.0, 1.0);
    return {Mix8(a.r, b.r, t), Mix8(a.g, b.g, t), Mix8(a.b, b.b, t)};
}

// A channel of 226 with f = 1.25 moves a quarter of the way to 255 and becomes 233. Factors above
// 2 stay white and negative ones black.
Rgb Shade(Rgb c, double f) {
    if (f <= 1.0) return Blend(Rgb{}, c, f);
    return Blend(c, Rgb{255, 255, 255}, f - 1.0);
}

Canvas::Canvas(int width, int height, Rgb fill, std::uint8_t alpha)
    : width_(width), height_(height),
      rgb_(static_cast<std::size_t>(width * height), fill),
      alpha_(static_cast<std::size_t>(width * height), alpha) {}

Rgb Canvas::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    return rgb_[static_cast<std::size_t>(y * width_ + x)];
}

std::uint8_t Canvas::AlphaAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return alpha_[static_cast<std::size_t>(y * width_ + x)];
}

void Canvas::Set(int x, int y, Rgb c, std::uint8_t alpha) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    rgb_[static_cast<std::size_t>(y * width_ + x)] = c;
    alpha_[static_cast<std::size_t>(y * width_ + x)] = alpha;
}

void Canvas::Paint(int x, int y, Rgb c, double a) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || a <= 0) return;
    a = std::min(a, 1.0);
    const std::size_t i = static_cast<std::size_t>(y * width_ + x);
    const double below = alpha_[i] / 255.0;
    // Source-over mixing with colours not premultiplied. With a = 0.25, an opaque pixel takes a
    // quarter of the new colour and stays opaque; a fully transparent one takes the new colour
    // whole, whatever colour it held, with alpha 64.
    const double out = a + below * (1.0 - a);
    if (out <= 0) return;
    const double t = a / out;  // share of the new colour in the result
    rgb_[i] = Blend(rgb_[i], c, t);
    alpha_[i] = static_cast<std::uint8_t>(std::lround(out * 255.0));
}

void Canvas::Fill(int x0, int y0, int x1, int y1, Rgb c, std::uint8_t alpha) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) Set(x, y, c, alpha);
}

void Canvas::Gradient(int x0, int y0, int x1, int y1, Rgb top, Rgb bottom) {
    for (int y = y0; y < y1; ++y) {
        // Dividing by the row count less one makes the last row exactly `bottom`: row 23 of 24
        // gives 23 / 23. A single row takes `top` and avoids a division by zero.
        const double t = y1 - y0 > 1 ? static_cast<double>(y - y0) / (y1 - y0 - 1) : 0.0;
        for (int x = x0; x < x1; ++x) Set(x, y, Blend(top, bottom, t));
    }
}

void Canvas::Cover(int x0, int y0, int x1, int y1, const std::function<bool(double, double)>& inside, Rgb c,
                   double opacity) {
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    if (inside(x + (sx + 0.5) / 4.0, y + (sy + 0.5) / 4.0)) ++hits;
            // Eight hits of 16 at opacity 0.6 paint with coverage 0.3.
            if (hits) Paint(x, y, c, hits / 16.0 * opacity);
        }
    }
}

// Transparent source pixels, including those read from outside `src`, erase what was there instead
// of letting it show through.
void Canvas::Blit(const Canvas& src, int sx, int sy, int w, int h, int dx, int dy) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) Set(dx + x, dy + y, src.At(sx + x, sy + y), src.AlphaAt(sx + x, sy + y));
}

bool InRoundRect(double x, double y, double x0, double y0, double x1, double y1, double radius) {
    if (x < x0 || x > x1 || y < y0 || y > y1) return false;
    // Finds the nearest point of the rectangle shrunk by the radius; only near a corner do both
    // offsets count. The radius must not exceed half of either side, or std::clamp gets its bounds
    // reversed.
    const double cx = std::clamp(x, x0 + radius, x1 - radius);
    const double cy = std::clamp(y, y0 + radius, y1 - radius);
    const double dx = x - cx, dy = y - cy;
    return dx * dx + dy * dy <= radius * radius;
}

bool InTriangle(double x, double y, double ax, double ay, double bx, double by, double cx, double cy) {
    // Each value's sign tells the side of one edge. A point is inside unless the signs disagree,
    // so both windings work and points on an edge count as inside.
    const double d1 = (x - bx) * (ay - by) - (ax - bx) * (y - by);
    const double d2 = (x - cx) * (by - cy) - (bx - cx) * (y - cy);
    const double d3 = (x - ax) * (cy - ay) - (cx - ax) * (y - ay);
    const bool neg = d1 < 0 || d2 < 0 || d3 < 0;
    const bool pos = d1 > 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

bool InEllipse(double x, double y, double cx, double cy, double rx, double ry) {
    const double dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1.0;
}

bool InPolygon(double x, double y, const std::vector<Point>& points) {
    bool inside = false;
    // j trails i by one and starts at the last point, which closes the outline. With no points it
    // wraps around, but the loop body does not run.
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Point& a = points[i];
        const Point& b = points[j];
        // The first test passes when the edge's ends lie on different sides of y, so the divisor
        // is not zero and a corner shared by two edges is not counted twice.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

}  // namespace tav::tools
