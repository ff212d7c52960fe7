// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps stderr quiet while the audio library probes for devices (ALSA prints to it).
#pragma once

namespace tav::sound {

// While alive, file descriptor 2 points at /dev/null; the destructor puts it back.
class QuietStderr {
public:
    QuietStderr();
    ~QuietStderr();
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

}  // namespace tav::sound
