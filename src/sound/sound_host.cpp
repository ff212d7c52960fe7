// SPDX-License-Identifier: GPL-3.0-or-later
// The sound calls of the Host interface, forwarded to the engine.
#include "sound/sound_host.h"

namespace tav::sound {

namespace {
// Passes the sound calls on to the engine, taking a preview's frequency from the song, or 1000
// when the track is out of range and cannot be looked up. One preview is remembered between calls.
int TrackFrequency(const song::Song& song, int track) {
    if (track < 0 || track >= song::TrackCount) return 1000;
    return song.track(track).frequency;
}
}  // namespace

int SoundHost::SetMelodyWave(int track, int waveNumber, int pipi) {
    return engine_.SetMelodyWave(track, waveNumber, pipi);
}

int SoundHost::LoadDrum(std::string_view name, int slot) { return engine_.LoadDrum(name, slot); }

void SoundHost::PlayPreviewNote(int track, int key, int ms) {
    engine_.PlayPreviewNote(key, track, TrackFrequency(engine_.song(), track), ms);
}

void SoundHost::StartPreviewNote(int track, int key) {
    if (previewTrack_ >= 0) engine_.StopPreviewNote(previewKey_, previewTrack_, 0);
    // Remembered because StopPreviewNote takes no arguments and must repeat the values used here.
    previewTrack_ = track;
    previewKey_ = key;
    engine_.StartPreviewNote(key, track, TrackFrequency(engine_.song(), track), 0);
}

void SoundHost::StopPreviewNote() {
    // A negative previewTrack_ means no preview is held, so a repeated stop posts nothing.
    if (previewTrack_ < 0) return;
    engine_.StopPreviewNote(previewKey_, previewTrack_, 0);
    previewTrack_ = -1;
}

void SoundHost::SeekPlayback(int step) { engine_.SeekPlayback(step); }

}  // namespace tav::sound
