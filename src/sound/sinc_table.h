// SPDX-License-Identifier: GPL-3.0-or-later
// The windowed-sinc kernels of the band-limited resampler, one per cut-off, as phase tables.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace tav::sound {

// One kernel: `taps` coefficients (a multiple of 8) for the data samples k - half + 1 .. k + half
// around position k + phase, tabulated at Phases + 1 phases; row p holds the taps' values at
// phase p / Phases, then their differences to row p + 1, for linear interpolation between rows.
struct SincKernel {
    int taps = 0;
    int half = 0;
    const float* rows = nullptr;
};

// The kernels for every speed at which a buffer can play against the output: the first for
// speeds up to 1 (cut-off at the buffer's Nyquist rate), then one for each eighth of an octave
// faster, up to 8 (cut-off at or just below the output's). Immutable; any thread.
class SincTable {
public:
    static constexpr int Phases = 64;
    static constexpr int PhaseBits = 6;
    static constexpr int ZeroCrossings = 8;  // each side, in samples of the lower rate
    static constexpr int Kernels = 25;
    // Data samples a kernel may reach before and after the position (the padding that
    // SampleBuffer keeps around its samples).
    static constexpr int MaxReach = 64;

    // The one table of the program, built on first use (the engine's constructor, on the UI
    // thread, makes that use).
    static const SincTable& Shared();

    // The kernel for a position step of 32.32 fixed point (data samples per output frame).
    const SincKernel& ForStep(std::uint64_t step) const;
    const SincKernel& kernel(int index) const { return kernels_[static_cast<std::size_t>(index)]; }

private:
    SincTable();
    std::array<SincKernel, Kernels> kernels_{};
    std::array<std::uint64_t, Kernels> maxStep_{};  // the largest step each kernel serves
    std::vector<float> storage_;
};

// Adds, for i = 0..n-1, the band-limited value of `data` at position + i * step (32.32 fixed
// point) times gainLeft and gainRight into left[i] and right[i]. `data` points at sample 0 of
// samples padded by SincTable::MaxReach on both sides. Any thread; no allocation.
void SincInterpolateAdd(const float* data, const SincKernel& kernel, std::uint64_t position, std::uint64_t step,
                        int n, float gainLeft, float gainRight, float* left, float* right);

}  // namespace tav::sound
