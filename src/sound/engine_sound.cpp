// SPDX-License-Identifier: GPL-3.0-or-later
// The core's sound calls carried out on the engine.
#include "sound/engine_sound.h"

namespace tav::sound {

namespace {
int TrackFrequency(const song::Song& song, int track) {
    // An index outside 0..TrackCount-1 gets 1000 and never reaches song.track().
    if (track < 0 || track >= song::TrackCount) return 1000;
    return song.track(track).frequency;
}
}  // namespace

int EngineSound::SetMelodyWave(int track, int waveNumber, int pipi) {
    return engine_.SetMelodyWave(track, waveNumber, pipi);
}

int EngineSound::LoadDrum(std::string_view name, int slot) { return engine_.LoadDrum(name, slot); }

void EngineSound::PlayPreviewNote(int track, int key, int ms) {
    engine_.PlayPreviewNote(track, key, TrackFrequency(engine_.song(), track), ms);
}

void EngineSound::StartPreviewNote(int track, int key) {
    // Only one held preview is remembered, so the old one is stopped before its track and key are
    // overwritten; afterwards StopPreviewNote could no longer name it.
    if (previewTrack_ >= 0) engine_.StopPreviewNote(previewTrack_, previewKey_, 0);
    previewTrack_ = track;
    previewKey_ = key;
    engine_.StartPreviewNote(track, key, TrackFrequency(engine_.song(), track), 0);
}

void EngineSound::StopPreviewNote() {
    if (previewTrack_ < 0) return;
    engine_.StopPreviewNote(previewTrack_, previewKey_, 0);
    // A negative track means no preview is held, so a second stop returns early; previewKey_ keeps
    // its old value, which is not read until the next start sets it.
    previewTrack_ = -1;
}

void EngineSound::SeekPlayback(int step) { engine_.SeekPlayback(step); }

}  // namespace tav::sound
