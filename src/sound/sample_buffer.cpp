// SPDX-License-Identifier: GPL-3.0-or-later
// Filling a sample buffer with its guard byte.
#include "sound/sample_buffer.h"

namespace tav::sound {

void SampleBuffer::Assign(const std::uint8_t* samples, std::size_t count, int rate) {
    nativeRate = rate;
    data.clear();
    if (count == 0) return;
    data.reserve(count + 1);
    data.assign(samples, samples + count);
    data.push_back(samples[0]);
}

}  // namespace tav::sound
