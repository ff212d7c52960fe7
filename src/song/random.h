// SPDX-License-Identifier: GPL-3.0-or-later
// The program's one uniform pseudo-random generator (a linear congruential generator).
#pragma once
#include <cstdint>

namespace tav::song {

// Integers 0..32767 from a 32-bit state that becomes state * 214013 + 2531011 on each draw;
// a draw returns bits 16 to 30 of the new state. Starts at state 1 and is never reseeded,
// so every run yields the same sequence. One object lives in the workspace; everything that
// draws random numbers (default pan/volume, the random volume curve, random MIDI programs)
// shares it. UI thread only.
class RandomGenerator {
public:
    static constexpr int Max = 32767;

    // The next value, 0..Max.
    int Next() {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 0x7FFFu);
    }
    std::uint32_t State() const { return state_; }

private:
    std::uint32_t state_ = 1;
};

}  // namespace tav::song
