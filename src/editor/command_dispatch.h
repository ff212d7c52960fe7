// SPDX-License-Identifier: GPL-3.0-or-later
// Maps command numbers to their handlers in a fixed order, refusing most of them while playing.
#pragma once
#include <functional>
#include <vector>

namespace tav::editor {

enum class CommandResult {
    Done,                // a handler ran
    Nothing,             // a number that does nothing
    RefusedWhilePlaying, // silently ignored while the song plays
    NotYet,              // known command whose operation is not in this build yet
};

// Command handler: gets the command number.
using CommandHandler = std::function<void(int command)>;

// The command table. Entries are examined in the order they were added; entries added with
// whilePlaying act also during playback. UI thread.
class CommandDispatcher {
public:
    // Commands first..last go to handler (an empty handler marks them "not yet").
    void Add(int first, int last, bool whilePlaying, CommandHandler handler);
    // Commands first..last are known and do nothing.
    void AddNothing(int first, int last);

    CommandResult Dispatch(int command, bool playing) const;

private:
    struct Entry {
        int first;
        int last;
        bool whilePlaying;
        bool nothing;
        CommandHandler handler;
    };
    std::vector<Entry> entries_;
};

}  // namespace tav::editor
