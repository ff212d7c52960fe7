// SPDX-License-Identifier: GPL-3.0-or-later
// The device output through PortAudio, with the fall-back to the null output.
#include <portaudio.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "sound/audio_output.h"
#include "sound/quiet_stderr.h"
#include "sound/sound_engine.h"

namespace tav::sound {

namespace {
// Plays the engine through a PortAudio stream, or hands over to the null output when no device can
// be opened. Open picks a device and a rate, opens the stream, attaches the idle gate and starts
// playback; from then on PortAudio calls Callback, which has the engine render each block. While
// idle, the gate closes the stream and later reopens it with the parameters Open stored. The
// stream pointer is null whenever no stream is open, and opening, resuming and tearing down all
// rely on that.
class DeviceOutput : public AudioOutput, private PausableStream {
public:
    explicit DeviceOutput(SoundEngine& engine) : engine_(engine) {}
    ~DeviceOutput() override {
        // The gate stops first, since its control thread also closes and reopens stream_.
        if (gate_) gate_->Stop();
        if (stream_ != nullptr) {
            Pa_StopStream(stream_);
            Pa_CloseStream(stream_);
        }
        // Detached once no callback can run and before gate_ is destroyed with the members.
        engine_.AttachIdleGate(nullptr);
        if (initialised_) Pa_Terminate();
    }
    bool isDevice() const override { return true; }
    int sampleRate() const override { return rate_; }
    int blockFrames() const override { return frames_; }
    long long callbacks() const override { return callbacks_.load(std::memory_order_acquire); }
    std::string name() const override { return name_; }
    bool paused() const override { return gate_ && gate_->paused(); }
    IdleStats idleStats() const override { return gate_ ? gate_->stats() : IdleStats{}; }

    // Opens and starts the stream; false (with everything released) when that fails.
    bool Open(const AudioConfig& config) {
        QuietStderr quiet;
        if (Pa_Initialize() != paNoError) return false;
        // Set before the later checks, so that after any failed return below the destructor still
        // calls Pa_Terminate.
        initialised_ = true;
        const PaDeviceIndex device = ChooseDevice(config.api);
        if (device == paNoDevice) return false;
        const PaDeviceInfo* info = Pa_GetDeviceInfo(device);
        if (info == nullptr || info->maxOutputChannels < 2) return false;
        frames_ = ClampBlockFrames(config.frames);
        PaStreamParameters& out = parameters_;
        out.device = device;
        out.channelCount = 2;
        out.sampleFormat = paFloat32;
        out.suggestedLatency = info->defaultLowOutputLatency;
        const double wanted = config.sampleRate >= 8000 && config.sampleRate <= 384000 ? config.sampleRate : 48000;
        double rate = wanted;
        // A rate the device refuses gives way to its own default: 96000 asked of a device that
        // lacks it may become 44100.
        if (Pa_IsFormatSupported(nullptr, &out, rate) != paFormatIsSupported) rate = info->defaultSampleRate;
        rate_ = static_cast<int>(rate);
        // The device's default rate has not been through the range check above.
        if (rate_ < 8000 || rate_ > 384000) return false;
        engine_.SetOutputRate(rate_);
        if (!OpenStream()) return false;
        // Milliseconds become frames at the final rate, so this must follow the choice of rate_:
        // 2000 ms at 48000 Hz is 96000 frames. The product is taken in 64 bits, and a negative
        // time counts as 0.
        gate_ = std::make_unique<IdleGate>(static_cast<PausableStream&>(*this), static_cast<std::int64_t>(std::max(config.idleMs, 0)) * rate_ / 1000);
        engine_.AttachIdleGate(gate_.get());
        // Started last, so the first callback finds the rate set and the gate attached.
        if (Pa_StartStream(stream_) != paNoError) return false;
        name_ = info->name != nullptr ? info->name : "device";
        return true;
    }

private:
    bool OpenStream() {
        if (Pa_OpenStream(&stream_, nullptr, &parameters_, rate_, static_cast<unsigned long>(frames_), paClipOff,
                          &DeviceOutput::Callback, this) == paNoError)
            return true;
        stream_ = nullptr;
        return false;
    }

    // The gate's control thread. The paused stream is closed, not only stopped: a stopped
    // stream stays connected to the sound server, which then keeps waking its sink at the
    // stream's latency.
    void PauseStream() override {
        if (stream_ == nullptr) return;
        Pa_StopStream(stream_);
        Pa_CloseStream(stream_);
        stream_ = nullptr;
    }
    // A device that cannot be opened again stays paused; the next command tries again.
    bool ResumeStream() override {
        if (stream_ == nullptr && !OpenStream()) return false;
        if (Pa_StartStream(stream_) == paNoError) return true;
        // Closed again so that stream_ is null and the next attempt opens afresh.
        Pa_CloseStream(stream_);
        stream_ = nullptr;
        return false;
    }

    static PaDeviceIndex ChooseDevice(const std::string& api) {
        // Stands for "no particular API asked for"; any name but ALSA or JACK, in either case,
        // leads to the default device.
        PaHostApiTypeId type = paInDevelopment;
        if (strcasecmp(api.c_str(), "ALSA") == 0) type = paALSA;
        if (strcasecmp(api.c_str(), "JACK") == 0) type = paJACK;
        if (type != paInDevelopment) {
            const PaHostApiIndex index = Pa_HostApiTypeIdToHostApiIndex(type);
            // A negative index is a PortAudio error code, such as for an API that is not
            // available.
            if (index >= 0) {
                const PaHostApiInfo* info = Pa_GetHostApiInfo(index);
                if (info != nullptr && info->defaultOutputDevice != paNoDevice) return info->defaultOutputDevice;
            }
        }
        return Pa_GetDefaultOutputDevice();
    }

    // The audio thread.
    static int Callback(const void*, void* output, unsigned long frames, const PaStreamCallbackTimeInfo*,
                        PaStreamCallbackFlags, void* user) {
        auto* self = static_cast<DeviceOutput*>(user);
        self->engine_.Render(static_cast<float*>(output), static_cast<int>(frames));
        self->callbacks_.fetch_add(1, std::memory_order_acq_rel);
        return paContinue;
    }

    SoundEngine& engine_;
    PaStream* stream_ = nullptr;
    PaStreamParameters parameters_{};
    bool initialised_ = false;
    int rate_ = 48000;
    int frames_ = DefaultBlockFrames;
    std::string name_;
    std::atomic<long long> callbacks_{0};
    std::unique_ptr<IdleGate> gate_;
};
}  // namespace

std::unique_ptr<AudioOutput> OpenAudioOutput(SoundEngine& engine, const AudioConfig& config) {
    const char* forced = std::getenv("TAVRELO_AUDIO");
    if (forced == nullptr || std::strcmp(forced, "null") != 0) {
        auto device = std::make_unique<DeviceOutput>(engine);
        // A failed device is destroyed at the end of this block, before the null output is made.
        // Were it to live longer, its destructor would detach the gate that the null output has
        // just attached to the engine.
        if (device->Open(config)) return device;
    }
    return OpenNullOutput(engine, config);
}

}  // namespace tav::sound
