// SPDX-License-Identifier: GPL-3.0-or-later
// The look-ahead true-peak limiter at the end of the mix: no effect at all while the true
// peak stays at or below its threshold, a smooth gain dip around anything louder.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace tav::sound {

// Works on interleaved float stereo, one frame at a time with a fixed delay, so its output
// does not depend on how the frames are split into blocks. Process is audio-thread safe (no
// allocation); SetRate allocates and is for the UI thread while no audio thread runs.
class PeakLimiter {
public:
    // True peaks above this (-1 dBFS) are brought down to it.
    static constexpr float Threshold = 0.89125094f;
    static constexpr int PeakTaps = 16;       // of the 4x interpolation that finds true peaks
    static constexpr double LookaheadMs = 1.5;
    static constexpr double ReleaseMs = 60.0;

    explicit PeakLimiter(int rate = 48000);
    // Output rate in Hz; clears the state.
    void SetRate(int rate);
    // Empties the delay and releases any gain reduction.
    void Reset();
    // Frames the output lags the input.
    int latency() const { return lookahead_ + PeakTaps / 2; }
    // True while an input frame not yet written out has a sample that is not +0.0f: the
    // output is not over until this turns false.
    bool holdsSound() const { return lastSound_ >= frame_ - latency(); }

    // Writes `frames` frames of limited output into `out` (may equal `in`). Output frame n is
    // input frame n - latency(), times a gain of exactly 1 unless a true peak near it is above
    // Threshold.
    void Process(const float* in, float* out, int frames);

    // Clamps `count` samples to -1..1 in place, as std::clamp does (a NaN stays as it is):
    // the last guard after the limiter.
    static void ClampToFullScale(float* samples, int count);

    // With `on`, every frame's true peak is measured and no shortcut is taken: the plain
    // definition that the fast paths must match sample for sample (for checking them).
    void MeasureEveryFrame(bool on) { measureAll_ = on; }

private:
    // Frames handled per pass of Process's stages.
    static constexpr int BlockFrames = 128;

    float TruePeakAt(std::int64_t j) const;
    // The true peaks of samples j .. j + 15 (as TruePeakAt gives them) into peaks; false where
    // the processor lacks the wide registers for it.
    bool TruePeaks16(std::int64_t j, float* peaks) const;
    void ProcessBlock(const float* in, float* out, int frames);

    int lookahead_ = 72;
    float release_ = 0.0f;  // per-frame factor of the gain's distance to 1
    std::array<std::array<float, PeakTaps>, 3> phases_{};  // quarter, half, three quarters
    // Below this no sample can make a true peak above Threshold: an interpolated point is at
    // most the largest magnitude among its taps times the largest sum of |coefficients|.
    float gate_ = Threshold;
    bool measureAll_ = false;

    // The input, one array per side, each ringMask_ + 1 frames written twice over (at f and
    // f + ringMask_ + 1), so that any ringMask_ + 1 frames in a row lie side by side.
    std::array<std::vector<float>, 2> ring_;
    std::int64_t ringMask_ = 0;
    std::vector<std::int64_t> minIndex_;  // the sliding minimum of the wanted gains: a ring
    std::vector<float> minValue_;         // of increasing values over the look-ahead
    std::int64_t minHead_ = 0;
    std::int64_t minTail_ = 0;
    std::vector<float> held_;  // the released gains of the last lookahead_ + 1 frames
    std::size_t heldAt_ = 0;   // the slot of the next frame's gain
    double heldSum_ = 0;
    int heldBelowOne_ = 0;
    float lastGain_ = 1.0f;
    float lastPeak_ = 0.0f;
    std::int64_t frame_ = 0;     // frames taken in
    static constexpr std::int64_t NoSound = INT64_MIN / 2;
    std::int64_t lastSound_ = NoSound;  // the last frame taken in with a sample not +0.0f
    std::int64_t hotUntil_ = -1;  // frames up to which true peaks must be measured
};

}  // namespace tav::sound
