// SPDX-License-Identifier: GPL-3.0-or-later
// The engine port on a real sound engine.
#include "editor/engine_port.h"

namespace tav::editor {

// Carries the UI thread's note, transport and preference calls to the sound engine the port was
// built on. Each method passes its arguments on unchanged and in the same order, keeping no state
// and taking no lock here, so ordering and the hand-over to the audio thread rest with the engine.
void SoundEnginePort::StartKeyNote(int track, int key, int frequency, int twin) {
    engine().StartPreviewNote(track, key, frequency, twin);
}
void SoundEnginePort::StopKeyNote(int track, int key, int twin) { engine().StopPreviewNote(track, key, twin); }
void SoundEnginePort::StopAllNotes() { engine().StopAllNotes(); }
void SoundEnginePort::PlaySystemSound(std::string_view name) { engine().PlaySystemSound(name); }

void SoundEnginePort::StartPlayback(int position) { engine().StartPlayback(position); }
void SoundEnginePort::StopPlayback() { engine().StopPlayback(); }
bool SoundEnginePort::Playing() const { return engine().playing(); }
void SoundEnginePort::SetPlaybackPreferences(const sound::PlaybackPreferences& prefs) {
    engine().SetPlaybackPreferences(prefs);
}
sound::PlayDisplay SoundEnginePort::ReadPlayDisplay() const { return engine().ReadPlayDisplay(); }
// The caller's own x is handed on, so read it only when the result is true.
bool SoundEnginePort::TakeViewScroll(int& x) { return engine().TakeViewScroll(x); }
void SoundEnginePort::CollectGarbage() { engine().CollectGarbage(); }

}  // namespace tav::editor
