// SPDX-License-Identifier: GPL-3.0-or-later
// Modifiers, volume curves, volume events and resolution change on tracks holding 4096 events.
#include <benchmark/benchmark.h>

#include <memory>

#include "edit/range_edit.h"
#include "edit/resolution.h"
#include "edit/selection.h"
#include "edit/volume_shape.h"
#include "song/host.h"
#include "song/random.h"
#include "song/song.h"

namespace {

using namespace tav;

// Track t full: notes of length `length` every `spacing` steps.
void FillTrack(song::Song& song, int t, int spacing, int length) {
    song::Track& track = song.track(t);
    for (int i = 0; i < song::NoteCapacity; ++i) {
        song::Note& n = track.pool[static_cast<std::size_t>(i)];
        n.x = spacing * i;
        n.length = static_cast<std::uint8_t>(length);
        n.key = static_cast<std::uint8_t>(24 + i % 48);
        n.volume = static_cast<std::uint8_t>(40 + (i * 13) % 200);
        n.pan = static_cast<std::uint8_t>(i % 13);
        n.prev = static_cast<std::int16_t>(i - 1);
        n.next = static_cast<std::int16_t>(i + 1 < song::NoteCapacity ? i + 1 : song::NoLink);
    }
    track.first = 0;
}

// One curve over the whole current track (its 4096 events), through the menu path.
void BM_ApplyRangeEditCurveFullTrack(benchmark::State& state) {
    auto song = std::make_unique<song::Song>();
    FillTrack(*song, 0, 2, 2);
    song::Host host;
    song::RandomGenerator random;
    edit::Selection selection;
    const int type = edit::TypeVolumeModeFirst + static_cast<int>(state.range(0)) - 64;
    for (auto _ : state) {
        edit::ApplyRangeEdit(*song, {selection, random, false, false}, host, 1, edit::TargetCurrent, type);
        benchmark::DoNotOptimize(song->track(0).pool[100].volume);
    }
}
BENCHMARK(BM_ApplyRangeEditCurveFullTrack)
    ->Arg(edit::CurveFadeOutVerySlow)
    ->Arg(edit::CurveTremoloDecay)
    ->Arg(edit::CurveRandom)
    ->Unit(benchmark::kMicrosecond);

// Transposing all 16 full tracks.
void BM_ApplyRangeEditTransposeAllTracks(benchmark::State& state) {
    auto song = std::make_unique<song::Song>();
    for (int t = 0; t < song::TrackCount; ++t) FillTrack(*song, t, 2, 2);
    song::Host host;
    song::RandomGenerator random;
    edit::Selection selection;
    int amount = 1;
    for (auto _ : state) {
        edit::ApplyRangeEdit(*song, {selection, random, false, false}, host, amount, edit::TargetAll, edit::TypeKey);
        amount = -amount;
    }
}
BENCHMARK(BM_ApplyRangeEditTransposeAllTracks)->Unit(benchmark::kMicrosecond);

// Filling 1024 notes of length 4 with volume events up to a full pool, a curve per note, then
// clearing them again.
void BM_AddAndClearVolumeEvents(benchmark::State& state) {
    auto song = std::make_unique<song::Song>();
    song::Track& track = song->track(0);
    for (int i = 0; i < 1024; ++i) {
        song::Note& n = track.pool[static_cast<std::size_t>(i)];
        n = {static_cast<std::int16_t>(i - 1), static_cast<std::int16_t>(i + 1 < 1024 ? i + 1 : song::NoLink),
             4 * i, 4, 40, 200, 6};
    }
    track.first = 0;
    song::RandomGenerator random;
    edit::RangeEdit e;
    e.to = 1 << 30;
    for (auto _ : state) {
        edit::AddVolumeEvents(*song, e, 1, random);
        edit::AddVolumeEvents(*song, e, edit::VolumeKindClear, random);
    }
}
BENCHMARK(BM_AddAndClearVolumeEvents)->Unit(benchmark::kMicrosecond);

// Halving a song whose 16 tracks hold 4096 events each (half of them dropped), set up afresh
// for every iteration outside the timing.
void BM_ReduceResolutionFullSong(benchmark::State& state) {
    auto full = std::make_unique<song::Song>();
    for (int t = 0; t < song::TrackCount; ++t) FillTrack(*full, t, 1, 1);
    auto song = std::make_unique<song::Song>();
    song::Host host;
    for (auto _ : state) {
        state.PauseTiming();
        static_cast<song::SongBlock&>(*song) = static_cast<const song::SongBlock&>(*full);
        state.ResumeTiming();
        edit::ReduceResolution(*song, 2, host);
    }
}
BENCHMARK(BM_ReduceResolutionFullSong)->Unit(benchmark::kMicrosecond);

// Reducing then increasing one full track, so the song keeps its size across iterations.
void BM_ReduceAndIncreaseResolutionOneTrack(benchmark::State& state) {
    auto song = std::make_unique<song::Song>();
    FillTrack(*song, 0, 3, 3);
    song::Host host;
    for (auto _ : state) {
        edit::ReduceResolution(*song, 3, host);
        edit::IncreaseResolution(*song, 3, host);
    }
}
BENCHMARK(BM_ReduceAndIncreaseResolutionOneTrack)->Unit(benchmark::kMicrosecond);

}  // namespace
