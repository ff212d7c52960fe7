// SPDX-License-Identifier: GPL-3.0-or-later
// A listing of the host APIs and output devices the audio library sees, for troubleshooting.
#pragma once
#include <string>
#include <vector>

namespace tav::sound {

struct AudioDeviceInfo {
    std::string api;   // host API name
    std::string name;  // device name
    int outputChannels = 0;
    double defaultRate = 0;
    double lowLatencyMs = 0;   // the device's reported default low output latency
    double highLatencyMs = 0;  // and high output latency
    bool isDefault = false;    // the default output device of its host API
};

struct AudioDeviceList {
    bool ok = false;  // false when the audio library could not start
    std::vector<std::string> apis;
    std::vector<AudioDeviceInfo> outputs;
};

// Lists the output devices. ALSA's complaints about missing cards are kept off stderr.
// UI thread.
AudioDeviceList ListAudioDevices();

}  // namespace tav::sound
