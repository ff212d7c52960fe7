// SPDX-License-Identifier: GPL-3.0-or-later
// Which text the hint line shows for each menu item.
#include "editor/menu_hint.h"

namespace tav::editor {

MenuHint MenuHintFor(int command) {
    struct Row {
        int command;
        int text;
    };
    static constexpr Row rows[] = {
        {1002, 84},  {40005, 83}, {40006, 81}, {40008, 82}, {40017, 88}, {40018, 103},
        {40020, 85}, {40100, 102}, {40103, 98}, {40114, 94}, {40118, 95}, {40121, 89},
        {40134, 100}, {40138, 99}, {40139, 96}, {40143, 97}, {40190, 86}, {40210, 87},
        {40251, 90}, {40255, 101}, {40259, 79}, {40265, 78}, {40282, 91}, {40283, 92},
        {40287, 93},
    };
    if (command == 40016) return {HintKind::SongPath, 0};
    if (command >= 40124 && command <= 40133) return {HintKind::RecentFile, command - 40124};
    for (const Row& r : rows)
        if (r.command == command) return {HintKind::Text, r.text};
    return {};
}

}  // namespace tav::editor
