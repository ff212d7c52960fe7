// SPDX-License-Identifier: GPL-3.0-or-later
// Synthesis recipes for the drum sounds: kicks, snares, toms, metal, claps and the rest.
#include "drum_voices.h"

#include <array>
#include <cmath>

#include "rng.h"
#include "wav_file.h"

namespace tav::tools {
namespace {

// Renders each percussion sound as a buffer of doubles, one sample at a time. Every voice
// allocates its own output, sets up its own oscillators or filters, then runs a single loop that
// shapes tones or filtered noise with decay envelopes. Random material comes from the caller's
// seed, and no state survives between calls. Filters and phase accumulators carry history from
// sample to sample, so the loops must run in order from zero. Output is not scaled to a common
// peak, and some voices can exceed 1.
constexpr double kRate = kSampleRate;

double Seconds(std::size_t i) { return static_cast<double>(i) / kRate; }

// Dividing by tanh(drive) maps an input of 1 to exactly 1, so more drive thickens the sound
// without lowering its peak. Inputs beyond 1 level off at 1 / tanh(drive), about 1.105 for a drive
// of 1.5. A drive of 1 or less returns the input untouched, which also keeps zero out of the
// divisor.
double SoftClip(double x, double drive) {
    if (drive <= 1.0) return x;
    return std::tanh(x * drive) / std::tanh(drive);
}

// A square at `hz` with its edges softened, so the metal tones alias less.
double SoftSquare(double phase) { return std::tanh(4.0 * std::sin(kTwoPi * phase)); }

// The whole buffer is drawn before a voice starts its loop, so changing a voice's parameters
// leaves its noise sequence the same for a given seed.
Signal WhiteNoise(std::size_t length, std::uint64_t seed) {
    Rng rng(seed);
    Signal s(length);
    for (double& v : s) v = rng.Bipolar();
    return s;
}

}  // namespace

Signal Kick(std::size_t length, const KickParams& p, std::uint64_t seed) {
    Signal s(length);
    double phase = 0;
    Signal click = WhiteNoise(length, seed);
    Biquad clickFilter(Biquad::Kind::BandPass, kRate, p.clickHz, 0.9);
    for (std::size_t i = 0; i < length; ++i) {
        const double t = Seconds(i);
        // The gap between the two pitches shrinks by a factor of e every sweepSec. With the
        // defaults, the pitch starts at 160 Hz and after 0.04 s is 48 + 112 * 0.368, about 89 Hz.
        const double hz = p.endHz + (p.startHz - p.endHz) * std::exp(-t / p.sweepSec);
        // Phase is summed in cycles because the pitch moves; multiplying the current pitch by t
        // would bend the tone wrongly.
        phase += hz / kRate;
        const double body = std::sin(kTwoPi * phase) * Decay60(t, p.decaySec) * Attack(t, 0.0008);
        const double c = clickFilter.Run(click[i]) * Decay60(t, 0.012) * p.click * 2.5;
        // Reusing the body's phase makes the knock follow the same sweep two octaves up, from 640
        // Hz toward 192 Hz with the defaults.
        const double knock = std::sin(kTwoPi * 4.0 * phase) * Decay60(t, 0.12) * p.knock * Attack(t, 0.0008);
        s[i] = SoftClip(body + c + knock, p.drive);
    }
    return s;
}

Signal Snare(std::size_t length, const SnareParams& p, std::uint64_t seed) {
    Signal s(length);
    Signal noise = WhiteNoise(length, seed);
    Biquad hp(Biquad::Kind::HighPass, kRate, p.noiseHighPassHz, 0.7);
    Biquad top(Biquad::Kind::LowPass, kRate, 8000, 0.7);
    Biquad bright(Biquad::Kind::Peak, kRate, p.noiseBrightHz, 1.0, 6.0);
    double ph1 = 0, ph2 = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const double t = Seconds(i);
        // Both tones start 25% sharp and settle with a 15 ms time constant, so 185 Hz begins near
        // 231 Hz.
        const double bend = 1.0 + 0.25 * std::exp(-t / 0.015);
        ph1 += p.toneHz * bend / kRate;
        ph2 += p.tone2Hz * bend / kRate;
        const double tone = (std::sin(kTwoPi * ph1) + 0.55 * std::sin(kTwoPi * ph2)) * Decay60(t, p.toneDecaySec);
        const double n = bright.Run(top.Run(hp.Run(noise[i])));
        // The crack is a brief boost of the noise envelope: a snap of 0.3 starts it at 1.9 times
        // its level, and the extra dies away with a 6 ms time constant.
        const double env = Decay60(t, p.noiseDecaySec) * (1.0 + p.snap * 3.0 * std::exp(-t / 0.006));
        // Attack is 0 at t = 0, so the first sample is silent and the onset has no step.
        s[i] = SoftClip((tone * p.toneLevel * 1.4 + n * env * p.noiseLevel) * Attack(t, 0.0005), 1.3);
    }
    return s;
}

Signal Tom(std::size_t length, const TomParams& p, std::uint64_t seed) {
    Signal s(length);
    Signal noise = WhiteNoise(length, seed);
    Biquad nf(Biquad::Kind::BandPass, kRate, p.hz * 6, 1.0);
    Biquad skin(Biquad::Kind::BandPass, kRate, p.hz * 2.5, 0.8);
    // Same settings as skin and run in series with it, which narrows the band; two objects are
    // needed because each keeps its own history.
    Biquad skin2(Biquad::Kind::BandPass, kRate, p.hz * 2.5, 0.8);
    double ph = 0, ph2 = 0, ph3 = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const double t = Seconds(i);
        const double hz = p.hz * (1.0 + p.bend * std::exp(-t / 0.05));
        ph += hz / kRate;
        ph2 += hz * 1.59 / kRate;
        ph3 += hz * 2.14 / kRate;
        // The upper modes decay here and again with the whole body below, so they fade faster than
        // their own factors suggest. With decaySec 0.8, the second mode reaches -60 dB at about
        // 0.25 s and the third at 0.16 s.
        const double body = std::sin(kTwoPi * ph) +
            p.shell * (std::sin(kTwoPi * ph2) * Decay60(t, p.decaySec * 0.45) +
                       0.6 * std::sin(kTwoPi * ph3) * Decay60(t, p.decaySec * 0.25));
        const double hit = nf.Run(noise[i]) * p.noise * 4.0 * Decay60(t, 0.03);
        const double head = skin2.Run(skin.Run(noise[i])) * p.skin * 6.0 * Decay60(t, p.decaySec * 0.2);
        s[i] = SoftClip((body * Decay60(t, p.decaySec) + hit + head) * Attack(t, 0.0007), 1.4);
    }
    return s;
}

Signal Metal(std::size_t length, const MetalParams& p, std::uint64_t seed) {
    static constexpr std::array<double, 6> kPitches = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
    Signal s(length);
    Signal noise = WhiteNoise(length, seed);
    std::array<double, 6> phase{};
    Biquad band(Biquad::Kind::BandPass, kRate, p.bandHz, 0.8);
    Biquad hp1(Biquad::Kind::HighPass, kRate, p.highPassHz, 0.7);
    Biquad hp2(Biquad::Kind::HighPass, kRate, p.highPassHz, 0.7);
    for (std::size_t i = 0; i < length; ++i) {
        const double t = Seconds(i);
        double m = 0;
        for (std::size_t k = 0; k < phase.size(); ++k) {
            // At scale 1 the oscillators run from about 349 Hz to 1360 Hz; their unrelated pitches
            // give a clang instead of a chord.
            phase[k] += kPitches[k] * p.scale * 1.7 / kRate;
            m += SoftSquare(phase[k]);
        }
        // Dividing by the six oscillators keeps the tonal part within 1 before it is crossfaded
        // with noise.
        double x = m / 6.0 * (1.0 - p.noise) + noise[i] * p.noise;
        // Part of the unfiltered mix stays beside the band-passed one, then two high-pass stages
        // in series cut the low end more steeply than one would.
        x = hp2.Run(hp1.Run(band.Run(x) * 0.6 + x * 0.4));
        double env = Decay60(t, p.decaySec);
        // The swell climbs from 0.55 toward 1; the test also avoids dividing by a zero swellSec.
        if (p.swellSec > 0) env *= 0.55 + 0.45 * (1.0 - std::exp(-t / p.swellSec));
        // The stick hit starts at 2.5 times the level and fades with a 4 ms time constant.
        env *= 1.0 + 1.5 * std::exp(-t / 0.004);
        double ping = 0;
        if (p.ping > 0) {
            ping = (std::sin(kTwoPi * 2950 * t) + 0.6 * std::sin(kTwoPi * 4420 * t) + 0.4 * std::sin(kTwoPi * 5310 * t))
                * Decay60(t, p.decaySec * 0.7) * p.ping;
        }
        s[i] = (x * 2.2 * env + ping * 0.3) * Attack(t, 0.0004);
    }
    return s;
}

Signal Clap(std::size_t length, std::uint64_t seed) {
    Signal s(length);
    Signal noise = WhiteNoise(length, seed);
    Biquad band(Biquad::Kind::BandPass, kRate, 1150, 1.3);
    Biquad hp(Biquad::Kind::HighPass, kRate, 500, 0.7);
    // Burst start times in seconds, in ascending order: the tail below begins at the last entry.
    static constexpr std::array<double, 4> kBursts = {0.0, 0.0095, 0.0185, 0.029};
    for (std::size_t i = 0; i < length; ++i) {
        const double t = Seconds(i);
        double env = 0;
        // Taking the loudest burst instead of the sum stops overlaps from piling up. Each burst
        // has dropped to about 7% when the second one starts 9.5 ms after the first.
        for (double b : kBursts)
            if (t >= b) env = std::fmax(env, std::exp(-(t - b) / 0.0035));
        // The room-like tail starts under the last burst at 0.45, so it is heard only once that
        // burst has fallen below it.
        if (t >= kBursts.back()) env = std::fmax(env, 0.45 * Decay60(t - kBursts.back(), 0.28));
        s[i] = hp.Run(band.Run(noise[i])) * env * 3.0;
    }
    return s;
}

Signal Cowbell(std::size_t length) {
    Signal s(length);
    Biquad band(Biquad::Kind::BandPass, kRate, 820, 1.6);
    for (std::size_t i = 0; i < length; ++i) {
        const double t = Seconds(i);
        const double x = SoftSquare(540.0 * 1.05 * t) + SoftSquare(800.0 * 1.05 * t);
        // The two decays add up to 1 at the start: a quick clank over a quieter, longer ring.
        const double env = 0.35 * Decay60(t, 0.35) + 0.65 * Decay60(t, 0.06);
        s[i] = band.Run(x) * env * Attack(t, 0.0005);
    }
    return s;
}

Signal Claves(std::size_t length) {
    Signal s(length);
    for (std::size_t i = 0; i < length; ++i) {
        const double t = Seconds(i);
        // The overtone gets its own 10 ms decay on top of the shared one, so it colours only the
        // strike.
        s[i] = (std::sin(kTwoPi * 2480 * t) + 0.25 * std::sin(kTwoPi * 5100 * t) * Decay60(t, 0.01))
            * Decay60(t, 0.09) * Attack(t, 0.0003);
    }
    return s;
}

Signal Slap(std::size_t length, std::uint64_t seed) {
    Signal s(length);
    Signal noise = WhiteNoise(length, seed);
    Biquad band(Biquad::Kind::BandPass, kRate, 1900, 1.8);
    for (std::size_t i = 0; i < length; ++i) {
        const double t = Seconds(i);
        // Here the bend sits inside the phase, so the pitch starts at 559 Hz, dips slightly below
        // 430 Hz after 10 ms and then settles there.
        const double skin = std::sin(kTwoPi * 430 * t * (1.0 + 0.3 * std::exp(-t / 0.01))) * Decay60(t, 0.06);
        s[i] = (band.Run(noise[i]) * 3.0 * Decay60(t, 0.03) + 0.5 * skin) * Attack(t, 0.0003);
    }
    return s;
}

Signal Blip(std::size_t length) {
    Signal s(length);
    double ph = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const double t = Seconds(i);
        // Chirps down from 2150 Hz toward 1250 Hz with a 4 ms time constant.
        ph += (1250.0 + 900.0 * std::exp(-t / 0.004)) / kRate;
        s[i] = (std::sin(kTwoPi * ph) + 0.2 * std::sin(2 * kTwoPi * ph)) * Decay60(t, 0.028) * Attack(t, 0.0004);
    }
    return s;
}

Signal OrchestraHit(std::size_t length, std::uint64_t seed) {
    static constexpr std::array<double, 7> kChord = {130.81, 196.00, 261.63, 329.63, 392.00, 523.25, 659.26};
    static constexpr std::array<double, 3> kDetune = {0.997, 1.0, 1.0035};
    Signal s(length);
    Signal noise = WhiteNoise(length, seed);
    std::array<double, kChord.size() * kDetune.size()> phase{};
    Rng rng(seed + 1);
    // Random starting phases keep the 21 sawtooths from lining up into one large spike at the
    // onset. The seed differs from the one used for the noise.
    for (double& p : phase) p = rng.Unit();
    Biquad lp1, lp2;
    double timp = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const double t = Seconds(i);
        // Coefficients are refreshed only every 32 samples to save trigonometry. Index 0
        // qualifies, so the filters are set before their first use, and Set keeps their history,
        // so the sweep from 5100 Hz toward 900 Hz runs on without restarts.
        if (i % 32 == 0) {
            const double cutoff = 900.0 + 4200.0 * std::exp(-t / 0.12);
            lp1.Set(Biquad::Kind::LowPass, kRate, cutoff, 0.8);
            lp2.Set(Biquad::Kind::LowPass, kRate, cutoff, 0.8);
        }
        double chord = 0;
        std::size_t k = 0;
        for (double hz : kChord) {
            for (double d : kDetune) {
                phase[k] += hz * d / kRate;
                // The fractional part of the phase becomes a sawtooth from -1 to 1.
                chord += 2.0 * (phase[k] - std::floor(phase[k])) - 1.0;
                ++k;
            }
        }
        // Dividing by 9 rather than 21 leaves the sum able to pass 1; the soft clip at the end
        // bends such peaks.
        chord = lp2.Run(lp1.Run(chord / 9.0));
        timp += (87.0 * (1.0 + 0.2 * std::exp(-t / 0.03))) / kRate;
        const double drum = std::sin(kTwoPi * timp) * Decay60(t, 0.9) + noise[i] * 0.5 * Decay60(t, 0.05);
        const double env = Attack(t, 0.004) * (0.55 * Decay60(t, 0.95) + 0.45 * Decay60(t, 0.2));
        s[i] = SoftClip(chord * env * 1.2 + drum * 0.5, 1.6);
    }
    return s;
}

Signal Bell(std::size_t length) {
    struct Partial { double ratio, level, decaySec; };
    static constexpr std::array<Partial, 9> kPartials = {{
        {0.5, 0.35, 1.4}, {1.0, 1.0, 1.3}, {1.19, 0.45, 1.0}, {1.56, 0.35, 0.8}, {2.0, 0.5, 0.7},
        {2.51, 0.3, 0.5}, {2.66, 0.25, 0.45}, {3.01, 0.2, 0.35}, {4.1, 0.15, 0.2},
    }};
    constexpr double base = 740.0;
    Signal s(length);
    for (std::size_t i = 0; i < length; ++i) {
        const double t = Seconds(i);
        double v = 0;
        for (const Partial& p : kPartials) {
            const double hz = base * p.ratio;
            // Skips partials at or above half the sample rate, which would fold back as false
            // pitches. It matters when base or a ratio is raised.
            if (hz < kRate / 2) v += p.level * std::sin(kTwoPi * hz * t) * Decay60(t, p.decaySec);
        }
        s[i] = v * Attack(t, 0.0008);
    }
    return s;
}

Signal Meow(std::size_t length, const MeowParams& p, std::uint64_t seed) {
    Signal s(length);
    Rng rng(seed);
    // Resonances (centre Hz) at the start, the open middle and the closing "ow".
    struct Formant { double start, middle, end, q, level; };
    static constexpr std::array<Formant, 3> kFormants = {{
        {450, 1050, 650, 5.0, 1.0},
        {2300, 1700, 1000, 7.0, 0.7},
        {3400, 3000, 2600, 8.0, 0.35},
    }};
    std::array<Biquad, 3> filters, second;
    double phase = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const double t = Seconds(i);
        // Stays at 1 once the call is over, where the envelope below is 0, so any remaining length
        // is silent.
        const double x = std::fmin(1.0, t / p.seconds);  // 0..1 through the call
        const double rise = 1.0 - std::exp(-x / 0.18);
        const double fall = x > 0.4 ? (x - 0.4) / 0.6 : 0.0;
        double f0 = p.startHz + (p.peakHz - p.startHz) * rise;
        // Squaring makes the fall begin gently at 40% of the call. With the defaults the pitch
        // ends at about 429 Hz, next to endHz.
        f0 += (p.endHz - p.peakHz) * fall * fall;
        f0 *= 1.0 + 0.012 * std::sin(kTwoPi * 5.5 * t);
        phase += f0 / kRate;
        double src = 0;
        // Adds harmonics up to 45% of the sample rate, so none alias; a falling pitch makes room
        // for more. The pitch must stay above zero or this loop would not end. Higher brightness
        // weakens the upper harmonics less.
        for (int h = 1; h * f0 < kRate * 0.45; ++h)
            src += std::sin(kTwoPi * h * phase) / std::pow(h, 1.1 - 0.3 * p.brightness);
        src += 0.06 * rng.Bipolar();
        // The vowel moves every 16 samples. Opening finishes at 35% of the call and closing starts
        // at 55%, so the middle vowel holds between; the first resonance goes 450, 1050, 650 Hz.
        if (i % 16 == 0) {
            const double open = x < 0.35 ? x / 0.35 : 1.0;
            const double close = x > 0.55 ? (x - 0.55) / 0.45 : 0.0;
            for (std::size_t k = 0; k < filters.size(); ++k) {
                const Formant& f = kFormants[k];
                const double hz = f.start + (f.middle - f.start) * open + (f.end - f.middle) * close;
                filters[k].Set(Biquad::Kind::BandPass, kRate, hz, f.q);
                second[k].Set(Biquad::Kind::BandPass, kRate, hz, f.q * 0.5);
            }
        }
        double v = 0;
        // Each resonance is two band-passes in series, the second with half the q, and the three
        // are summed by level.
        for (std::size_t k = 0; k < filters.size(); ++k) v += second[k].Run(filters[k].Run(src)) * kFormants[k].level;
        const double env = Attack(t, 0.05) * (x < 0.7 ? 1.0 : std::fmax(0.0, 1.0 - (x - 0.7) / 0.3));
        s[i] = v * env * (0.6 + 0.4 * std::fmin(1.0, t / 0.12));
    }
    return s;
}

}  // namespace tav::tools
