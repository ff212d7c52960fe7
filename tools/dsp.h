// SPDX-License-Identifier: GPL-3.0-or-later
// Filters and envelopes for synthesising the drum, click and meow samples.
#pragma once
#include <cmath>
#include <cstddef>
#include <vector>

namespace tav::tools {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;

using Signal = std::vector<double>;

// Two-pole filter with the usual audio-cookbook coefficient sets; frequencies in Hz.
class Biquad {
public:
    enum class Kind { LowPass, HighPass, BandPass, Peak };

    Biquad() = default;
    Biquad(Kind kind, double rate, double freq, double q, double gainDb = 0.0) { Set(kind, rate, freq, q, gainDb); }

    void Set(Kind kind, double rate, double freq, double q, double gainDb = 0.0) {
        const double w = kTwoPi * freq / rate;
        const double cw = std::cos(w), sw = std::sin(w);
        const double alpha = sw / (2.0 * q);
        double b0 = 0, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
        switch (kind) {
        case Kind::LowPass:
            b0 = (1 - cw) / 2; b1 = 1 - cw; b2 = (1 - cw) / 2;
            a0 = 1 + alpha; a1 = -2 * cw; a2 = 1 - alpha;
            break;
        case Kind::HighPass:
            b0 = (1 + cw) / 2; b1 = -(1 + cw); b2 = (1 + cw) / 2;
            a0 = 1 + alpha; a1 = -2 * cw; a2 = 1 - alpha;
            break;
        case Kind::BandPass:
            b0 = alpha; b1 = 0; b2 = -alpha;
            a0 = 1 + alpha; a1 = -2 * cw; a2 = 1 - alpha;
            break;
        case Kind::Peak: {
            const double a = std::pow(10.0, gainDb / 40.0);
            b0 = 1 + alpha * a; b1 = -2 * cw; b2 = 1 - alpha * a;
            a0 = 1 + alpha / a; a1 = -2 * cw; a2 = 1 - alpha / a;
            break;
        }
        }
        b0_ = b0 / a0; b1_ = b1 / a0; b2_ = b2 / a0; a1_ = a1 / a0; a2_ = a2 / a0;
    }

    double Run(double x) {
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_; x1_ = x; y2_ = y1_; y1_ = y;
        return y;
    }

    void RunAll(Signal& s) {
        for (double& v : s) v = Run(v);
    }

private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Exponential decay that falls to 1/1000 (-60 dB) after `seconds`.
inline double Decay60(double t, double seconds) { return std::exp(-6.907755 * t / seconds); }

// Linear rise over `seconds` from 0 to 1, then 1.
inline double Attack(double t, double seconds) { return t >= seconds ? 1.0 : t / seconds; }

// Scales the signal so its largest magnitude is `peak`.
inline void Normalize(Signal& s, double peak) {
    double m = 0;
    for (double v : s) m = std::fmax(m, std::fabs(v));
    if (m <= 0) return;
    for (double& v : s) v *= peak / m;
}

// Fades the last `samples` samples smoothly to silence, so the sample ends without a click.
inline void FadeOutTail(Signal& s, std::size_t samples) {
    if (samples > s.size()) samples = s.size();
    const std::size_t start = s.size() - samples;
    for (std::size_t i = 0; i < samples; ++i) {
        const double g = 0.5 + 0.5 * std::cos(kPi * static_cast<double>(i + 1) / static_cast<double>(samples));
        s[start + i] *= g;
    }
}

// Adds `other` into `s` from sample `at`, scaled by `gain`, as far as `s` reaches.
inline void MixInto(Signal& s, const Signal& other, std::size_t at, double gain) {
    for (std::size_t i = 0; i < other.size() && at + i < s.size(); ++i) s[at + i] += other[i] * gain;
}

}  // namespace tav::tools
