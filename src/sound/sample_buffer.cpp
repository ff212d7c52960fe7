// SPDX-License-Identifier: GPL-3.0-or-later
// Filling a sample buffer with its guard byte.
#include "sound/sample_buffer.h"

namespace tav::sound {

void SampleBuffer::Assign(const std::uint8_t* samples, std::size_t count, int rate, bool sincData) {
    nativeRate = rate;
    data.clear();
    point.clear();
    padded.clear();
    // With no samples all three vectors stay empty; returning here also keeps samples[0] and the
    // modulo by count below from being reached.
    if (count == 0) return;
    data.reserve(count + 1);
    data.assign(samples, samples + count);
    data.push_back(samples[0]);
    const auto valueOf = [&](std::size_t i) { return (static_cast<float>(data[i]) - 128.0f) / 128.0f; };
    point.resize(2 * (count + LoopReach + PointSlack));
    for (std::size_t i = 0; i < count; ++i) {
        point[2 * i] = valueOf(i);
        // For the last sample valueOf(i + 1) reads the guard byte, so its difference leads back to
        // the first sample.
        point[2 * i + 1] = valueOf(i + 1) - valueOf(i);
    }
    // The modulo also covers buffers shorter than this tail: with 3 samples, pair 7 is a copy of
    // pair 1.
    for (std::size_t i = count; i < count + LoopReach + PointSlack; ++i) {
        point[2 * i] = point[2 * (i % count)];
        point[2 * i + 1] = point[2 * (i % count) + 1];
    }
    if (!sincData) return;
    const auto n = static_cast<std::ptrdiff_t>(count);
    const std::ptrdiff_t segment = n + 2 * PadSamples;
    padded.assign(static_cast<std::size_t>(3 * segment), 0.0f);
    for (std::ptrdiff_t i = -PadSamples; i < n + PadSamples; ++i) {
        // The remainder of a negative i is negative or zero, so n is added: with n = 5, i = -64
        // gives -4, then 1.
        const float wrapped = valueOf(static_cast<std::size_t>(((i % n) + n) % n));
        const bool inside = i >= 0 && i < n;
        const auto at = static_cast<std::size_t>(i + PadSamples);
        padded[at] = wrapped;
        padded[static_cast<std::size_t>(segment) + at] = inside || i < 0 ? wrapped : 0.0f;
        padded[static_cast<std::size_t>(2 * segment) + at] = inside ? wrapped : 0.0f;
    }
}

}  // namespace tav::sound
