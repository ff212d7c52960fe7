// SPDX-License-Identifier: GPL-3.0-or-later
// Clipped rectangle copies and the squeezing of 16-px pieces to narrower columns.
#include "ui/picture_copy.h"

#include <algorithm>
#include <cstring>

namespace tav::ui {

// Moves 32-bit pixels between pictures row by row, and works out which columns of a picture kept
// as a ring hold a given rectangle. A Blitter takes the target's pixel pointer, row stride and
// clip area once; its narrowing methods break a 16-px piece into calls of Copy, which does all the
// clipping, so callers may pass positions partly or wholly outside. SplitRing touches no pixels
// and only returns parts and offsets.
PictureView::PictureView(const QImage& image)
    : bits(reinterpret_cast<const QRgb*>(image.constBits())),
      stride(image.bytesPerLine() / 4),
      width(image.isNull() ? 0 : image.width()),
      height(image.isNull() ? 0 : image.height()) {}

// A null dst leaves bits_ null, which makes each later Copy return at once.
Blitter::Blitter(QImage& dst, const QRect& clip, int shift) : shift_(shift) {
    if (dst.isNull()) return;
    bits_ = reinterpret_cast<QRgb*>(dst.bits());
    stride_ = dst.bytesPerLine() / 4;
    // The area is kept in unshifted positions: with dst 100 px wide and shift 30 it reaches at
    // most from -30 to 69, and 69 + 30 is the last column, 99.
    area_ = clip.intersected(dst.rect().translated(-shift, 0));
}

void Blitter::Copy(int dx, int dy, const PictureView& src, int sx, int sy, int w, int h) {
    if (w <= 0 || h <= 0 || !bits_ || !src.bits) return;
    // Clip against the source picture.
    if (sx < 0) { dx -= sx; w += sx; sx = 0; }
    if (sy < 0) { dy -= sy; h += sy; sy = 0; }
    // A start beyond the source makes w or h negative here; the later clipping only lowers them
    // further, so one test at the end catches it.
    w = std::min(w, src.width - sx);
    h = std::min(h, src.height - sy);
    // Clip against the destination and the clip rectangle.
    if (dx < area_.left()) { const int c = area_.left() - dx; sx += c; w -= c; dx = area_.left(); }
    if (dy < area_.top()) { const int c = area_.top() - dy; sy += c; h -= c; dy = area_.top(); }
    // QRect's right() is the last column inside, hence the + 1.
    w = std::min(w, area_.right() + 1 - dx);
    h = std::min(h, area_.bottom() + 1 - dy);
    if (w <= 0 || h <= 0) return;
    // Pointers are formed only once the rectangle is known to lie inside both pictures. The shift
    // comes in here alone.
    const QRgb* from = src.bits + sy * src.stride + sx;
    QRgb* to = bits_ + dy * stride_ + dx + shift_;
    if (w <= 16) {
        // The pieces of notes and marks: a few pixels a row, cheaper than a library call.
        for (int row = 0; row < h; ++row, from += src.stride, to += stride_)
            for (int i = 0; i < w; ++i) to[i] = from[i];
        return;
    }
    const std::size_t bytes = static_cast<std::size_t>(w) * 4;
    for (int row = 0; row < h; ++row, from += src.stride, to += stride_) std::memcpy(to, from, bytes);
}

void Blitter::Stretched(int dx, int dy, const PictureView& src, int sx, int sy, int h, int n) {
    if (n >= 16) {
        Copy(dx, dy, src, sx, sy, 16, h);
        return;
    }
    if (n <= 0) return;
    // At n = 10, columns 0..1, 2..7 and 14..15 land side by side. At n = 3 the right end goes last
    // and covers the second column of the left end.
    Copy(dx, dy, src, sx, sy, std::min(n, 2), h);
    if (n > 4) Copy(dx + 2, dy, src, sx + 2, sy, n - 4, h);
    Copy(dx + n - 2, dy, src, sx + 14, sy, 2, h);
}

void Blitter::EventMark(int dx, int dy, const PictureView& src, int sx, int sy, int noteWidth) {
    if (noteWidth >= 16) {
        Copy(dx, dy, src, sx, sy, 16, 5);
        return;
    }
    // At width 8, k is 4: columns 0..3, then 12..15, then 7..8 over positions 3..4. The middle
    // must come last or the halves would cover it.
    const int k = noteWidth / 2;
    Copy(dx, dy, src, sx, sy, k, 5);
    Copy(dx + k, dy, src, sx + 16 - k, sy, k, 5);
    Copy(dx + k - 1, dy, src, sx + 7, sy, 2, 5);
}

int SplitRing(const QRect& r, int left, int ring, int ringWidth, QRect parts[3], int shifts[3]) {
    if (r.isEmpty()) return 0;
    int n = 0;
    if (r.left() < left) {
        parts[n] = QRect(r.left(), r.top(), std::min(r.right() + 1, left) - r.left(), r.height());
        shifts[n++] = 0;
    }
    int a = std::max(r.left(), left);
    const int b = r.right() + 1;
    if (a >= b) return n;
    if (ring == 0 || ringWidth <= 0) {  // unturned: one part, also past the ring's end
        parts[n] = QRect(a, r.top(), b - a, r.height());
        shifts[n++] = 0;
        return n;
    }
    // The second modulo is for a negative ring, as % keeps the sign: -30 % 100 is -30, and adding
    // 100 gives 70.
    const int at = left + ((a - left + ring) % ringWidth + ringWidth) % ringWidth;
    const int untilWrap = left + ringWidth - at;
    const int first = std::min(b - a, untilWrap);
    // With left 40, ringWidth 100 and ring 30, columns 40..139 split into 40..109 with shift 30
    // and 110..139 with shift -70.
    parts[n] = QRect(a, r.top(), first, r.height());
    shifts[n++] = at - a;
    a += first;
    // Only one wrap is handled, so the columns from left on must number no more than ringWidth.
    if (a < b) {
        parts[n] = QRect(a, r.top(), b - a, r.height());
        shifts[n++] = left - a;
    }
    return n;
}

void CopyRect(QImage& dst, const QRect& clip, int dx, int dy, const QImage& src, int sx, int sy,
              int w, int h) {
    Blitter(dst, clip).Copy(dx, dy, PictureView(src), sx, sy, w, h);
}

void CopyStretched(QImage& dst, const QRect& clip, int dx, int dy, const QImage& src, int sx,
                   int sy, int h, int n) {
    Blitter(dst, clip).Stretched(dx, dy, PictureView(src), sx, sy, h, n);
}

void CopyEventMark(QImage& dst, const QRect& clip, int dx, int dy, const QImage& src, int sx,
                   int sy, int noteWidth) {
    Blitter(dst, clip).EventMark(dx, dy, PictureView(src), sx, sy, noteWidth);
}

}  // namespace tav::ui
