// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps each track group ordered by how recently its tracks were made current.
#include "editor/track_recency.h"

#include <algorithm>

namespace tav::editor {

void TrackRecency::MakeCurrent(int t) {
    if (t < 0 || t > 15) return;
    auto& list = t >= 8 ? drums : melody;
    auto it = std::find(list.begin(), list.end(), t);
    if (it == list.end()) return;
    std::rotate(list.begin(), it, it + 1);
}

}  // namespace tav::editor
