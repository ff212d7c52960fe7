// SPDX-License-Identifier: GPL-3.0-or-later
// A small RGBA drawing surface with anti-aliased shapes, for generating the pictures.
#pragma once
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace tav::tools {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
};

// The colour at `t` (0..1) between a and b.
Rgb Blend(Rgb a, Rgb b, double t);
// The colour scaled toward black (f < 1) or white (f > 1 gives f - 1 of white).
Rgb Shade(Rgb c, double f);
constexpr Rgb Hex(std::uint32_t rgb) {
    return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb)};
}

class Canvas {
public:
    Canvas(int width, int height, Rgb fill = {}, std::uint8_t alpha = 255);

    int Width() const { return width_; }
    int Height() const { return height_; }
    Rgb At(int x, int y) const;
    std::uint8_t AlphaAt(int x, int y) const;

    // Sets one pixel; points outside are ignored.
    void Set(int x, int y, Rgb c, std::uint8_t alpha = 255);
    // Mixes `c` over the pixel with coverage `a` (0..1), alpha included.
    void Paint(int x, int y, Rgb c, double a);
    // Fills the rectangle x0 <= x < x1, y0 <= y < y1.
    void Fill(int x0, int y0, int x1, int y1, Rgb c, std::uint8_t alpha = 255);
    // Vertical gradient from `top` to `bottom` over the rectangle.
    void Gradient(int x0, int y0, int x1, int y1, Rgb top, Rgb bottom);
    // Anti-aliased fill of the region where inside(x, y) holds (pixel centres at +0.5),
    // sampled 4 x 4 per pixel within the rectangle.
    void Cover(int x0, int y0, int x1, int y1, const std::function<bool(double, double)>& inside, Rgb c,
               double opacity = 1.0);
    // Copies a rectangle of `src` to (dx, dy), alpha included.
    void Blit(const Canvas& src, int sx, int sy, int w, int h, int dx, int dy);

private:
    int width_, height_;
    std::vector<Rgb> rgb_;
    std::vector<std::uint8_t> alpha_;
};

// Shapes for Canvas::Cover.
bool InRoundRect(double x, double y, double x0, double y0, double x1, double y1, double radius);
bool InTriangle(double x, double y, double ax, double ay, double bx, double by, double cx, double cy);
bool InEllipse(double x, double y, double cx, double cy, double rx, double ry);
struct Point {
    double x, y;
};
// Even-odd rule.
bool InPolygon(double x, double y, const std::vector<Point>& points);

}  // namespace tav::tools
