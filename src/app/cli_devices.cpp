// SPDX-License-Identifier: GPL-3.0-or-later
// tavrelo-cli devices: the audio host APIs and output devices with their reported latency.
#include <cstdio>

#include "app/cli_commands.h"
#include "sound/audio_devices.h"

namespace tav::app {

// Prints what ListAudioDevices reports: one line of host APIs, then a line for each output, with a
// star before the default one. A library that cannot start and an empty device list are answers
// rather than errors, so both go to stdout with ExitOk; only a stray argument gives another
// status.
int CommandDevices(const std::vector<std::string>& args) {
    if (!args.empty()) return UsageError("devices: takes no arguments");
    const sound::AudioDeviceList list = sound::ListAudioDevices();
    if (!list.ok) {
        std::puts("audio library could not start: no output devices");
        return ExitOk;
    }
    std::printf("host APIs:");
    for (const auto& api : list.apis) std::printf(" %s", api.c_str());
    std::printf("\n");
    if (list.outputs.empty()) std::puts("no output devices (playback falls back to silent output)");
    for (const auto& d : list.outputs)
        std::printf("%s%s: %s, %d channels, %.0f Hz, latency %.1f ms low / %.1f ms high\n",
                    d.isDefault ? "* " : "  ", d.api.c_str(), d.name.c_str(), d.outputChannels, d.defaultRate,
                    d.lowLatencyMs, d.highLatencyMs);
    return ExitOk;
}

}  // namespace tav::app
