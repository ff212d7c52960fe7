// SPDX-License-Identifier: GPL-3.0-or-later
// Channel addressing, the mix of all channels and the playing notes' pan and volume.
#include "sound/channel_table.h"

namespace tav::sound {

namespace {
int Wrap(int value, int size) { return ((value % size) + size) % size; }
}  // namespace

Channel& ChannelTable::Melody(int track, int octave, int twin) {
    return melody[static_cast<std::size_t>(Wrap(track, MelodyTracks))]
                 [static_cast<std::size_t>(Wrap(octave, Octaves))]
                 [static_cast<std::size_t>(Wrap(twin, Twins))];
}

Channel& ChannelTable::Drum(int slot) { return drum[static_cast<std::size_t>(Wrap(slot, DrumSlots))]; }

void ChannelTable::MixInto(float* mix, int frames, int outputRate, float gain) {
    for (auto& track : melody)
        for (auto& octave : track)
            for (auto& channel : octave) channel.MixInto(mix, frames, outputRate, gain);
    for (auto& channel : drum) channel.MixInto(mix, frames, outputRate, gain);
    system.MixInto(mix, frames, outputRate, gain);
}

void SetDrumPan(ChannelTable& table, int pan, int slot) {
    if (slot < 0 || slot >= DrumSlots) return;
    table.Drum(slot).SetPan(ChannelPan(pan));
}

void SetDrumVolume(ChannelTable& table, int volume, int slot) {
    if (slot < 0 || slot >= DrumSlots) return;
    table.Drum(slot).SetVolume(ChannelVolume(volume));
}

void SetMelodyPan(ChannelTable& table, int pan, int track) {
    if (track < 0 || track >= MelodyTracks) return;
    const VoiceState& v = table.voice[static_cast<std::size_t>(track)];
    if (v.currentKey == 255) return;
    table.Melody(track, v.currentKey / 12, v.twin).SetPan(ChannelPan(pan));
}

void SetMelodyVolume(ChannelTable& table, int volume, int track) {
    if (track < 0 || track >= MelodyTracks) return;
    const VoiceState& v = table.voice[static_cast<std::size_t>(track)];
    if (v.currentKey == 255) return;
    table.Melody(track, v.currentKey / 12, v.twin).SetVolume(ChannelVolume(volume));
}

}  // namespace tav::sound
