// SPDX-License-Identifier: GPL-3.0-or-later
// The order in which the tracks of each group were last made current.
#pragma once
#include <array>

namespace tav::editor {

// Two lists of eight tracks, most recently made current first: melody 0..7, drums 8..15.
struct TrackRecency {
    std::array<int, 8> melody{0, 1, 2, 3, 4, 5, 6, 7};
    std::array<int, 8> drums{8, 9, 10, 11, 12, 13, 14, 15};

    // Moves track t (0..15) to the front of its group, keeping the others' order.
    void MakeCurrent(int t);
    const std::array<int, 8>& Group(bool drumGroup) const { return drumGroup ? drums : melody; }
};

}  // namespace tav::editor
