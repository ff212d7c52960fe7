// SPDX-License-Identifier: GPL-3.0-or-later
// Note voicing on the channel table: rates, twin switching, drum hits and previews.
#include "sound/voicing.h"

#include "sound/wave_bank.h"

namespace tav::sound {

namespace {
// Turns keys into starts, stops and rates on the channel table. A melody key splits into an
// octave, which picks the channel, and a note, which sets the rate. A track's VoiceState holds the
// sounding key, 255 for none, and the twin in use; note-on reads and updates both, and release
// needs them to find the channel to end. Drum hits and previews leave that state alone.
bool IsMelody(int track) { return track >= 0 && track < MelodyTracks; }
bool IsDrum(int track) { return track >= MelodyTracks && track < MelodyTracks + DrumSlots; }

void StartDrumPreview(ChannelTable& table, int key, int slot) {
    Channel& c = table.Drum(slot);
    if (!c.exists()) return;
    c.Stop();
    c.Rewind();
    c.SetFrequency(DrumRate(key));
    c.SetVolume(PreviewVolume);
    c.SetPan(0);
    c.PlayOnce();
}
}  // namespace

// Octave 0, note 9 at frequency 1000 gives 256 x 440 x 1 x 0.125 = 14080, which plays a 256-sample
// cycle at 55 Hz. The track frequency is added in samples per second, so 1010 gives 14090.
std::uint32_t MelodyRate(int octave, int note, std::uint32_t frequency) {
    const OctaveRow& row = OctaveTable[static_cast<std::size_t>(octave & 7)];
    const double rate = static_cast<double>(row.waveSize) * NoteFrequencyTable[static_cast<std::size_t>(note % 12)] *
                            static_cast<double>(row.freqFactor) * 0.125 +
                        (static_cast<double>(frequency) - 1000.0);
    return rate <= 0.0 ? 0u : static_cast<std::uint32_t>(rate);
}

void SetMelodyFrequency(ChannelTable& table, int track, int note, std::uint32_t frequency) {
    if (!IsMelody(track) || note < 0 || note > 11) return;
    for (int o = 0; o < Octaves; ++o) {
        const std::uint32_t rate = MelodyRate(o, note, frequency);
        // Both twins are retuned, so after a key change the twin still finishing its last pass
        // takes the new rate too.
        for (int w = 0; w < Twins; ++w) table.Melody(track, o, w).SetFrequency(rate);
    }
}

void MelodyNoteOn(ChannelTable& table, int track, int key, std::uint32_t frequency, int pipi) {
    if (!IsMelody(track) || key < 0 || key > 95) return;
    VoiceState& v = table.voice[static_cast<std::size_t>(track)];
    const int o = key / 12;
    const int n = key % 12;
    if (!table.Melody(track, o, v.twin).exists()) return;
    const int cur = v.currentKey;
    if (cur == 255) {
        SetMelodyFrequency(table, track, n, frequency);
        if (pipi != 0)
            table.Melody(track, o, v.twin).PlayOnce();
        else
            table.Melody(track, o, v.twin).PlayLooped();
        v.currentKey = static_cast<std::uint8_t>(key);
        return;
    }
    // The old note ends after the pass under way; the other twin takes over.
    if (pipi == 0) table.Melody(track, cur / 12, v.twin).PlayOnce();
    v.twin = static_cast<std::uint8_t>(1 - v.twin);
    // A repeated key keeps the rates already set, even if `frequency` has changed since.
    if (cur != key) SetMelodyFrequency(table, track, n, frequency);
    if (pipi != 0)
        table.Melody(track, o, v.twin).PlayOnce();
    else
        table.Melody(track, o, v.twin).PlayLooped();
    v.currentKey = static_cast<std::uint8_t>(key);
}

void MelodyNoteRelease(ChannelTable& table, int track, int pipi) {
    if (!IsMelody(track)) return;
    VoiceState& v = table.voice[static_cast<std::size_t>(track)];
    if (v.currentKey == 255) return;
    // A looped note ends on a cycle boundary; a pipi burst plays out by itself.
    if (pipi == 0) table.Melody(track, v.currentKey / 12, v.twin).PlayOnce();
    // The twin is kept, and a second release finds 255 and does nothing.
    v.currentKey = 255;
}

void DrumNoteOn(ChannelTable& table, int key, int slot) {
    if (slot < 0 || slot >= DrumSlots || key < 0 || key > 95) return;
    Channel& c = table.Drum(slot);
    if (!c.exists()) return;
    // A hit during the previous one cuts it and starts the sample from its beginning.
    c.Stop();
    c.Rewind();
    c.SetFrequency(DrumRate(key));
    c.PlayOnce();
}

void StartPreviewNote(ChannelTable& table, int track, int key, std::uint32_t frequency, int twin) {
    if (key < 0 || key > 95) return;
    if (IsDrum(track)) {
        StartDrumPreview(table, key, track - MelodyTracks);
        return;
    }
    if (!IsMelody(track)) return;
    Channel& c = table.Melody(track, key / 12, twin);
    if (!c.exists()) return;
    // This retunes the whole track, so a song note sounding on it changes pitch as well.
    SetMelodyFrequency(table, track, key % 12, frequency);
    c.SetVolume(PreviewVolume);
    c.SetPan(0);
    c.PlayLooped();
}

void StopPreviewNote(ChannelTable& table, int track, int key, int twin) {
    if (key < 0 || key > 95) return;
    if (IsDrum(track)) {
        Channel& c = table.Drum(track - MelodyTracks);
        c.Stop();
        c.Rewind();
        return;
    }
    if (!IsMelody(track)) return;
    // The key must be the one the preview started with, since its octave picks the channel.
    table.Melody(track, key / 12, twin).Stop();
}

void StopAllNotes(ChannelTable& table) {
    for (auto& track : table.melody)
        for (auto& octave : track)
            for (auto& channel : octave) channel.Stop();
    for (auto& channel : table.drum) channel.Stop();
    // With 255 the next note-on starts afresh instead of handing over from a stopped channel.
    for (auto& v : table.voice) v.currentKey = 255;
}

}  // namespace tav::sound
