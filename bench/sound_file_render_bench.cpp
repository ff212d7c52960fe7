// SPDX-License-Identifier: GPL-3.0-or-later
// The full file render of the dense three-minute song (render, conversion, file writes), as a
// multiple of real time, beside the engine-only figure of sound_render_bench; and sixteen
// stems at once against one mix.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "song/song_file.h"
#include "sound/instrument_source.h"
#include "sound/resampler.h"
#include "sound/song_audio_file.h"
#include "sound/stem_render.h"
#include "sound_bench_songs.h"

namespace tav::sound {
namespace {

std::string BenchFolder() {
    const char* dir = std::getenv("TAVRELO_BENCH_DIR");
    return dir != nullptr ? dir : "/tmp";
}

// Times run() per iteration; settle() runs between iterations, untimed.
template <typename Run, typename Settle>
void Measure(benchmark::State& state, double seconds, Run run, Settle settle) {
    double spent = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        run();
        spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        settle();
        state.ResumeTiming();
    }
    state.counters["times_real_time"] = seconds * static_cast<double>(state.iterations()) / spent;
}

template <typename Run>
void Measure(benchmark::State& state, double seconds, Run run) {
    Measure(state, seconds, run, [] {});
}

// Deletes a written file and lets the disk finish with it (write-back, discards), so that the
// next iteration writes a new file on a quiet disk, as a render to a new name does.
void DeleteAndSettle(const std::string& path) {
    unlink(path.c_str());
    sync();
}

RenderOptions OptionsFor(benchmark::State& state, std::int64_t sinc) {
    RenderOptions options;  // 48 kHz, one pass, 500 ms tail
    options.resampler = sinc != 0 ? Resampler::Sinc : Resampler::Linear;
    state.SetLabel(std::string(ResamplerName(options.resampler)));
    return options;
}

// The engine alone on the same song, so that the file render's cost over it is one ratio of
// this program's figures. Arg: 0 linear, 1 sinc conversion.
void BM_EngineOnlyDense(benchmark::State& state) {
    const auto data = bench::BenchInstruments();
    const auto song = bench::DenseSong();
    const RenderOptions options = OptionsFor(state, state.range(0));
    const double seconds = static_cast<double>(RenderFrameCount(*song, options)) / options.sampleRate;
    Measure(state, seconds, [&] {
        float sum = 0;
        RenderSong(*song, *data, options, [&](std::span<const float> f) {
            sum += f[0];
            return true;
        });
        benchmark::DoNotOptimize(sum);
    });
}
BENCHMARK(BM_EngineOnlyDense)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same with the instruments built into the program, the ones the command line renders
// with: the engine-only figure that command-line timings compare with. Arg: as above.
void BM_EngineOnlyDenseBuiltin(benchmark::State& state) {
    const BuiltinInstruments data;
    const auto song = bench::DenseSong();
    const RenderOptions options = OptionsFor(state, state.range(0));
    const double seconds = static_cast<double>(RenderFrameCount(*song, options)) / options.sampleRate;
    Measure(state, seconds, [&] {
        float sum = 0;
        RenderSong(*song, data, options, [&](std::span<const float> f) {
            sum += f[0];
            return true;
        });
        benchmark::DoNotOptimize(sum);
    });
}
BENCHMARK(BM_EngineOnlyDenseBuiltin)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The whole file render to a new file: render, conversion, writes and the rename. Arg: as above.
void BM_WriteDenseWav16(benchmark::State& state) {
    const auto data = bench::BenchInstruments();
    const auto song = bench::DenseSong();
    const RenderOptions options = OptionsFor(state, state.range(0));
    const std::string path = BenchFolder() + "/tavrelo_bench_dense.wav";
    const double seconds = static_cast<double>(RenderFrameCount(*song, options)) / options.sampleRate;
    Measure(
        state, seconds,
        [&] {
            if (WriteSongAudio(*song, *data, options, {}, path) != AudioWriteResult::Done) state.SkipWithError("write");
        },
        [&] { DeleteAndSettle(path); });
    // The song itself, for timing the command line on it.
    song::SaveSongFile(*song, BenchFolder() + "/tavrelo_bench_dense.tav");
}
BENCHMARK(BM_WriteDenseWav16)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Sixteen stems in parallel (args: worker threads, 0 = one per core; resampler); the counter
// says how many times real time the whole set took, against BM_WriteDenseWav16's one mix.
void BM_WriteDenseStems(benchmark::State& state) {
    const auto data = bench::BenchInstruments();
    const auto song = bench::DenseSong();
    const RenderOptions options = OptionsFor(state, state.range(1));
    std::vector<StemJob> jobs;
    for (int t = 0; t < song::TrackCount; ++t) {
        std::string path = BenchFolder();
        path.append("/tavrelo_bench_stem").append(1, song::TrackLetters[t]).append(".wav");
        jobs.push_back({static_cast<std::uint16_t>(1u << t), path});
    }
    const double seconds = static_cast<double>(RenderFrameCount(*song, options)) / options.sampleRate;
    Measure(
        state, seconds,
        [&] {
            if (RenderStems(*song, *data, options, {}, jobs, {}, static_cast<int>(state.range(0))) !=
                AudioWriteResult::Done)
                state.SkipWithError("stems");
        },
        [&] {
            for (const StemJob& job : jobs) unlink(job.path.c_str());
            sync();
        });
}
BENCHMARK(BM_WriteDenseStems)
    ->Args({1, 0})
    ->Args({4, 0})
    ->Args({0, 0})
    ->Args({4, 1})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace tav::sound
