// SPDX-License-Identifier: GPL-3.0-or-later
// Loading the waveform bank and building a melody track's octave buffers.
#include "sound/wave_bank.h"

#include <algorithm>
#include <vector>

namespace tav::sound {

// Keeps the waveform samples and turns one waveform into the octave buffers of a melody track.
// LoadWaveBank fills samples_, Wave gives a view into that storage, and BuildMelodyBuffers thins
// such a view out for each octave. Because the view is not a copy, a later load or free changes
// what it shows.
int WaveBank::LoadWaveBank(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < samples_.size()) {
        // Too short an input also wipes a bank loaded earlier.
        samples_.fill(0);
        loaded_ = false;
        return 0;
    }
    std::transform(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(samples_.size()),
                   samples_.begin(), [](std::uint8_t b) { return static_cast<std::int8_t>(b); });
    loaded_ = true;
    return 1;
}

int WaveBank::FreeWaveBank() {
    samples_.fill(0);
    loaded_ = false;
    return 1;
}

std::span<const std::int8_t, WaveLength> WaveBank::Wave(int number) const {
    const int n = std::clamp(number, 0, WaveCount - 1);
    return std::span<const std::int8_t, WaveLength>(samples_.data() + n * WaveLength, WaveLength);
}

std::unique_ptr<MelodyBank> BuildMelodyBuffers(std::span<const std::int8_t, WaveLength> wave, int pipi,
                                               bool sincData) {
    auto bank = std::make_unique<MelodyBank>();
    std::vector<std::uint8_t> data;
    for (std::size_t o = 0; o < OctaveTable.size(); ++o) {
        const int size = OctaveTable[o].waveSize;
        const int length = pipi != 0 ? size * OctaveTable[o].pipiCycles : size;
        // Octave 4 has 64 samples per cycle, so it takes every 4th sample; its pipi buffer holds
        // 64 x 20 = 1280.
        const int step = WaveLength / size;
        data.assign(static_cast<std::size_t>(length), 0);
        int position = 0;
        for (auto& out : data) {
            // Signed to unsigned: flip the top bit.
            out = static_cast<std::uint8_t>(static_cast<std::uint8_t>(wave[static_cast<std::size_t>(position)]) ^ 0x80);
            position += step;
            // The step divides 256, so each cycle restarts at exactly sample 0 and repeats the
            // same values.
            if (position > 255) position -= 256;
        }
        bank->octave[o].Assign(data.data(), data.size(), MelodySampleRate, sincData);
    }
    return bank;
}

}  // namespace tav::sound
