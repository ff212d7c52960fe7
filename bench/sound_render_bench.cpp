// SPDX-License-Identifier: GPL-3.0-or-later
// Offline render of a dense three-minute song, as a multiple of real time, with each resampler
// (argument 0 = linear, 1 = sinc).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "sound/song_render.h"
#include "sound_bench_songs.h"

namespace tav::sound {
namespace {

void BM_RenderDenseThreeMinutes(benchmark::State& state) {
    const auto data = bench::BenchInstruments();
    const auto song = bench::DenseSong();
    RenderOptions options;  // 48 kHz, one pass, 500 ms tail
    options.resampler = state.range(0) != 0 ? Resampler::Sinc : Resampler::Linear;
    state.SetLabel(std::string(ResamplerName(options.resampler)));
    const double seconds = static_cast<double>(RenderFrameCount(*song, options)) / options.sampleRate;
    double spent = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        float sum = 0;
        RenderSong(*song, *data, options, [&](std::span<const float> f) {
            sum += f[0];
            return true;
        });
        benchmark::DoNotOptimize(sum);
        spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["times_real_time"] = seconds * static_cast<double>(state.iterations()) / spent;
}
BENCHMARK(BM_RenderDenseThreeMinutes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tav::sound
