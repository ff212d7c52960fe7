// SPDX-License-Identifier: GPL-3.0-or-later
// Plain rectangle copies between RGB32 pictures, clipped on both sides.
#pragma once
#include <QImage>
#include <QRect>

namespace tav::ui {

// A picture's pixels, read many times (the pointers taken once). The picture must outlive it
// and stay unchanged meanwhile.
struct PictureView {
    explicit PictureView(const QImage& image);
    const QRgb* bits;
    qsizetype stride;  // in pixels
    int width;
    int height;
};

// Many copies into one RGB32 picture: its pixels and the clip area taken once, so that a
// redraw of thousands of small pieces costs no more than the pixels it moves. The picture must
// outlive the blitter and keep its size meanwhile. UI thread.
class Blitter {
public:
    // Positions are taken shift px left of where they land in dst (clip in those positions).
    Blitter(QImage& dst, const QRect& clip, int shift = 0);

    // Copies the w x h rectangle at (sx, sy) of src to (dx, dy); parts outside src, the
    // destination or the clip rectangle are skipped.
    void Copy(int dx, int dy, const PictureView& src, int sx, int sy, int w, int h);
    // A 16-px-wide piece drawn n px wide: whole when n >= 16, else its left 2 columns, n - 4
    // columns from column 2, and its columns 14..15 at the right end.
    void Stretched(int dx, int dy, const PictureView& src, int sx, int sy, int h, int n);
    // The 16 x 5 event mark at note width W: whole at 16, else its first W/2 columns, its last
    // W/2 columns beside them, and its middle columns 7..8 over the seam.
    void EventMark(int dx, int dy, const PictureView& src, int sx, int sy, int noteWidth);

private:
    QRgb* bits_ = nullptr;
    qsizetype stride_ = 0;  // in pixels
    int shift_ = 0;
    QRect area_;
};

// A picture whose columns from `left` on form a ring `ringWidth` wide: column x >= left is
// kept at left + (x - left + ring) mod ringWidth. Splits the rectangle r (in unrolled columns)
// into at most three parts that each lie in one piece of the picture; shifts[i] is added to a
// part's x to find it there. Returns the number of parts.
int SplitRing(const QRect& r, int left, int ring, int ringWidth, QRect parts[3], int shifts[3]);

// The same copies for a single call each.
void CopyRect(QImage& dst, const QRect& clip, int dx, int dy, const QImage& src, int sx, int sy,
              int w, int h);
void CopyStretched(QImage& dst, const QRect& clip, int dx, int dy, const QImage& src, int sx,
                   int sy, int h, int n);
void CopyEventMark(QImage& dst, const QRect& clip, int dx, int dy, const QImage& src, int sx,
                   int sy, int noteWidth);

}  // namespace tav::ui
