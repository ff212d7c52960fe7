// SPDX-License-Identifier: GPL-3.0-or-later
// What a redraw after a horizontal scroll painted afresh: a few rectangles, near ones merged.
#pragma once
#include <QRect>
#include <array>

namespace tav::ui {

// Either the whole client area, or the note area moved by `shift` px to the left (negative: to
// the right) with `rects` painted afresh.
struct ScrollRepaint {
    static constexpr int Capacity = 12;
    bool whole = true;
    int shift = 0;
    int count = 0;
    std::array<QRect, Capacity> rects;

    // Adds r to the rectangles: joined to one whose bounding rectangle wastes few pixels,
    // else kept apart; when all places are taken, joined to the one it grows least.
    void Add(const QRect& r);
};

}  // namespace tav::ui
