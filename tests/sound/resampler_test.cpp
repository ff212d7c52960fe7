// SPDX-License-Identifier: GPL-3.0-or-later
// The band-limited resampler: aliasing on a high sawtooth, its names, and the same samples
// whatever the block sizes.
#include "sound/resampler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "sound/song_fixture.h"
#include "sound/sound_engine.h"
#include "sound/test_instruments.h"
#include "sound/voicing.h"

namespace tav::sound {
namespace {

constexpr int Rate = 48000;

// The energy of `x` that is not at a multiple of f0 (up to the Nyquist rate), against all of
// it, in dB: the harmonics are fitted by least squares at their exact frequencies.
double InharmonicDb(const std::vector<double>& x, double f0, int rate = Rate) {
    std::vector<std::vector<double>> basis;
    basis.emplace_back(x.size(), 1.0);
    for (int k = 1; k * f0 < rate / 2.0; ++k)
        for (int phase = 0; phase < 2; ++phase) {
            std::vector<double> b(x.size());
            for (std::size_t i = 0; i < x.size(); ++i) {
                const double a = 2 * std::numbers::pi * k * f0 * static_cast<double>(i) / rate;
                b[i] = phase == 0 ? std::cos(a) : std::sin(a);
            }
            basis.push_back(std::move(b));
        }
    const std::size_t m = basis.size();
    // Normal equations, solved by Gauss-Jordan elimination with partial pivoting.
    std::vector<std::vector<double>> a(m, std::vector<double>(m + 1, 0.0));
    for (std::size_t r = 0; r < m; ++r) {
        for (std::size_t c = 0; c < m; ++c)
            for (std::size_t i = 0; i < x.size(); ++i) a[r][c] += basis[r][i] * basis[c][i];
        for (std::size_t i = 0; i < x.size(); ++i) a[r][m] += basis[r][i] * x[i];
    }
    for (std::size_t c = 0; c < m; ++c) {
        std::size_t best = c;
        for (std::size_t r = c + 1; r < m; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[best][c])) best = r;
        std::swap(a[c], a[best]);
        for (std::size_t r = 0; r < m; ++r) {
            if (r == c) continue;
            const double f = a[r][c] / a[c][c];
            for (std::size_t k = c; k <= m; ++k) a[r][k] -= f * a[c][k];
        }
    }
    double total = 0;
    double rest = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        double fit = 0;
        for (std::size_t r = 0; r < m; ++r) fit += a[r][m] / a[r][r] * basis[r][i];
        total += x[i] * x[i];
        rest += (x[i] - fit) * (x[i] - fit);
    }
    return 10 * std::log10(rest / total);
}

// Half a second of the left channel of `key` held on a track playing the test bank's
// waveform 10 (a sawtooth), after 50 ms to let the note settle.
std::vector<double> HeldNote(Resampler resampler, int key, int rate = Rate) {
    const test::TestInstruments data;
    const auto song = test::MakeSong();
    SoundEngine engine(*song, data);
    engine.SetOutputRate(rate);
    engine.SetResampler(resampler);
    engine.LoadWaveBank();
    engine.SetMelodyWave(0, 10, 0);
    engine.StartPreviewNote(key, 0, 1000, 0);
    std::vector<float> out(static_cast<std::size_t>(2 * rate / 20));
    engine.Render(out.data(), rate / 20);
    out.assign(static_cast<std::size_t>(2 * (rate / 2)), 0.0f);
    engine.Render(out.data(), rate / 2);
    std::vector<double> left(static_cast<std::size_t>(rate / 2));
    for (std::size_t i = 0; i < left.size(); ++i) left[i] = out[2 * i];
    return left;
}

TEST(Resampler, ASawtoothInTheTopOctaveHasNoAudibleAliasing) {
    // Eight samples a cycle in octave 7; keys 91..95 (87..95 at 44.1 kHz) play their buffers
    // faster than the output.
    const double sinc90 = InharmonicDb(HeldNote(Resampler::Sinc, 90), MelodyRate(7, 6, 1000) / 8.0);
    const double linear90 = InharmonicDb(HeldNote(Resampler::Linear, 90), MelodyRate(7, 6, 1000) / 8.0);
    RecordProperty("sinc_key90_inharmonic_db", std::to_string(sinc90));
    RecordProperty("linear_key90_inharmonic_db", std::to_string(linear90));
    EXPECT_LE(sinc90, -60.0);
    EXPECT_GT(linear90, -30.0);  // the measure does see the linear mode's aliases
    for (int rate : {44100, 48000})
        for (int key = 84; key < 96; ++key)
            EXPECT_LE(InharmonicDb(HeldNote(Resampler::Sinc, key, rate), MelodyRate(7, key % 12, 1000) / 8.0, rate),
                      -60.0)
                << key << " at " << rate;
}

TEST(Resampler, LinearGivesTheClassicSamplesTimesTheMasterGain) {
    const test::TestInstruments data;
    const auto song = test::MakeSong();
    SoundEngine engine(*song, data);
    engine.SetOutputRate(Rate);
    engine.SetResampler(Resampler::Linear);
    engine.LoadWaveBank();
    engine.SetMelodyWave(2, 3, 0);
    engine.StartPreviewNote(40, 2, 1000, 1);
    constexpr int Frames = 3000;
    std::vector<float> out(2 * Frames);
    engine.Render(out.data(), Frames);

    // Value plus slope times the fraction of each 32.32 position, as the mixer always did.
    const SampleBuffer& buffer = *engine.channels().melody[2][3][1].buffer();
    const std::uint64_t step = (std::uint64_t{MelodyRate(3, 4, 1000)} << 32) / Rate;
    const std::uint64_t end = std::uint64_t{buffer.length()} << 32;
    const StereoGain gain = GainOf(PreviewVolume, 0);
    const int latency = engine.outputLatency();
    std::uint64_t position = 0;
    for (int i = latency; i < Frames; ++i) {
        const std::size_t k = static_cast<std::size_t>(position >> 32);
        const float frac = static_cast<float>(static_cast<std::uint32_t>(position)) / 4294967296.0f;
        const float s = buffer.point[2 * k] + buffer.point[2 * k + 1] * frac;
        ASSERT_EQ(out[2 * static_cast<std::size_t>(i)], s * (gain.left * MasterGain)) << i;
        ASSERT_EQ(out[2 * static_cast<std::size_t>(i) + 1], s * (gain.right * MasterGain)) << i;
        position = (position + step) % end;
    }
}

// A song with drums, twin changes, a pipi track and pan and volume changes, rendered in
// blocks of `block` frames.
std::vector<float> RenderInBlocks(Resampler resampler, int block) {
    const test::TestInstruments data;
    auto song = test::MakeSong();
    song->wait = 7;
    song->track(1).pipi = 1;
    for (int t : {0, 1, 2, 8})
        for (int x = 0; x < 60; x += 3) test::AddEvent(*song, t, x, 2, 20 + (x * 7 + t * 13) % 75, 100 + x, x % 13);
    SoundEngine engine(*song, data);
    engine.SetOutputRate(44100);
    engine.SetResampler(resampler);
    engine.LoadWaveBank();
    for (int t = 0; t < 3; ++t) engine.SetMelodyWave(t, t * 10, song->track(t).pipi);
    engine.LoadDrum("Bass01", 0);
    engine.StartPlayback(0);
    constexpr int Frames = 20000;
    std::vector<float> out(2 * Frames);
    for (int at = 0; at < Frames; at += block) engine.Render(out.data() + 2 * at, std::min(block, Frames - at));
    return out;
}

TEST(Resampler, BothModesGiveTheSameSamplesWhateverTheBlockSize) {
    for (Resampler r : {Resampler::Linear, Resampler::Sinc}) {
        const std::vector<float> whole = RenderInBlocks(r, 2048);
        EXPECT_NE(std::count(whole.begin(), whole.end(), 0.0f), static_cast<std::ptrdiff_t>(whole.size()));
        for (int block : {64, 256})
            EXPECT_EQ(std::memcmp(RenderInBlocks(r, block).data(), whole.data(), whole.size() * sizeof(float)), 0)
                << ResamplerName(r) << " " << block;
    }
    // The two modes do differ.
    EXPECT_NE(RenderInBlocks(Resampler::Linear, 256), RenderInBlocks(Resampler::Sinc, 256));
}

TEST(Resampler, NamesReadBackAnyCase) {
    EXPECT_EQ(ParseResampler("linear"), Resampler::Linear);
    EXPECT_EQ(ParseResampler("SINC"), Resampler::Sinc);
    EXPECT_EQ(ParseResampler(ResamplerName(Resampler::Sinc)), Resampler::Sinc);
    EXPECT_FALSE(ParseResampler("cubic").has_value());
    EXPECT_FALSE(ParseResampler("").has_value());
}

}  // namespace
}  // namespace tav::sound
