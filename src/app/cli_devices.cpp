// SPDX-License-Identifier: GPL-3.0-or-later
// tavrelo-cli devices: stand-in until the sound engine provides it.
#include <cstdio>

#include "app/cli_commands.h"

namespace tav::app {

int CommandDevices(const std::vector<std::string>& args) {
    std::fputs("tavrelo-cli: devices: not built yet\n", stderr);
    return ExitFailed;
}

}  // namespace tav::app
