// SPDX-License-Identifier: GPL-3.0-or-later
// Listing PortAudio's host APIs and output devices, with PortAudio opened for the listing.
#include "sound/audio_devices.h"

#include <dlfcn.h>
#include <portaudio.h>

#include "sound/quiet_stderr.h"

namespace tav::sound {

namespace {
// The PortAudio calls of a listing, looked up when one is asked for: a program that lists
// devices but never plays (the command-line tool) need not load the audio libraries, and
// the sound servers' with them, each time it starts.
class PortAudioCalls {
public:
    PortAudioCalls() {
        library_ = dlopen("libportaudio.so.2", RTLD_NOW | RTLD_LOCAL);
        if (library_ == nullptr) return;
        ok_ = Find(initialize, "Pa_Initialize") && Find(terminate, "Pa_Terminate") &&
              Find(hostApiCount, "Pa_GetHostApiCount") && Find(hostApiInfo, "Pa_GetHostApiInfo") &&
              Find(deviceCount, "Pa_GetDeviceCount") && Find(deviceInfo, "Pa_GetDeviceInfo");
    }
    ~PortAudioCalls() {
        if (library_ != nullptr) dlclose(library_);
    }
    PortAudioCalls(const PortAudioCalls&) = delete;
    PortAudioCalls& operator=(const PortAudioCalls&) = delete;
    bool ok() const { return ok_; }

    decltype(&Pa_Initialize) initialize = nullptr;
    decltype(&Pa_Terminate) terminate = nullptr;
    decltype(&Pa_GetHostApiCount) hostApiCount = nullptr;
    decltype(&Pa_GetHostApiInfo) hostApiInfo = nullptr;
    decltype(&Pa_GetDeviceCount) deviceCount = nullptr;
    decltype(&Pa_GetDeviceInfo) deviceInfo = nullptr;

private:
    template <typename F>
    bool Find(F& f, const char* name) {
        f = reinterpret_cast<F>(dlsym(library_, name));
        return f != nullptr;
    }
    void* library_ = nullptr;
    bool ok_ = false;
};
}  // namespace

AudioDeviceList ListAudioDevices() {
    AudioDeviceList list;
    const PortAudioCalls pa;
    if (!pa.ok()) return list;
    {
        QuietStderr quiet;
        if (pa.initialize() != paNoError) return list;
    }
    list.ok = true;
    for (PaHostApiIndex a = 0; a < pa.hostApiCount(); ++a) {
        const PaHostApiInfo* api = pa.hostApiInfo(a);
        if (api != nullptr && api->name != nullptr) list.apis.emplace_back(api->name);
    }
    for (PaDeviceIndex d = 0; d < pa.deviceCount(); ++d) {
        const PaDeviceInfo* info = pa.deviceInfo(d);
        if (info == nullptr || info->maxOutputChannels <= 0) continue;
        const PaHostApiInfo* api = pa.hostApiInfo(info->hostApi);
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
    pa.terminate();
    return list;
}

}  // namespace tav::sound
