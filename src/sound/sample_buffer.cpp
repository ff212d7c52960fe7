// SPDX-License-Identifier: GPL-3.0-or-later
// Filling a sample buffer with its guard byte.
#include "sound/sample_buffer.h"

namespace tav::sound {

void SampleBuffer::Assign(const std::uint8_t* samples, std::size_t count, int rate) {
    nativeRate = rate;
    data.clear();
    value.clear();
    slope.clear();
    if (count == 0) return;
    data.reserve(count + 1);
    data.assign(samples, samples + count);
    data.push_back(samples[0]);
    value.resize(count + 1);
    for (std::size_t i = 0; i <= count; ++i) value[i] = (static_cast<float>(data[i]) - 128.0f) / 128.0f;
    slope.resize(count);
    for (std::size_t i = 0; i < count; ++i) slope[i] = value[i + 1] - value[i];
}

}  // namespace tav::sound
