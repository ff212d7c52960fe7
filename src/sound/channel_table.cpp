// SPDX-License-Identifier: GPL-3.0-or-later
// Channel addressing, the mix of all channels and the playing notes' pan and volume.
#include "sound/channel_table.h"

#include <algorithm>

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

void ChannelTable::MixInto(float* mix, int frames, int outputRate, float gain, const SincTable* sinc) {
    // Each chunk is mixed into separate left and right sums, so the sums run without
    // shuffles; the channels are added in a fixed order, so the result is the same as adding
    // them one by one into the interleaved buffer.
    alignas(16) float left[MixChunkFrames];
    alignas(16) float right[MixChunkFrames];
    for (int start = 0; start < frames; start += MixChunkFrames) {
        const int n = std::min(MixChunkFrames, frames - start);
        float* out = mix + 2 * start;
        bool split = false;
        const auto add = [&](Channel& channel) {
            if (!channel.playing() || !channel.exists()) return;
            if (!split) {
                for (int i = 0; i < n; ++i) {
                    left[i] = out[2 * i];
                    right[i] = out[2 * i + 1];
                }
                split = true;
            }
            channel.MixPlanar(left, right, n, outputRate, channel.gain().left * gain, channel.gain().right * gain,
                              sinc);
        };
        for (auto& track : melody)
            for (auto& octave : track)
                for (auto& channel : octave) add(channel);
        for (auto& channel : drum) add(channel);
        add(system);
        if (!split) continue;
        for (int i = 0; i < n; ++i) {
            out[2 * i] = left[i];
            out[2 * i + 1] = right[i];
        }
    }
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
