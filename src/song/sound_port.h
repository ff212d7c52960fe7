// SPDX-License-Identifier: GPL-3.0-or-later
// The sound calls the core's edits make: instrument rebuilds, key previews and the position
// playback starts from.
#pragma once
#include <string_view>

namespace tav::song {

// Implemented on the sound engine (the editor's engine port, the headless tools); tests record
// the calls. UI thread.
class SoundPort {
public:
    virtual ~SoundPort() = default;

    // Rebuilds a track's channels from its instrument; 1 on success.
    virtual int SetMelodyWave(int track, int waveNumber, int pipi) = 0;
    virtual int LoadDrum(std::string_view name, int slot) = 0;
    // Previews of a key on a track at the track's frequency; PlayPreviewNote returns after `ms`
    // milliseconds.
    virtual void PlayPreviewNote(int track, int key, int ms) = 0;
    virtual void StartPreviewNote(int track, int key) = 0;
    // Stops the note the last StartPreviewNote started.
    virtual void StopPreviewNote() = 0;
    // Playback position while stopped.
    virtual void SeekPlayback(int step) = 0;
};

// Sound calls that go nowhere: where no engine is attached.
class SilentSound : public virtual SoundPort {
public:
    int SetMelodyWave(int, int, int) override { return 1; }
    int LoadDrum(std::string_view, int) override { return 1; }
    void PlayPreviewNote(int, int, int) override {}
    void StartPreviewNote(int, int) override {}
    void StopPreviewNote() override {}
    void SeekPlayback(int) override {}
};

}  // namespace tav::song
