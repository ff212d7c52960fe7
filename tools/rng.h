// SPDX-License-Identifier: GPL-3.0-or-later
// A small seeded pseudo-random generator, so every generated file is the same on every run.
#pragma once
#include <cstdint>

namespace tav::tools {

// SplitMix64: tiny, fast, and identical on every platform for a given seed.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    // Uniform in [-1, 1).
    double Bipolar() { return Unit() * 2.0 - 1.0; }

private:
    std::uint64_t state_;
};

}  // namespace tav::tools
