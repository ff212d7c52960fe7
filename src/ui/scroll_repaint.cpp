// SPDX-License-Identifier: GPL-3.0-or-later
// Collecting the rectangles of a scrolled redraw: each painted rectangle costs a pass over the
// picture's pieces, so small neighbours are painted as one.
#include "ui/scroll_repaint.h"

#include <cstdint>
#include <limits>

namespace tav::ui {
namespace {

// Pixels a join may paint beyond the two rectangles: about what one more pass costs.
constexpr std::int64_t JoinSlack = 2048;

std::int64_t Area(const QRect& r) { return std::int64_t{r.width()} * r.height(); }

}  // namespace

void ScrollRepaint::Add(const QRect& r) {
    if (r.isEmpty()) return;
    int best = -1;
    std::int64_t bestGrowth = std::numeric_limits<std::int64_t>::max();
    for (int i = 0; i < count; ++i) {
        QRect& have = rects[static_cast<std::size_t>(i)];
        if (have.contains(r)) return;
        const QRect joined = have.united(r);
        const std::int64_t growth = Area(joined) - Area(have);
        if (Area(joined) <= Area(have) + Area(r) + JoinSlack) {
            have = joined;
            return;
        }
        if (growth < bestGrowth) {
            bestGrowth = growth;
            best = i;
        }
    }
    if (count < Capacity) {
        rects[static_cast<std::size_t>(count++)] = r;
        return;
    }
    QRect& have = rects[static_cast<std::size_t>(best)];
    have = have.united(r);
}

}  // namespace tav::ui
