// SPDX-License-Identifier: GPL-3.0-or-later
// Listing PortAudio's host APIs and output devices.
#include "sound/audio_devices.h"

#include <portaudio.h>

#include "sound/quiet_stderr.h"

namespace tav::sound {

AudioDeviceList ListAudioDevices() {
    AudioDeviceList list;
    {
        QuietStderr quiet;
        if (Pa_Initialize() != paNoError) return list;
    }
    list.ok = true;
    for (PaHostApiIndex a = 0; a < Pa_GetHostApiCount(); ++a) {
        const PaHostApiInfo* api = Pa_GetHostApiInfo(a);
        if (api != nullptr && api->name != nullptr) list.apis.emplace_back(api->name);
    }
    for (PaDeviceIndex d = 0; d < Pa_GetDeviceCount(); ++d) {
        const PaDeviceInfo* info = Pa_GetDeviceInfo(d);
        if (info == nullptr || info->maxOutputChannels <= 0) continue;
        const PaHostApiInfo* api = Pa_GetHostApiInfo(info->hostApi);
        AudioDeviceInfo out;
        out.api = api != nullptr && api->name != nullptr ? api->name : "";
        out.name = info->name != nullptr ? info->name : "";
        out.outputChannels = info->maxOutputChannels;
        out.defaultRate = info->defaultSampleRate;
        out.lowLatencyMs = info->defaultLowOutputLatency * 1000.0;
        out.highLatencyMs = info->defaultHighOutputLatency * 1000.0;
        out.isDefault = api != nullptr && api->defaultOutputDevice == d;
        list.outputs.push_back(out);
    }
    Pa_Terminate();
    return list;
}

}  // namespace tav::sound
