// SPDX-License-Identifier: GPL-3.0-or-later
// The audio callback: time per 256-frame block as a fraction of the block period (mean, 99th
// percentile and worst), during playback of a dense song and with 32 sounding voices, with
// each resampler (argument 0 = linear, 1 = sinc).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "sound/sound_engine.h"
#include "sound_bench_songs.h"

namespace tav::sound {
namespace {

constexpr int Block = 256;
constexpr int Rate = 48000;

Resampler ModeOf(const benchmark::State& state) { return state.range(0) != 0 ? Resampler::Sinc : Resampler::Linear; }

void TimeBlocks(benchmark::State& state, SoundEngine& engine) {
    std::vector<float> out(2 * Block);
    std::vector<double> took;
    took.reserve(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        engine.Render(out.data(), Block);
        took.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        benchmark::DoNotOptimize(out.data());
    }
    const double period = static_cast<double>(Block) / Rate;
    double total = 0;
    for (double t : took) total += t;
    std::sort(took.begin(), took.end());
    state.counters["mean_fraction_of_period"] = total / static_cast<double>(took.size()) / period;
    state.counters["p99_fraction_of_period"] = took[took.size() * 99 / 100] / period;
    state.counters["worst_fraction_of_period"] = took.back() / period;
    state.SetLabel(std::string(ResamplerName(engine.resampler())));
}

void BM_PlaybackCallback256(benchmark::State& state) {
    const auto data = bench::BenchInstruments();
    const auto song = bench::DenseSong();
    song->wait = 1;  // the shortest wait: up to six ticks in every block
    SoundEngine engine(*song, *data);
    engine.SetOutputRate(Rate);
    engine.SetResampler(ModeOf(state));
    engine.LoadWaveBank();
    for (int t = 0; t < 8; ++t) engine.SetMelodyWave(t, t * 11, t % 2);
    for (int s = 0; s < 8; ++s) engine.LoadDrum("Bass01", s);
    PlaybackPreferences prefs;
    prefs.metronome = true;
    prefs.smoothScroll = true;
    engine.SetPlaybackPreferences(prefs);
    engine.StartPlayback(0);
    TimeBlocks(state, engine);
}
BENCHMARK(BM_PlaybackCallback256)->Arg(0)->Arg(1)->Iterations(20000);

// 32 looping voices: both twins of two octaves on each melody track, spread over the keys up
// to the top octave, where the band-limited kernels are longest.
void BM_ThirtyTwoVoicesCallback256(benchmark::State& state) {
    const auto data = bench::BenchInstruments();
    const auto song = bench::DenseSong();
    SoundEngine engine(*song, *data);
    engine.SetOutputRate(Rate);
    engine.SetResampler(ModeOf(state));
    engine.LoadWaveBank();
    for (int t = 0; t < 8; ++t) engine.SetMelodyWave(t, t * 11, 0);
    int voices = 0;
    for (int t = 0; t < 8; ++t)
        for (int o : {2 + t % 3, 5 + t % 3})
            for (int twin = 0; twin < 2; ++twin) {
                engine.StartPreviewNote(o * 12 + (t * 5 + twin * 7) % 12, t, 1000, twin);
                ++voices;
            }
    std::vector<float> out(2 * Block);
    engine.Render(out.data(), Block);
    int sounding = 0;
    for (const auto& track : engine.channels().melody)
        for (const auto& octave : track)
            for (const auto& c : octave) sounding += c.playing() ? 1 : 0;
    state.counters["voices"] = sounding;
    TimeBlocks(state, engine);
}
BENCHMARK(BM_ThirtyTwoVoicesCallback256)->Arg(0)->Arg(1)->Iterations(20000);

}  // namespace
}  // namespace tav::sound
