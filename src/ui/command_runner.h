// SPDX-License-Identifier: GPL-3.0-or-later
// The one thing the accelerator keys and the tool windows' buttons need: running a command.
#pragma once

namespace tav::ui {

// Runs main-window commands by number. UI thread only.
class CommandRunner {
public:
    virtual ~CommandRunner() = default;
    // Runs a main-window command (menu or accelerator number).
    virtual void RunCommand(int command) = 0;
};

}  // namespace tav::ui
