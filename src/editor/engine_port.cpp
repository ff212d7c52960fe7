// SPDX-License-Identifier: GPL-3.0-or-later
// The engine port on a real sound engine.
#include "editor/engine_port.h"

namespace tav::editor {

int SoundEnginePort::SetMelodyWave(int track, int waveNumber, int pipi) {
    return sound_.SetMelodyWave(track, waveNumber, pipi);
}
int SoundEnginePort::LoadDrum(std::string_view name, int slot) { return sound_.LoadDrum(name, slot); }
void SoundEnginePort::PlayPreviewNote(int track, int key, int ms) { sound_.PlayPreviewNote(track, key, ms); }
void SoundEnginePort::StartPreviewNote(int track, int key) { sound_.StartPreviewNote(track, key); }
void SoundEnginePort::StopPreviewNote() { sound_.StopPreviewNote(); }
void SoundEnginePort::SeekPlayback(int step) { sound_.SeekPlayback(step); }

void SoundEnginePort::StartKeyNote(int track, int key, int frequency, int twin) {
    engine_.StartPreviewNote(track, key, frequency, twin);
}
void SoundEnginePort::StopKeyNote(int track, int key, int twin) { engine_.StopPreviewNote(track, key, twin); }
void SoundEnginePort::StopAllNotes() { engine_.StopAllNotes(); }
void SoundEnginePort::PlaySystemSound(std::string_view name) { engine_.PlaySystemSound(name); }

void SoundEnginePort::StartPlayback(int position) { engine_.StartPlayback(position); }
void SoundEnginePort::StopPlayback() { engine_.StopPlayback(); }
bool SoundEnginePort::Playing() const { return engine_.playing(); }
void SoundEnginePort::SetPlaybackPreferences(const sound::PlaybackPreferences& prefs) {
    engine_.SetPlaybackPreferences(prefs);
}
sound::PlayDisplay SoundEnginePort::ReadPlayDisplay() const { return engine_.ReadPlayDisplay(); }
bool SoundEnginePort::TakeViewScroll(int& x) { return engine_.TakeViewScroll(x); }
void SoundEnginePort::CollectGarbage() { engine_.CollectGarbage(); }

}  // namespace tav::editor
