// SPDX-License-Identifier: GPL-3.0-or-later
// Range copy, space insertion and removal on tracks that hold a full pool of events.
#include <benchmark/benchmark.h>

#include <memory>

#include "edit/range_ops.h"
#include "song/song.h"

namespace {

using tav::edit::CopyRange;
using tav::edit::Selection;

// Track t holds NoteCapacity one-step notes, one every other step from step 0.
std::unique_ptr<tav::song::Song> FullSong(int t) {
    auto song = std::make_unique<tav::song::Song>();
    auto& track = song->track(t);
    for (int i = 0; i < tav::song::NoteCapacity; ++i) {
        auto& n = track.pool[i];
        n = {static_cast<std::int16_t>(i - 1), static_cast<std::int16_t>(i + 1 < tav::song::NoteCapacity ? i + 1 : -1),
             2 * i, 1, 40, 200, 6};
    }
    track.first = 0;
    return song;
}

// A copy of the first half of a full track onto its second half (2048 events removed, 2048 made).
void BM_CopyRangeFullTrack(benchmark::State& state) {
    auto song = FullSong(0);
    for (auto _ : state) benchmark::DoNotOptimize(CopyRange(*song, {0, 0, 4095, 0, 4096, 1}));
}
BENCHMARK(BM_CopyRangeFullTrack)->Unit(benchmark::kMicrosecond);

// Insert then remove one measure at the start of a full track whose events all lie below the
// shift limit (127 x 127 grid), so every event moves twice.
void BM_InsertAndRemoveSpaceFullTrack(benchmark::State& state) {
    auto song = FullSong(0);
    song->beatsPerMeasure = 127;
    song->stepsPerBeat = 127;
    const Selection sel{0, 0, 15, 0};
    for (auto _ : state) {
        tav::edit::InsertSpace(*song, sel, 0, false);
        tav::edit::RemoveSpace(*song, sel, 0, false);
    }
}
BENCHMARK(BM_InsertAndRemoveSpaceFullTrack)->Unit(benchmark::kMicrosecond);

// Insert at the start of a 4x4 song with the full track straddling the shift limit, so the moved
// tail merges with the events that stay; the song is restored between rounds.
void BM_InsertSpaceMergingAtTheLimit(benchmark::State& state) {
    auto song = FullSong(0);
    auto original = std::make_unique<tav::song::SongBlock>(*song);
    const Selection sel{0, 0, 15, 0};
    for (auto _ : state) {
        tav::edit::InsertSpace(*song, sel, 0, false);
        state.PauseTiming();
        static_cast<tav::song::SongBlock&>(*song) = *original;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InsertSpaceMergingAtTheLimit)->Unit(benchmark::kMicrosecond);

}  // namespace
