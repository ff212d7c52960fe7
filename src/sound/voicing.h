// SPDX-License-Identifier: GPL-3.0-or-later
// Note voicing: keys to octaves, channels and rates, twin switching, drums and previews.
#pragma once
#include <array>
#include <cstdint>

#include "sound/channel_table.h"

namespace tav::sound {

// The equal-tempered frequencies in Hz of the octave above middle C, C to B.
inline constexpr std::array<double, 12> NoteFrequencyTable = {
    261.6255653006,  277.18263097687, 293.66476791741, 311.12698372208,
    329.62755691287, 349.228231433,   369.99442271163, 391.99543598175,
    415.30469757995, 440.0,           466.16376151809, 493.88330125612};

// The rate of octave 0..7 for note 0..11 at track frequency (1000 = normal pitch).
std::uint32_t MelodyRate(int octave, int note, std::uint32_t frequency);
// The rate of a drum key 0..95: key x 800 + 100.
constexpr std::uint32_t DrumRate(int key) { return static_cast<std::uint32_t>(key) * 800u + 100u; }

// All of these act on the channel table; audio thread only (the engine runs them there).
// Each does nothing where its channel does not exist or a key is above 95.

// Retunes all sixteen channels of melody track 0..7 to note 0..11.
void SetMelodyFrequency(ChannelTable& table, int track, int note, std::uint32_t frequency);
void MelodyNoteOn(ChannelTable& table, int track, int key, std::uint32_t frequency, int pipi);
void MelodyNoteRelease(ChannelTable& table, int track, int pipi);
void DrumNoteOn(ChannelTable& table, int key, int slot);
// Start of a preview on track 0..15 (twin 0..1 for melody tracks), at PreviewVolume and
// centre pan; the voice state is not changed. A drum preview restarts the drum sample.
void StartPreviewNote(ChannelTable& table, int track, int key, std::uint32_t frequency, int twin);
void StopPreviewNote(ChannelTable& table, int track, int key, int twin);
// Stops every melody and drum channel (positions kept) and silences every voice.
void StopAllNotes(ChannelTable& table);

}  // namespace tav::sound
