// SPDX-License-Identifier: GPL-3.0-or-later
// Clipped rectangle copies and the squeezing of 16-px pieces to narrower columns.
#include "ui/picture_copy.h"

#include <algorithm>
#include <cstring>

namespace tav::ui {

void CopyRect(QImage& dst, const QRect& clip, int dx, int dy, const QImage& src, int sx, int sy,
              int w, int h) {
    if (w <= 0 || h <= 0) return;
    // Clip against the source picture.
    if (sx < 0) { dx -= sx; w += sx; sx = 0; }
    if (sy < 0) { dy -= sy; h += sy; sy = 0; }
    w = std::min(w, src.width() - sx);
    h = std::min(h, src.height() - sy);
    // Clip against the destination and the clip rectangle.
    const QRect area = clip.intersected(dst.rect());
    if (dx < area.left()) { const int c = area.left() - dx; sx += c; w -= c; dx = area.left(); }
    if (dy < area.top()) { const int c = area.top() - dy; sy += c; h -= c; dy = area.top(); }
    w = std::min(w, area.right() + 1 - dx);
    h = std::min(h, area.bottom() + 1 - dy);
    if (w <= 0 || h <= 0) return;
    const qsizetype srcStride = src.bytesPerLine();
    const qsizetype dstStride = dst.bytesPerLine();
    const uchar* from = src.constBits() + sy * srcStride + sx * 4;
    uchar* to = dst.bits() + dy * dstStride + dx * 4;
    const std::size_t bytes = static_cast<std::size_t>(w) * 4;
    for (int row = 0; row < h; ++row) {
        std::memcpy(to, from, bytes);
        from += srcStride;
        to += dstStride;
    }
}

void CopyStretched(QImage& dst, const QRect& clip, int dx, int dy, const QImage& src, int sx,
                   int sy, int h, int n) {
    if (n >= 16) {
        CopyRect(dst, clip, dx, dy, src, sx, sy, 16, h);
        return;
    }
    if (n <= 0) return;
    CopyRect(dst, clip, dx, dy, src, sx, sy, std::min(n, 2), h);
    if (n > 4) CopyRect(dst, clip, dx + 2, dy, src, sx + 2, sy, n - 4, h);
    CopyRect(dst, clip, dx + n - 2, dy, src, sx + 14, sy, 2, h);
}

void CopyEventMark(QImage& dst, const QRect& clip, int dx, int dy, const QImage& src, int sx,
                   int sy, int noteWidth) {
    if (noteWidth >= 16) {
        CopyRect(dst, clip, dx, dy, src, sx, sy, 16, 5);
        return;
    }
    const int k = noteWidth / 2;
    CopyRect(dst, clip, dx, dy, src, sx, sy, k, 5);
    CopyRect(dst, clip, dx + k, dy, src, sx + 16 - k, sy, k, 5);
    CopyRect(dst, clip, dx + k - 1, dy, src, sx + 7, sy, 2, 5);
}

}  // namespace tav::ui
