// SPDX-License-Identifier: GPL-3.0-or-later
// The hint line text for a highlighted menu item.
#pragma once

namespace tav::editor {

enum class HintKind { Empty, Text, SongPath, RecentFile };

struct MenuHint {
    HintKind kind = HintKind::Empty;
    int number = 0;  // text number for Text, slot 0..9 for RecentFile
};

MenuHint MenuHintFor(int command);

}  // namespace tav::editor
