// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed set of channels (melody track x octave x twin, drums, system sounds) and the
// per-track voice state, with the pan and volume operations of the playing notes.
#pragma once
#include <array>
#include <cstdint>

#include "sound/channel.h"

namespace tav::sound {

inline constexpr int MelodyTracks = 8;
inline constexpr int Octaves = 8;
inline constexpr int Twins = 2;
inline constexpr int DrumSlots = 8;

// Per melody track: the key now sounding (255 = none) and the twin in use.
struct VoiceState {
    std::uint8_t currentKey = 255;
    std::uint8_t twin = 0;
};

// Every channel of the program. Audio thread only (tests drive it on one thread).
struct ChannelTable {
    std::array<std::array<std::array<Channel, Twins>, Octaves>, MelodyTracks> melody{};
    std::array<Channel, DrumSlots> drum{};
    // The system-sound channel: metronome clicks and the about box's sound; a new sound cuts
    // the previous one.
    Channel system{};
    std::array<VoiceState, MelodyTracks> voice{};

    // Channel [track][octave][twin]; indices are taken modulo their ranges' sizes.
    Channel& Melody(int track, int octave, int twin);
    Channel& Drum(int slot);

    // Adds every playing channel into the interleaved stereo buffer `mix`; with `sinc` through
    // the band-limited resampler, else by linear interpolation.
    void MixInto(float* mix, int frames, int outputRate, float gain, const SincTable* sinc = nullptr);
};

// Pan index 0..12 / volume 0..254 of a drum slot 0..7.
void SetDrumPan(ChannelTable& table, int pan, int slot);
void SetDrumVolume(ChannelTable& table, int volume, int slot);
// Pan / volume of the channel of the note now sounding on melody track 0..7; nothing when the
// track is silent.
void SetMelodyPan(ChannelTable& table, int pan, int track);
void SetMelodyVolume(ChannelTable& table, int volume, int track);

}  // namespace tav::sound
