// SPDX-License-Identifier: GPL-3.0-or-later
// The command table: ordered ranges of command numbers with their handlers.
#include "editor/command_dispatch.h"

#include <utility>

namespace tav::editor {

// Keeps command ranges in the order they were added and runs the first one holding the number, so
// where ranges overlap the earlier entry wins.
void CommandDispatcher::Add(int first, int last, bool whilePlaying, CommandHandler handler) {
    entries_.push_back({first, last, whilePlaying, false, std::move(handler)});
}

void CommandDispatcher::AddNothing(int first, int last) {
    entries_.push_back({first, last, true, true, {}});
}

CommandResult CommandDispatcher::Dispatch(int command, bool playing) const {
    for (const Entry& e : entries_) {
        if (command < e.first || command > e.last) continue;
        if (e.nothing) return CommandResult::Nothing;
        // Checked before the empty handler: during playback an unfinished command is refused, and
        // gives NotYet only if its entry has whilePlaying.
        if (playing && !e.whilePlaying) return CommandResult::RefusedWhilePlaying;
        if (!e.handler) return CommandResult::NotYet;
        e.handler(command);
        return CommandResult::Done;
    }
    return CommandResult::Nothing;
}

}  // namespace tav::editor
