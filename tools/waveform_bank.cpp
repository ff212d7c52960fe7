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

// The level of the cycle as an octave buffer plays it: every `step`-th sample, its own mean
// removed (root mean square).
double SubsampleLevel(const Cycle& c, int r, int step) {
    const int n = kWaveLength / step;
    double mean = 0;
    for (int i = 0; i < kWaveLength; i += step) mean += c[static_cast<std::size_t>((i + r) % kWaveLength)];
    mean /= n;
    double sum = 0;
    for (int i = 0; i < kWaveLength; i += step) {
        const double v = c[static_cast<std::size_t>((i + r) % kWaveLength)] - mean;
        sum += v * v;
    }
    return std::sqrt(sum / n);
}

// The first three harmonics of c: what the top octave's eight samples can carry.
Cycle LowHarmonics(const Cycle& c) {
    Cycle out{};
    for (int h = 1; h <= 3; ++h) {
        double re = 0, im = 0;
        for (int i = 0; i < kWaveLength; ++i) {
            re += c[static_cast<std::size_t>(i)] * std::cos(kTwoPi * h * Phase(i));
            im += c[static_cast<std::size_t>(i)] * std::sin(kTwoPi * h * Phase(i));
        }
        for (int i = 0; i < kWaveLength; ++i)
            out[static_cast<std::size_t>(i)] += 2.0 / kWaveLength *
                (re * std::cos(kTwoPi * h * Phase(i)) + im * std::sin(kTwoPi * h * Phase(i)));
    }
    return out;
}

// The rotation that starts the cycle where it crosses zero most gently, with little offset in
// the top octaves' samples, among those that keep every octave buffer within 6 dB of octave
// 3's level (a margin on the 10 dB the bank promises); -1 when no rotation keeps the levels.
int BestStart(const Cycle& c, double peak) {
    auto at = [&](int i) { return c[static_cast<std::size_t>(((i % kWaveLength) + kWaveLength) % kWaveLength)]; };
    int best = -1;
    double bestCost = 1e300;
    for (int r = 0; r < kWaveLength; ++r) {
        const double reference = SubsampleLevel(c, r, 2);
        bool levelsKept = true;
        for (int step : {1, 4, 8, 16, 32})
            if (SubsampleLevel(c, r, step) < reference * 0.5) levelsKept = false;
        if (!levelsKept) continue;
        // The start value counts most; a step into the start or out of the loop's end, the
        // slope at the start and an offset of the top octaves' samples less.
        const double start = std::fabs(at(r)) / peak;
        const double before = std::fabs(at(r - 1)) / peak;
        const double slope = std::fabs(at(r + 1) - at(r)) / peak;
        double offset = 0;
        for (int step : {32, 16, 8}) {
            double sum = 0;
            for (int i = 0; i < kWaveLength; i += step) sum += at(r + i);
            offset += std::fabs(sum / (kWaveLength / step)) / peak;
        }
        const double rising = at(r + 1) >= at(r) ? 0.0 : 0.002;
        const double cost = 20.0 * start + 10.0 * before + 10.0 * slope + 0.5 * offset + rising;
        if (cost < bestCost - 1e-12) {
            bestCost = cost;
            best = r;
        }
    }
    return best;
}

// DC removed, the low harmonics strengthened where the top octaves would lose the wave, the
// start moved to a zero crossing, peak at 126.
WaveCycle Finish(Cycle c) {
    double mean = 0;
    for (double v : c) mean += v;
    mean /= kWaveLength;
    for (double& v : c) v -= mean;
    double peak = 0;
    for (double v : c) peak = std::fmax(peak, std::fabs(v));
    int best = BestStart(c, peak);
    const Cycle low = LowHarmonics(c);
    const Cycle sine = FromShape([](double p) { return std::sin(kTwoPi * p); });
    double lowPeak = 0;
    for (double v : low) lowPeak = std::fmax(lowPeak, std::fabs(v));
    const Cycle& lift = lowPeak > 0.1 * peak ? low : sine;
    const double liftGain = lowPeak > 0.1 * peak ? 1.0 / lowPeak : 1.0;
    const Cycle original = c;
    for (int k = 1; best < 0 && k <= 40; ++k) {
        c = Mix(original, 1.0, lift, 0.05 * k * peak * liftGain);
        peak = 0;
        for (double v : c) peak = std::fmax(peak, std::fabs(v));
        best = BestStart(c, peak);
    }
    if (best < 0) best = 0;
    // Where the cycle can only start on a step (a pulse's edge, a held level), the step's
    // first sample is put at zero: the edge then passes through zero, and the note starts there.
    if (std::fabs(c[static_cast<std::size_t>(best)]) > 0.02 * peak) c[static_cast<std::size_t>(best)] = 0.0;
    WaveCycle out{};
    for (int i = 0; i < kWaveLength; ++i) {
        long q = std::lround(c[static_cast<std::size_t>((i + best) % kWaveLength)] / peak * 126.0);
        if (q > 127) q = 127;
        if (q < -128) q = -128;
        out[static_cast<std::size_t>(i)] = static_cast<std::int8_t>(q);
    }
    return out;
}

std::vector<Cycle> SoftTones() {
    return {
        FromShape([](double p) { return std::sin(kTwoPi * p); }),
        Additive({1.0, 0.18}),
        FromShape(Triangle),
        // Half-wave rectified sine rounded to its first eight harmonics: soft, with the even ones.
        Additive({0.5, -2.0 / (3.0 * kPi), 0.0, -2.0 / (15.0 * kPi), 0.0, -2.0 / (35.0 * kPi), 0.0, -2.0 / (63.0 * kPi)},
                 {0.0, 0.25, 0.0, 0.25, 0.0, 0.25, 0.0, 0.25}),
        // Hollow: odd harmonics falling steeply, a soft reed.
        Additive({1.0, 0.0, 0.33, 0.0, 0.2, 0.0, 0.1, 0.0, 0.05}),
        FromShape([](double p) { return std::tanh(2.5 * std::sin(kTwoPi * p)); }),
        // Soft string: every harmonic, gently falling.
        Additive(Spectrum(12, [](int h) { return 1.0 / std::pow(h, 1.6); })),
        Additive({1.0, 0.25, 0.08, 0.03}),
        FromShape([](double p) { return std::sin(kTwoPi * p + 0.6 * std::sin(kTwoPi * p)); }),
        Additive({1.0, 0.06, 0.2, 0.0, 0.05, 0.0, 0.02}),
    };
}

std::vector<Cycle> Saws() {
    return {
        FromShape(Saw),
        // A saw through a resonant filter: a peak around the seventh harmonic.
        Additive(Spectrum(32, [](int h) { return (1.0 + 3.0 * std::exp(-0.5 * std::pow((h - 7.0) / 1.5, 2))) / h; })),
        // A bright saw: its harmonics fall more slowly than a saw's.
        Additive(Spectrum(32, [](int h) { return 1.0 / std::pow(h, 0.7); })),
        Additive(Spectrum(8, [](int h) { return 1.0 / h; })),
        Mix(FromShape(Saw), 0.6, Additive({1.0}), 0.5),
        Mix(FromShape(Saw), 0.7, FromShape([](double p) { return Saw(2 * p); }), 0.4),
        FromShape([](double p) { return Skewed(p, 0.25); }),
        FromShape([](double p) { return Skewed(p, 0.1); }),
        Additive(Spectrum(40, [](int h) { return (1.0 + 0.5 * std::cos(h * 0.9)) / h; })),
        // Two saws a little over a third of a cycle apart: a comb through the harmonics.
        Mix(FromShape(Saw), 0.6, FromShape([](double p) { return Saw(p + 0.37); }), 0.6),
    };
}

std::vector<Cycle> Pulses() {
    return {
        FromShape([](double p) { return Pulse(p, 0.5); }),
        // A square rounded to its first three odd harmonics.
        Additive(Spectrum(5, [](int h) { return h % 2 ? 1.0 / h : 0.0; })),
        FromShape([](double p) { return Pulse(p, 0.4); }),
        FromShape([](double p) { return Pulse(p, 1.0 / 3.0); }),
        FromShape([](double p) { return Pulse(p, 0.25); }),
        FromShape([](double p) { return Pulse(p, 0.2); }),
        FromShape([](double p) { return Pulse(p, 0.125); }),
        FromShape([](double p) { return Pulse(p, 0.0625); }),
        FromShape([](double p) { return std::tanh(6.0 * std::sin(kTwoPi * p)); }),
        // A soft pulse: a half sine over a third of the cycle, then rest.
        FromShape([](double p) { return Frac(p) < 0.3 ? std::sin(kPi * Frac(p) / 0.3) : 0.0; }),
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
        FromShape([](double p) { const double s = std::sin(kTwoPi * p); return s * s * s - 0.25 * std::sin(kTwoPi * 3 * p); }),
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
        Mix(FromShape([](double p) { return Pulse(p, 0.5); }), 0.6, FromShape([](double p) { return Pulse(2 * p, 0.5); }), 0.3),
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
        Quantize(FromShape(Triangle), 7),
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
