// SPDX-License-Identifier: GPL-3.0-or-later
// The audio output that runs the engine's render: the default device, or a silent null
// output paced in real time when there is no device.
#pragma once
#include <memory>
#include <string>

#include "sound/idle_gate.h"

namespace tav::sound {

class SoundEngine;

// What the "AUDIO" settings section chooses: a host API ("ALSA", "JACK"; empty or unknown =
// the default device) and the block size in frames (64..2048, else 256).
struct AudioConfig {
    std::string api;
    int frames = 256;
    int sampleRate = 48000;
    // Silence, in ms, after which a stopped song's stream pauses until the next command
    // (preview, key, Play); 0 keeps it running.
    int idleMs = DefaultIdleMs;
    static constexpr int DefaultIdleMs = 3000;
};

inline constexpr int DefaultBlockFrames = 256;
// The block size actually used for a configured one.
int ClampBlockFrames(int frames);

// A running output. Destroying it stops the audio thread.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // True for a real device, false for the null output.
    virtual bool isDevice() const = 0;
    virtual int sampleRate() const = 0;
    virtual int blockFrames() const = 0;
    // Callbacks run so far (any thread).
    virtual long long callbacks() const = 0;
    // The device's name, or "null".
    virtual std::string name() const = 0;
    // True while the stream is paused for silence (any thread).
    virtual bool paused() const = 0;
    virtual IdleStats idleStats() const = 0;
};

// Opens the output and starts calling engine.Render on its audio thread; sets the engine's
// output rate first. Falls back to the null output when no device can be opened, and uses
// it at once when the environment variable TAVRELO_AUDIO is "null". Never fails.
// UI thread; the engine must outlive the output.
std::unique_ptr<AudioOutput> OpenAudioOutput(SoundEngine& engine, const AudioConfig& config);

// The silent output alone (what OpenAudioOutput falls back to).
std::unique_ptr<AudioOutput> OpenNullOutput(SoundEngine& engine, const AudioConfig& config);

}  // namespace tav::sound
