// SPDX-License-Identifier: GPL-3.0-or-later
// An engine port for tests that attach a real engine for a while: silent while none is attached.
#pragma once
#include <memory>
#include <string_view>

#include "editor/engine_port.h"
#include "sound/sound_engine.h"

namespace tav::test {

// Forwards engine calls to whichever port is current at the moment of the call, so code under test
// can hold one port while a test attaches and detaches engines. Non-const calls find their target
// through Now(), which falls back to the silent port; two const queries test real_ themselves.
// Nothing is replayed on a switch: preferences or notes sent before Attach stay with the port that
// got them.
class SwitchPort : public editor::EnginePort {
public:
    void Attach(sound::SoundEngine& engine) { real_ = std::make_unique<editor::SoundEnginePort>(engine); }
    void Detach() { real_.reset(); }

    int SetMelodyWave(int track, int waveNumber, int pipi) override { return Now().SetMelodyWave(track, waveNumber, pipi); }
    int LoadDrum(std::string_view name, int slot) override { return Now().LoadDrum(name, slot); }
    void PlayPreviewNote(int track, int key, int ms) override { Now().PlayPreviewNote(track, key, ms); }
    void StartPreviewNote(int track, int key) override { Now().StartPreviewNote(track, key); }
    void StopPreviewNote() override { Now().StopPreviewNote(); }
    void SeekPlayback(int step) override { Now().SeekPlayback(step); }
    void StartKeyNote(int track, int key, int frequency, int twin) override {
        Now().StartKeyNote(track, key, frequency, twin);
    }
    void StopKeyNote(int track, int key, int twin) override { Now().StopKeyNote(track, key, twin); }
    void StopAllNotes() override { Now().StopAllNotes(); }
    void PlaySystemSound(std::string_view name) override { Now().PlaySystemSound(name); }
    // Reports only whether an engine is attached; the attached port's own answer is not asked for.
    bool CanPlay() const override { return real_ != nullptr; }
    void StartPlayback(int position) override { Now().StartPlayback(position); }
    void StopPlayback() override { Now().StopPlayback(); }
    bool Playing() const override { return real_ ? real_->Playing() : false; }
    void SetPlaybackPreferences(const sound::PlaybackPreferences& prefs) override { Now().SetPlaybackPreferences(prefs); }
    sound::PlayDisplay ReadPlayDisplay() const override { return real_ ? real_->ReadPlayDisplay() : sound::PlayDisplay{}; }
    bool TakeViewScroll(int& x) override { return Now().TakeViewScroll(x); }
    void CollectGarbage() override { Now().CollectGarbage(); }

private:
    // The cast names the common base, so both branches yield one reference type. Being non-const,
    // this cannot serve the const queries above.
    editor::EnginePort& Now() { return real_ ? static_cast<editor::EnginePort&>(*real_) : silent_; }

    editor::SilentEnginePort silent_;
    std::unique_ptr<editor::SoundEnginePort> real_;
};

}  // namespace tav::test
