// SPDX-License-Identifier: GPL-3.0-or-later
// The core's sound calls (instrument rebuilds, previews, seeks) carried out on an engine.
#pragma once
#include <string_view>

#include "song/host.h"
#include "song/sound_port.h"
#include "sound/sound_engine.h"

namespace tav::sound {

// UI thread (or a tool's or test's only thread).
class EngineSound : public virtual song::SoundPort {
public:
    explicit EngineSound(SoundEngine& engine) : engine_(engine) {}

    int SetMelodyWave(int track, int waveNumber, int pipi) override;
    int LoadDrum(std::string_view name, int slot) override;
    // At the track's own frequency, twin 0.
    void PlayPreviewNote(int track, int key, int ms) override;
    void StartPreviewNote(int track, int key) override;
    // Stops the note the last StartPreviewNote started.
    void StopPreviewNote() override;
    void SeekPlayback(int step) override;

    SoundEngine& engine() { return engine_; }
    const SoundEngine& engine() const { return engine_; }

private:
    SoundEngine& engine_;
    int previewTrack_ = -1;
    int previewKey_ = 0;
};

// A Host that only sends the sound calls to a port (headless runs and tests).
class SoundOnlyHost : public song::Host {
public:
    explicit SoundOnlyHost(song::SoundPort& sound) : sound_(sound) {}
    song::SoundPort& Sound() override { return sound_; }

private:
    song::SoundPort& sound_;
};

}  // namespace tav::sound
