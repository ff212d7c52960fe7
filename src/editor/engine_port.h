// SPDX-License-Identifier: GPL-3.0-or-later
// The UI thread's one way to the sound engine: previews, instrument rebuilds, transport and the
// playback preferences, with a silent stand-in where there is no engine.
#pragma once
#include <string_view>

#include "song/sound_port.h"
#include "sound/engine_sound.h"
#include "sound/sequencer.h"
#include "sound/sound_engine.h"

namespace tav::editor {

// Every argument list names the track before the key. UI thread; the engine posts what
// concerns the audio thread to it.
class EnginePort : public virtual song::SoundPort {
public:
    // The playing keyboard's notes, on one of two twin channels, at `frequency`.
    virtual void StartKeyNote(int track, int key, int frequency, int twin) = 0;
    virtual void StopKeyNote(int track, int key, int twin) = 0;
    virtual void StopAllNotes() = 0;
    // A built-in sound ("METRO01", "METRO02", "CAT") on the system channel.
    virtual void PlaySystemSound(std::string_view name) = 0;

    // Transport. CanPlay is false for the silent port: Play then does nothing at all.
    virtual bool CanPlay() const = 0;
    virtual void StartPlayback(int position) = 0;
    virtual void StopPlayback() = 0;
    virtual bool Playing() const = 0;
    // The engine's copy of the preferences the ticks read; hand over whenever they change.
    virtual void SetPlaybackPreferences(const sound::PlaybackPreferences& prefs) = 0;
    // What the ticks published: the play position, and a view scroll asked for since the last call.
    virtual sound::PlayDisplay ReadPlayDisplay() const = 0;
    virtual bool TakeViewScroll(int& x) = 0;
    // Frees the buffers the audio thread has finished with; call on a timer.
    virtual void CollectGarbage() = 0;
};

// Stands in where there is no engine (tests, a device that failed): nothing sounds, nothing plays.
// The core's sound calls are song::SilentSound's.
class SilentEnginePort : public EnginePort, public song::SilentSound {
public:
    void StartKeyNote(int, int, int, int) override {}
    void StopKeyNote(int, int, int) override {}
    void StopAllNotes() override {}
    void PlaySystemSound(std::string_view) override {}
    bool CanPlay() const override { return false; }
    void StartPlayback(int) override {}
    void StopPlayback() override {}
    bool Playing() const override { return false; }
    void SetPlaybackPreferences(const sound::PlaybackPreferences&) override {}
    sound::PlayDisplay ReadPlayDisplay() const override { return {}; }
    bool TakeViewScroll(int&) override { return false; }
    void CollectGarbage() override {}
};

// The port on a real engine; the core's sound calls are sound::EngineSound's.
class SoundEnginePort : public EnginePort, public sound::EngineSound {
public:
    explicit SoundEnginePort(sound::SoundEngine& engine) : EngineSound(engine) {}

    void StartKeyNote(int track, int key, int frequency, int twin) override;
    void StopKeyNote(int track, int key, int twin) override;
    void StopAllNotes() override;
    void PlaySystemSound(std::string_view name) override;
    bool CanPlay() const override { return true; }
    void StartPlayback(int position) override;
    void StopPlayback() override;
    bool Playing() const override;
    void SetPlaybackPreferences(const sound::PlaybackPreferences& prefs) override;
    sound::PlayDisplay ReadPlayDisplay() const override;
    bool TakeViewScroll(int& x) override;
    void CollectGarbage() override;
};

}  // namespace tav::editor
