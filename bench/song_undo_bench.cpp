// SPDX-License-Identifier: GPL-3.0-or-later
// One undo snapshot and one undo of a song with a full pool on every track.
#include <benchmark/benchmark.h>

#include <memory>

#include "song/document.h"
#include "song/host.h"
#include "song/undo_history.h"

namespace {

using namespace tav::song;

class QuietHost : public Host {};

void FillSong(Song& song) {
    for (int t = 0; t < TrackCount; ++t) {
        Track& track = song.track(t);
        for (int j = 0; j < NoteCapacity; ++j) {
            track.pool[j].x = 2 * j;
            track.pool[j].length = 2;
            track.pool[j].key = static_cast<std::uint8_t>(j % 96);
            track.pool[j].prev = static_cast<std::int16_t>(j - 1);
            track.pool[j].next = static_cast<std::int16_t>(j == NoteCapacity - 1 ? NoLink : j + 1);
        }
        track.first = 0;
    }
}

void BM_RecordUndo(benchmark::State& state) {
    auto song = std::make_unique<Song>();
    FillSong(*song);
    UndoHistory history;
    Document document;
    QuietHost host;
    for (auto _ : state) {
        RecordUndo(history, *song, document, host);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RecordUndo)->Unit(benchmark::kMicrosecond);

// One Undo step from an edited song: it stores the current song once and restores the
// snapshot before it (two block copies), plus the track sounds through a null host.
void BM_Undo(benchmark::State& state) {
    auto song = std::make_unique<Song>();
    FillSong(*song);
    UndoHistory history;
    Document document;
    QuietHost host;
    for (auto _ : state) {
        state.PauseTiming();
        ClearUndoHistory(history, host);
        RecordUndo(history, *song, document, host);
        state.ResumeTiming();
        benchmark::DoNotOptimize(Undo(history, *song, host));
    }
}
BENCHMARK(BM_Undo)->Unit(benchmark::kMicrosecond);

}  // namespace
