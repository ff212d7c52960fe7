// SPDX-License-Identifier: GPL-3.0-or-later
// The bank of 100 single-cycle waveforms played by the melody tracks.
#include "waveform_bank.h"

#include <cmath>
#include <cstdlib>
#include <functional>

#include "dsp.h"
#include "rng.h"

namespace tav::tools {
namespace {

using Cycle = std::array<double, kWaveLength>;
using Shape = std::function<double(double)>;  // phase 0..1 to a value

double Phase(int i) { return static_cast<double>(i) / kWaveLength; }
double Frac(double x) { return x - std::floor(x); }

Cycle FromShape(const Shape& f) {
    Cycle c{};
    for (int i = 0; i < kWaveLength; ++i) c[i] = f(Phase(i));
    return c;
}

// Sum of sine harmonics 1..amps.size() with the given amplitudes and phases (in cycles).
Cycle Additive(const std::vector<double>& amps, const std::vector<double>& phases = {}) {
    Cycle c{};
    for (std::size_t h = 0; h < amps.size(); ++h) {
        if (amps[h] == 0) continue;
        const double ph = h < phases.size() ? phases[h] : 0.0;
        for (int i = 0; i < kWaveLength; ++i)
            c[i] += amps[h] * std::sin(kTwoPi * (static_cast<double>(h + 1) * Phase(i) + ph));
    }
    return c;
}

// Harmonic amplitudes from a function of the harmonic number, up to `count`.
std::vector<double> Spectrum(int count, const std::function<double(int)>& amp) {
    std::vector<double> a(static_cast<std::size_t>(count));
    for (int h = 1; h <= count; ++h) a[static_cast<std::size_t>(h - 1)] = amp(h);
    return a;
}

// Vowel-like spectrum: a glottal roll-off shaped by resonances at harmonic numbers.
std::vector<double> Formants(const std::vector<std::array<double, 3>>& peaks, int count = 48) {
    return Spectrum(count, [&](int h) {
        double g = 0.15 / std::sqrt(static_cast<double>(h));
        for (const auto& p : peaks) {
            const double d = (h - p[0]) / p[1];
            g += p[2] * std::exp(-0.5 * d * d);
        }
        return g / h * 4.0;
    });
}

Cycle Mix(const Cycle& a, double ga, const Cycle& b, double gb) {
    Cycle c{};
    for (int i = 0; i < kWaveLength; ++i) c[i] = a[i] * ga + b[i] * gb;
    return c;
}

Cycle Quantize(Cycle c, int levels) {
    double m = 0;
    for (double v : c) m = std::fmax(m, std::fabs(v));
    for (double& v : c) v = std::round(v / m * (levels - 1) / 2.0 + (levels - 1) / 2.0) - (levels - 1) / 2.0;
    return c;
}

Cycle SampleAndHold(const Cycle& c, int steps) {
    Cycle out{};
    const int run = kWaveLength / steps;
    for (int i = 0; i < kWaveLength; ++i) out[i] = c[(i / run) * run + run / 2];
    return out;
}

// A cycle of `points` random values, joined by cosine curves (smooth) or held (stepped).
Cycle RandomTable(std::uint64_t seed, int points, bool smooth) {
    Rng rng(seed);
    std::vector<double> v(static_cast<std::size_t>(points));
    for (double& x : v) x = rng.Bipolar();
    Cycle c{};
    const double run = static_cast<double>(kWaveLength) / points;
    for (int i = 0; i < kWaveLength; ++i) {
        const double pos = i / run;
        const int k = static_cast<int>(pos);
        if (!smooth) {
            c[i] = v[static_cast<std::size_t>(k)];
            continue;
        }
        const double t = pos - k;
        const double w = 0.5 - 0.5 * std::cos(kPi * t);
        c[i] = v[static_cast<std::size_t>(k)] * (1 - w) + v[static_cast<std::size_t>((k + 1) % points)] * w;
    }
    return c;
}

// Harmonics from `from` to `to` with random phases and a 1/h^tilt slope.
Cycle NoiseBand(std::uint64_t seed, int from, int to, double tilt) {
    Rng rng(seed);
    std::vector<double> amps(static_cast<std::size_t>(to)), phases(static_cast<std::size_t>(to));
    for (int h = 1; h <= to; ++h) {
        const double a = 0.6 + 0.4 * rng.Unit();
        phases[static_cast<std::size_t>(h - 1)] = rng.Unit();
        if (h >= from) amps[static_cast<std::size_t>(h - 1)] = a / std::pow(h, tilt);
    }
    return Additive(amps, phases);
}

double Saw(double p) { return 2.0 * Frac(p + 0.5) - 1.0; }
double Pulse(double p, double duty) { return Frac(p) < duty ? 1.0 : -1.0; }
double Triangle(double p) { return 1.0 - 4.0 * std::fabs(Frac(p + 0.25) - 0.5); }
// Triangle whose rise takes `rise` of the cycle.
double Skewed(double p, double rise) {
    const double x = Frac(p);
    return x < rise ? -1.0 + 2.0 * x / rise : 1.0 - 2.0 * (x - rise) / (1.0 - rise);
}
double Fm(double p, double carrier, double mod, double index) {
    return std::sin(kTwoPi * carrier * p + index * std::sin(kTwoPi * mod * p));
}
// A saw reset `ratio` times per cycle of the master: the hard-sync sound.
double Sync(double p, double ratio) { return 2.0 * Frac(Frac(p) * ratio) - 1.0; }

// DC removed, wrap point moved to where the cycle joins itself best, peak at 126.
WaveCycle Finish(Cycle c) {
    double mean = 0;
    for (double v : c) mean += v;
    mean /= kWaveLength;
    for (double& v : c) v -= mean;
    int best = 0;
    double bestCost = 1e300;
    double peak = 0;
    for (double v : c) peak = std::fmax(peak, std::fabs(v));
    auto at = [&](int i) { return c[((i % kWaveLength) + kWaveLength) % kWaveLength]; };
    for (int r = 0; r < kWaveLength; ++r) {
        // The join itself counts most, the roughness around it less: a square is cut in
        // the middle of a level, a ramp at its zero crossing.
        double rough = 0;
        for (int k = -8; k <= 8; ++k) rough += std::fabs(at(r + k) - at(r + k - 1));
        const double jump = std::fabs(at(r) - at(r - 1));
        const double rising = at(r) >= at(r - 1) ? 0.0 : 0.001;
        // The top octaves play every 16th or 32nd sample only; an offset in that subset
        // would click when such a note starts or stops.
        double offset = 0;
        for (int step : {32, 16, 8}) {
            double sum = 0;
            for (int i = 0; i < kWaveLength; i += step) sum += at(r + i);
            offset += std::fabs(sum / (kWaveLength / step)) * (step == 32 ? 3.0 : step == 16 ? 1.5 : 0.75);
        }
        const double cost = 10.0 * jump + rough + 0.05 * std::fabs(at(r)) + rising * peak + offset;
        if (cost < bestCost - 1e-12) {
            bestCost = cost;
            best = r;
        }
    }
    WaveCycle out{};
    for (int i = 0; i < kWaveLength; ++i) {
        long q = std::lround(c[(i + best) % kWaveLength] / peak * 126.0);
        if (q > 127) q = 127;
        if (q < -128) q = -128;
        out[i] = static_cast<std::int8_t>(q);
    }
    return out;
}

std::vector<Cycle> SoftTones() {
    return {
        FromShape([](double p) { return std::sin(kTwoPi * p); }),
        Additive({1.0, 0.18}),
        FromShape(Triangle),
        FromShape([](double p) { const double t = Triangle(p); return t * (1.5 - 0.5 * t * t); }),
        Additive(Spectrum(31, [](int h) { return h % 2 ? 1.0 / (h * h * h) : 0.0; })),
        FromShape([](double p) { return std::tanh(2.5 * std::sin(kTwoPi * p)); }),
        Additive({1.0, 0.0, 0.12, 0.0, 0.03}),
        Additive({1.0, 0.25, 0.08, 0.03}),
        FromShape([](double p) { return std::sin(kTwoPi * p + 0.6 * std::sin(kTwoPi * p)); }),
        Additive({1.0, 0.06, 0.2, 0.0, 0.05, 0.0, 0.02}),
    };
}

std::vector<Cycle> Saws() {
    return {
        FromShape(Saw),
        FromShape([](double p) { return -Saw(p); }),
        Additive(Spectrum(24, [](int h) { return 1.0 / h; })),
        Additive(Spectrum(8, [](int h) { return 1.0 / h; })),
        Mix(FromShape(Saw), 0.6, Additive({1.0}), 0.5),
        Mix(FromShape(Saw), 0.7, FromShape([](double p) { return Saw(2 * p); }), 0.4),
        FromShape([](double p) { return Skewed(p, 0.25); }),
        FromShape([](double p) { return Skewed(p, 0.1); }),
        Additive(Spectrum(40, [](int h) { return (1.0 + 0.5 * std::cos(h * 0.9)) / h; })),
        FromShape([](double p) { return 2.0 * std::pow(Frac(p + 0.5), 2.2) - 1.0; }),
    };
}

std::vector<Cycle> Pulses() {
    return {
        FromShape([](double p) { return Pulse(p, 0.5); }),
        Additive(Spectrum(15, [](int h) { return h % 2 ? 1.0 / h : 0.0; })),
        FromShape([](double p) { return Pulse(p, 0.4); }),
        FromShape([](double p) { return Pulse(p, 1.0 / 3.0); }),
        FromShape([](double p) { return Pulse(p, 0.25); }),
        FromShape([](double p) { return Pulse(p, 0.2); }),
        FromShape([](double p) { return Pulse(p, 0.125); }),
        FromShape([](double p) { return Pulse(p, 0.0625); }),
        FromShape([](double p) { return std::tanh(6.0 * std::sin(kTwoPi * p)); }),
        FromShape([](double p) { return std::fmax(-1.0, std::fmin(1.0, 2.5 * Triangle(p))); }),
    };
}

std::vector<Cycle> Organs() {
    return {
        Additive({1.0, 1.0, 0.7}),
        Additive({1.0, 0.8, 0.0, 0.6}),
        Additive({1.0, 0.0, 0.6, 0.0, 0.4}),
        Additive({1.0, 0.8, 0.7, 0.6, 0.0, 0.5, 0.0, 0.45}),
        Additive({1.0, 0.0, 0.5, 0.0, 0.0, 0.0, 0.0, 0.0, 0.3, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.2}),
        Additive(Spectrum(16, [](int h) { return (h % 2 ? 1.0 : 0.6) / h; })),
        Additive(Spectrum(20, [](int h) { return std::exp(-0.5 * std::pow((h - 4.0) / 2.5, 2)) + 0.3 / h; })),
        Additive(Spectrum(21, [](int h) { return h % 2 ? 1.0 / h * (h == 3 || h == 5 ? 1.6 : 1.0) : 0.05; })),
        Additive(Spectrum(32, [](int h) { return 1.0 / (h * h) * 3.0; })),
        Additive({1.0, 0.5, 0.25, 0.12, 0.06, 0.03}),
    };
}

std::vector<Cycle> Nasal() {
    return {
        Additive(Spectrum(24, [](int h) { return std::exp(-0.5 * std::pow((h - 6.0) / 2.0, 2)) + 0.4 / h; })),
        Additive(Spectrum(24, [](int h) { return std::exp(-0.5 * std::pow((h - 4.0) / 1.5, 2)) + std::exp(-0.5 * std::pow((h - 10.0) / 2.0, 2)) * 0.5 + 0.2 / h; })),
        Mix(FromShape(Saw), 0.5, FromShape([](double p) { return Pulse(p, 0.15); }), 0.6),
        Additive(Spectrum(32, [](int h) { return 1.0; })),
        Additive(Spectrum(16, [](int h) { return 1.0 / std::sqrt(static_cast<double>(h)); })),
        Mix(FromShape([](double p) { return Pulse(p, 0.1); }), 0.7, FromShape(Saw), 0.4),
        FromShape([](double p) { return Sync(p, 2.5); }),
        FromShape([](double p) { return Sync(p, 3.7); }),
        FromShape([](double p) { return Sync(p, 5.3) * (1.0 - Frac(p)); }),
        FromShape([](double p) { const double s = std::sin(kTwoPi * p); return s * s * s + 0.4 * std::sin(kTwoPi * 3 * p); }),
    };
}

std::vector<Cycle> Bells() {
    return {
        FromShape([](double p) { return Fm(p, 1, 2, 1.0); }),
        FromShape([](double p) { return Fm(p, 1, 3, 2.0); }),
        FromShape([](double p) { return Fm(p, 1, 4, 1.5); }),
        FromShape([](double p) { return Fm(p, 1, 5, 2.5); }),
        FromShape([](double p) { return Fm(p, 1, 7, 1.8); }),
        FromShape([](double p) { return Fm(p, 2, 7, 2.2); }),
        FromShape([](double p) { return std::sin(kTwoPi * p) * std::sin(kTwoPi * 11 * p) + 0.4 * std::sin(kTwoPi * p); }),
        FromShape([](double p) { return std::sin(kTwoPi * 3 * p) * std::sin(kTwoPi * 8 * p) + 0.5 * std::sin(kTwoPi * p); }),
        Additive({1.0, 0.0, 0.0, 0.0, 0.7, 0.0, 0.5, 0.0, 0.0, 0.0, 0.4, 0.0, 0.3}),
        Mix(NoiseBand(59, 9, 31, 0.3), 0.8, Additive({1.0}), 0.7),
    };
}

std::vector<Cycle> Vowels() {
    return {
        Additive(Formants({{{3.0, 1.2, 1.0}, {5.0, 1.2, 0.6}, {11.0, 2.0, 0.25}}})),    // a
        Additive(Formants({{{2.0, 0.8, 1.0}, {8.0, 1.5, 0.6}, {11.0, 2.0, 0.3}}})),     // e
        Additive(Formants({{{1.2, 0.6, 1.0}, {10.0, 1.5, 0.5}, {13.0, 2.0, 0.3}}})),    // i
        Additive(Formants({{{2.0, 0.8, 1.0}, {3.5, 0.9, 0.7}, {11.0, 2.0, 0.15}}})),    // o
        Additive(Formants({{{1.4, 0.6, 1.0}, {3.0, 0.8, 0.4}, {10.0, 2.0, 0.08}}})),    // u
        Additive(Formants({{{3.0, 1.0, 1.0}, {7.5, 1.5, 0.7}, {11.0, 2.0, 0.3}}})),     // ae
        Additive(Formants({{{2.2, 0.8, 1.0}, {5.5, 1.2, 0.7}, {7.0, 1.5, 0.5}}})),      // er
        Additive(Formants({{{1.0, 0.5, 1.2}, {4.0, 1.5, 0.3}, {12.0, 3.0, 0.2}}})),     // hum
        Additive(Spectrum(48, [](int h) { return 1.0 / std::pow(h, 1.2) * (1.0 + 0.8 * std::cos(h * 0.7)); })),
        Mix(Additive(Formants({{{3.0, 1.5, 1.0}, {6.0, 2.0, 0.6}}})), 1.0, NoiseBand(69, 8, 40, 0.5), 0.35),
    };
}

std::vector<Cycle> Doubled() {
    return {
        Additive({1.0, 0.8}),
        Additive({1.0, 0.0, 0.0, 0.7}),
        Mix(FromShape(Saw), 0.6, FromShape([](double p) { return Saw(2 * p); }), 0.6),
        Mix(FromShape([](double p) { return Pulse(p, 0.5); }), 0.6, FromShape([](double p) { return Pulse(2 * p, 0.5); }), 0.5),
        Additive({0.3, 1.0, 0.8}),
        Additive(Spectrum(24, [](int h) { return std::fabs(std::cos(h * 0.35)) / h; })),
        NoiseBand(76, 1, 20, 1.0),
        Mix(FromShape([](double p) { return Pulse(p, 0.25); }), 0.5, FromShape([](double p) { return Pulse(p + 0.3, 0.4); }), 0.5),
        Mix(Additive({1.0}), 0.8, FromShape([](double p) { return Saw(2 * p); }), 0.5),
        Mix(FromShape([](double p) { return Saw(2 * p); }), 0.5, FromShape([](double p) { return Saw(3 * p); }), 0.5),
    };
}

std::vector<Cycle> Stepped() {
    const Cycle sine = FromShape([](double p) { return std::sin(kTwoPi * p); });
    return {
        Quantize(sine, 4),
        SampleAndHold(sine, 8),
        Quantize(FromShape(Triangle), 16),
        SampleAndHold(FromShape(Saw), 8),
        Quantize(FromShape(Saw), 16),
        Quantize(sine, 7),
        SampleAndHold(FromShape([](double p) { return Skewed(p, 0.5); }), 16),
        FromShape([](double p) { const int k = static_cast<int>(Frac(p) * 16); return (0xE3A5u >> k) & 1u ? 1.0 : -1.0; }),
        RandomTable(88, 32, false),
        Quantize(Additive({1.0, 0.0, 0.5, 0.0, 0.3}), 5),
    };
}

std::vector<Cycle> Rough() {
    Rng rng(90);
    Cycle white{};
    for (double& v : white) v = rng.Bipolar();
    Cycle smooth{};
    for (int i = 0; i < kWaveLength; ++i) {
        double s = 0;
        for (int k = -3; k <= 3; ++k) s += white[(i + k + kWaveLength) % kWaveLength];
        smooth[i] = s;
    }
    const Cycle saw = FromShape(Saw);
    const Cycle sine = FromShape([](double p) { return std::sin(kTwoPi * p); });
    Cycle crackle = FromShape([](double p) { return Pulse(p, 0.3); });
    for (int i = 0; i < kWaveLength; ++i) crackle[i] += 0.35 * white[(i * 7) % kWaveLength];
    return {
        white,
        RandomTable(91, 16, true),
        Mix(sine, 1.0, white, 0.35),
        Mix(saw, 1.0, white, 0.3),
        crackle,
        NoiseBand(95, 8, 32, 0.2),
        Mix(sine, 1.0, NoiseBand(96, 3, 15, 0.5), 0.8),
        Mix(FromShape([](double p) { return Pulse(p, 0.5); }), 0.8, smooth, 0.15),
        SampleAndHold(white, 32),
        Mix(saw, 0.8, NoiseBand(99, 12, 64, 0.0), 0.5),
    };
}

}  // namespace

std::vector<WaveCycle> MakeWaveformBank() {
    std::vector<WaveCycle> bank;
    for (const auto& family : {SoftTones(), Saws(), Pulses(), Organs(), Nasal(), Bells(), Vowels(), Doubled(),
                               Stepped(), Rough()}) {
        for (const Cycle& c : family) bank.push_back(Finish(c));
    }
    return bank;
}

std::vector<std::uint8_t> WaveformBankBytes(const std::vector<WaveCycle>& bank) {
    std::vector<std::uint8_t> out;
    out.reserve(bank.size() * kWaveLength);
    for (const WaveCycle& w : bank)
        for (std::int8_t v : w) out.push_back(static_cast<std::uint8_t>(v));
    return out;
}

}  // namespace tav::tools
