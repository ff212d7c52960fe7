// SPDX-License-Identifier: GPL-3.0-or-later
// Block conversion of rendered float samples to the integers audio files store.
#pragma once
#include <cstdint>
#include <span>

namespace tav::sound {

// A linear gain over frames: gain(f) = start + f * step for frame f of the block, the same on
// both channels of a frame.
struct GainRamp {
    float start = 1.0f;
    float step = 0.0f;
};

// In place: multiplies interleaved stereo samples by the ramp.
void ApplyGain(std::span<float> samples, GainRamp gain);

// out[i] = in[i] clamped to [-1, 1] times 32767, rounded to nearest (ties to even, under the
// default rounding mode). out must be as long as in. Any thread.
void FloatToInt16(std::span<const float> in, std::int16_t* out);
// The same at 24-bit resolution (times 8388607, in float), stored in the top 24 bits of each int32,
// the layout a 32-bit integer write into a 24-bit file expects.
void FloatToInt24(std::span<const float> in, std::int32_t* out);

}  // namespace tav::sound
