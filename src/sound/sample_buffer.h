// SPDX-License-Identifier: GPL-3.0-or-later
// Sample data that channels play: 8-bit unsigned mono buffers built off the audio thread.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace tav::sound {

// Anything the UI thread hands to the audio thread and gets back for freeing.
struct Retirable {
    virtual ~Retirable() = default;
};

// One channel's data: unsigned 8-bit mono samples (128 = silence) at a native rate.
// `data` holds the samples followed by one guard byte equal to the first sample, so the
// mixer can interpolate across the loop point without a branch. Immutable once handed over.
struct SampleBuffer : Retirable {
    std::vector<std::uint8_t> data;  // length() samples + 1 guard byte
    // The same samples for the mixer, two floats each: point[2i] = value(i) and
    // point[2i + 1] = value(i + 1) - value(i), with value(i) = (data[i] - 128) / 128, so
    // interpolation is one multiply-add and both numbers come with one load. LoopReach pairs
    // and a slack of 32 (what the mixer's wide loop reads ahead) follow, continuing the loop
    // (pair length() + i is pair i mod length()), so a looped pass can run on past the end
    // without a wrap.
    std::vector<float> point;
    static constexpr int LoopReach = 1024;
    static constexpr int PointSlack = 32;  // InterpolateSlack
    // The values again for the band-limited resampler, in three segments of length() samples
    // with PadSamples before and after them: looped on both sides, looped before and silent
    // after (the last pass of a loop), and silent on both sides.
    std::vector<float> padded;
    int nativeRate = 22050;

    enum class Edges { Looped = 0, LastPass = 1, Once = 2 };
    static constexpr int PadSamples = 64;  // SincTable::MaxReach
    // Sample 0 of a segment of `padded`; valid from -PadSamples to length() + PadSamples - 1.
    const float* Padded(Edges edges) const {
        return padded.data() + static_cast<std::size_t>(edges) * (length() + 2 * PadSamples) + PadSamples;
    }

    // Takes the samples and adds the guard byte; without `sincData`, `padded` stays empty (for
    // an engine that never resamples with sinc). UI thread (allocates).
    void Assign(const std::uint8_t* samples, std::size_t count, int rate, bool sincData = true);
    std::uint32_t length() const {
        return data.empty() ? 0u : static_cast<std::uint32_t>(data.size() - 1);
    }
};

// The eight octave buffers of one melody track; both twins of an octave play the same buffer.
struct MelodyBank : Retirable {
    std::array<SampleBuffer, 8> octave;
};

}  // namespace tav::sound
