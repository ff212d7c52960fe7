// SPDX-License-Identifier: GPL-3.0-or-later
// The Host methods that reach the sound engine, for the editor's and the tool's hosts to
// derive from.
#pragma once
#include <string_view>

#include "song/host.h"
#include "sound/sound_engine.h"

namespace tav::sound {

// Implements the instrument, preview and seek calls of song::Host on an engine; everything
// else keeps Host's defaults. UI thread.
class SoundHost : public song::Host {
public:
    explicit SoundHost(SoundEngine& engine) : engine_(engine) {}

    int SetMelodyWave(int track, int waveNumber, int pipi) override;
    int LoadDrum(std::string_view name, int slot) override;
    // At the track's own frequency, twin 0.
    void PlayPreviewNote(int track, int key, int ms) override;
    void StartPreviewNote(int track, int key) override;
    // Stops the note the last StartPreviewNote started.
    void StopPreviewNote() override;
    void SeekPlayback(int step) override;

    SoundEngine& engine() { return engine_; }

private:
    SoundEngine& engine_;
    int previewTrack_ = -1;
    int previewKey_ = 0;
};

}  // namespace tav::sound
