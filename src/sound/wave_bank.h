// SPDX-License-Identifier: GPL-3.0-or-later
// The bank of 100 single-cycle waveforms and the octave buffers built from a waveform.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "sound/sample_buffer.h"

namespace tav::sound {

inline constexpr int WaveCount = 100;
inline constexpr int WaveLength = 256;

struct OctaveRow {
    int waveSize;    // samples per cycle in the buffer
    int freqFactor;  // rate factor of the octave
    int pipiCycles;  // cycles in a pipi buffer
};
inline constexpr std::array<OctaveRow, 8> OctaveTable = {{
    {256, 1, 4},
    {256, 2, 8},
    {128, 4, 12},
    {128, 8, 16},
    {64, 16, 20},
    {32, 32, 24},
    {16, 64, 28},
    {8, 128, 32},
}};

// The melody channels' native rate.
inline constexpr int MelodySampleRate = 22050;

// 100 waveforms of 256 signed samples each. UI thread.
class WaveBank {
public:
    // Copies the first 25600 bytes of `bytes` into the bank. Returns 1; 0 when there are
    // fewer (the bank is then silent).
    int LoadWaveBank(std::span<const std::uint8_t> bytes);
    // Empties the bank (silent waveforms). Returns 1.
    int FreeWaveBank();
    bool loaded() const { return loaded_; }
    // Waveform 0..99 (callers check the range).
    std::span<const std::int8_t, WaveLength> Wave(int number) const;

private:
    std::array<std::int8_t, WaveCount * WaveLength> samples_{};
    bool loaded_ = false;
};

// The eight octave buffers of a track playing `wave`: each octave's cycle taken at every
// (256 / waveSize)-th sample with its top bit flipped, once for a looping track or
// pipiCycles times for a pipi track; `sincData` as SampleBuffer::Assign takes it. UI thread
// (allocates).
std::unique_ptr<MelodyBank> BuildMelodyBuffers(std::span<const std::int8_t, WaveLength> wave, int pipi,
                                               bool sincData = true);

}  // namespace tav::sound
