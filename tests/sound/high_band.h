// SPDX-License-Identifier: GPL-3.0-or-later
// The part of a signal above a frequency, for the sound tests' click and drum measures.
#pragma once
#include <cmath>
#include <vector>

namespace tav::test {

// Signal s (at `rate` samples per second) without its content below `hz`: an eighth-order
// Butterworth high-pass run forwards and backwards, so nothing moves in time.
inline std::vector<double> Above(std::vector<double> s, double hz, double rate) {
    constexpr double kPi = 3.14159265358979323846;
    for (const double q : {0.5411961, 1.3065630}) {
        const double w = 2.0 * kPi * hz / rate, cw = std::cos(w), alpha = std::sin(w) / (2.0 * q);
        const double a0 = 1 + alpha;
        const double b0 = (1 + cw) / 2 / a0, b1 = -(1 + cw) / a0, b2 = b0, a1 = -2 * cw / a0, a2 = (1 - alpha) / a0;
        for (const bool backwards : {false, true}) {
            double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
            const std::size_t n = s.size();
            for (std::size_t k = 0; k < n; ++k) {
                double& v = s[backwards ? n - 1 - k : k];
                const double y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
                x2 = x1;
                x1 = v;
                y2 = y1;
                y1 = y;
                v = y;
            }
        }
    }
    return s;
}

}  // namespace tav::test
