// SPDX-License-Identifier: GPL-3.0-or-later
// Loading and saving a song with a full pool (4096 events) on every track.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "song/host.h"
#include "song/song_file.h"
#include "support/recording_host.h"

namespace {

using namespace tav::song;

// Fills every pool slot on top of a freshly initialised song and links the slots in index order
// from slot 0, with NoLink at both ends. Notes lie end to end: slot 3 starts at step 6 and lasts 2
// steps, up to slot 4 at step 8.
std::unique_ptr<Song> FullSong() {
    auto song = std::make_unique<Song>();
    tav::test::RecordingHost host;
    InitSong(*song, host);
    for (int t = 0; t < TrackCount; ++t) {
        Track& track = song->track(t);
        for (int j = 0; j < NoteCapacity; ++j) {
            Note& e = track.pool[j];
            e.x = 2 * j;
            e.key = static_cast<std::uint8_t>(j % 96);
            e.length = 2;
            e.volume = static_cast<std::uint8_t>(j % 255);
            e.pan = static_cast<std::uint8_t>(j % 13);
            e.prev = static_cast<std::int16_t>(j == 0 ? NoLink : j - 1);
            e.next = static_cast<std::int16_t>(j == NoteCapacity - 1 ? NoLink : j + 1);
        }
        track.first = 0;
    }
    return song;
}

// Makes a new folder for each call and returns a file name inside it, or an empty string if the
// folder cannot be made. Callers remove the parent folder afterwards, not just the file.
std::string ScratchPath() {
    std::string folder = (std::filesystem::temp_directory_path() / "tavrelo-bench-XXXXXX").string();
    // mkdtemp overwrites the X characters in place, so it needs the string's writable buffer.
    if (::mkdtemp(folder.data()) == nullptr) return {};
    return folder + "/full.tav";
}

// A null host: the reader's follow-ups cost nothing here.
class QuietHost : public Host {};

void BM_SaveFullSong(benchmark::State& state) {
    auto song = FullSong();
    const std::string path = ScratchPath();
    QuietHost host;
    for (auto _ : state) benchmark::DoNotOptimize(WriteSongFile(*song, path, host));
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}
BENCHMARK(BM_SaveFullSong)->Unit(benchmark::kMillisecond);

void BM_LoadFullSong(benchmark::State& state) {
    auto song = FullSong();
    const std::string path = ScratchPath();
    QuietHost host;
    // Saved once before timing; the loop then reads the same file back into the song it came from.
    WriteSongFile(*song, path, host);
    for (auto _ : state) benchmark::DoNotOptimize(ReadSongFile(*song, path, host));
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}
BENCHMARK(BM_LoadFullSong)->Unit(benchmark::kMillisecond);

// Encoding and checking alone, without the file system (and the fsync of a save).
void BM_EncodeFullSong(benchmark::State& state) {
    auto song = FullSong();
    for (auto _ : state) benchmark::DoNotOptimize(EncodeSongFile(*song));
}
BENCHMARK(BM_EncodeFullSong)->Unit(benchmark::kMillisecond);

void BM_DecodeFullSong(benchmark::State& state) {
    auto song = FullSong();
    // The bytes are made once outside the loop, and every round decodes into the same heap block,
    // so neither encoding nor allocating the target is timed.
    const std::vector<std::uint8_t> bytes = EncodeSongFile(*song);
    auto out = std::make_unique<SongBlock>();
    for (auto _ : state) benchmark::DoNotOptimize(DecodeSongFile(bytes, *out));
}
BENCHMARK(BM_DecodeFullSong)->Unit(benchmark::kMillisecond);

}  // namespace
