// SPDX-License-Identifier: GPL-3.0-or-later
// Linear interpolation of a run of sample positions: the inner loop of the mixer.
#pragma once
#include <cstdint>

namespace tav::sound {

inline constexpr int InterpolateSlack = 32;

// Writes out[i] = point[2k] + point[2k + 1] * f for i = 0..n-1, where position + i * step
// (32.32 fixed point, in samples of the data) has integer part k and fraction f; `point`
// must hold every k reached and the InterpolateSlack pairs after the last (value and slope of
// each sample, as SampleBuffer keeps them), which the wide loop may read and not use.
// The fraction is float(low 32 bits) / 2^32, rounded once, and the result is the same, bit
// for bit, whichever code path runs. Any thread; no allocation.
void Interpolate(const float* point, std::uint64_t position, std::uint64_t step, int n, float* out);

// The same samples s[i], added as left[i] += s[i] * gainLeft and right[i] += s[i] * gainRight.
void InterpolateAdd(const float* point, std::uint64_t position, std::uint64_t step, int n, float gainLeft,
                    float gainRight, float* left, float* right);

}  // namespace tav::sound
