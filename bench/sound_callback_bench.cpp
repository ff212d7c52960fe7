// SPDX-License-Identifier: GPL-3.0-or-later
// The audio callback during playback of a dense song: worst and mean time per 256-frame block
// as a fraction of the block period.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "sound/sound_engine.h"
#include "sound_bench_songs.h"

namespace tav::sound {
namespace {

void BM_PlaybackCallback256(benchmark::State& state) {
    constexpr int Block = 256;
    constexpr int Rate = 48000;
    const auto data = bench::BenchInstruments();
    const auto song = bench::DenseSong();
    song->wait = 1;  // the shortest wait: up to six ticks in every block
    SoundEngine engine(*song, *data);
    engine.SetOutputRate(Rate);
    engine.LoadWaveBank();
    for (int t = 0; t < 8; ++t) engine.SetMelodyWave(t, t * 11, t % 2);
    for (int s = 0; s < 8; ++s) engine.LoadDrum("Bass01", s);
    PlaybackPreferences prefs;
    prefs.metronome = true;
    prefs.smoothScroll = true;
    engine.SetPlaybackPreferences(prefs);
    engine.StartPlayback(0);
    std::vector<float> out(2 * Block);
    double worst = 0;
    double total = 0;
    std::int64_t blocks = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        engine.Render(out.data(), Block);
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(out.data());
        worst = std::max(worst, took);
        total += took;
        ++blocks;
    }
    const double period = static_cast<double>(Block) / Rate;
    state.counters["worst_fraction_of_period"] = worst / period;
    state.counters["mean_fraction_of_period"] = total / static_cast<double>(blocks) / period;
}
BENCHMARK(BM_PlaybackCallback256)->Iterations(20000);

}  // namespace
}  // namespace tav::sound
