// SPDX-License-Identifier: GPL-3.0-or-later
// Plain rectangle copies between RGB32 pictures, clipped on both sides.
#pragma once
#include <QImage>
#include <QRect>

namespace tav::ui {

// Copies the w x h rectangle at (sx, sy) of src to (dx, dy) of dst. Parts outside src, dst
// or the clip rectangle are skipped. Both pictures must be RGB32.
void CopyRect(QImage& dst, const QRect& clip, int dx, int dy, const QImage& src, int sx, int sy,
              int w, int h);

// A 16-px-wide piece drawn n px wide: whole when n >= 16, else its left 2 columns, n - 4
// columns from column 2, and its columns 14..15 at the right end.
void CopyStretched(QImage& dst, const QRect& clip, int dx, int dy, const QImage& src, int sx,
                   int sy, int h, int n);

// The 16 x 5 event mark at note width W: whole at 16, else its first W/2 columns, its last
// W/2 columns beside them, and its middle columns 7..8 over the seam.
void CopyEventMark(QImage& dst, const QRect& clip, int dx, int dy, const QImage& src, int sx,
                   int sy, int noteWidth);

}  // namespace tav::ui
