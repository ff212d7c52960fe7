// SPDX-License-Identifier: GPL-3.0-or-later
// The inverses of the MIDI export's mappings: velocity, pan, pitch bend, program and drum key.
#include <algorithm>
#include <cstdlib>

#include "sound/midi_import.h"

namespace tav::sound {
namespace {

constexpr int WaveCount = 100;
// The drum key whose rate (key x 800 + 100) comes nearest to the samples' 22050 per second.
constexpr int NaturalDrumKey = 28;
constexpr int LastKey = 95;

}  // namespace

int VolumeForVelocity(int velocity) { return std::clamp(velocity, 1, 127) * 2; }

int PanForController(int value) {
    int best = 0;
    for (int pan = 1; pan <= 12; ++pan)
        if (std::abs(PanControllerValue(pan) - value) < std::abs(PanControllerValue(best) - value)) best = pan;
    return best;
}

int FrequencyForBend(int bend) { return std::max(std::clamp(bend, 0, 16383) - PitchBendFor(0), 0); }

int WaveForProgram(int program, int defaultWave) {
    return program >= 0 && program < WaveCount ? program : defaultWave;
}

bool DrumForNote(int note, int& drum, int& key) {
    for (int d = 0; d < song::DrumCount; ++d) {
        // Keys in order of their distance from the natural one, the lower first.
        for (int distance = 0; distance <= LastKey; ++distance) {
            for (int k : {NaturalDrumKey - distance, NaturalDrumKey + distance}) {
                if (k < 0 || k > LastKey || DrumNoteFor(d, k) != note) continue;
                drum = d;
                key = k;
                return true;
            }
        }
    }
    return false;
}

}  // namespace tav::sound
