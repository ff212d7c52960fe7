// SPDX-License-Identifier: GPL-3.0-or-later
// MIDI export of a full song (4096 events on every track): time at repeat 100, and the peak
// memory of an export as the repeat count grows.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "song/song.h"
#include "sound/midi_export.h"

namespace {

using namespace tav;

// Every pool full: melody notes of two steps with changing pans, a drum hit on every step of
// the first 256 measures.
std::unique_ptr<song::Song> FullSong() {
    auto song = std::make_unique<song::Song>();
    song->wait = 100;
    song->repeatStart = 0;
    song->repeatEnd = 2 * song::NoteCapacity;
    for (int t = 0; t < song::TrackCount; ++t) {
        song::Track& track = song->track(t);
        track.waveNumber = static_cast<std::uint8_t>(song::IsDrumTrack(t) ? t - 8 : 11 * t);
        for (int i = 0; i < song::NoteCapacity; ++i) {
            song::Note& n = track.pool[static_cast<std::size_t>(i)];
            const bool drum = song::IsDrumTrack(t);
            n.x = drum ? i : 2 * i;
            n.length = drum ? 1 : 2;
            n.key = static_cast<std::uint8_t>(24 + (i * 7 + t) % 48);
            n.volume = static_cast<std::uint8_t>(40 + (i * 13) % 200);
            n.pan = static_cast<std::uint8_t>(i % 8 == 0 ? (i / 8) % 13 : song::NoValue);
            n.prev = static_cast<std::int16_t>(i - 1);
            n.next = static_cast<std::int16_t>(i + 1 < song::NoteCapacity ? i + 1 : song::NoLink);
        }
        track.first = 0;
    }
    return song;
}

std::string OutputPath(const char* name) {
    return (std::filesystem::temp_directory_path() /
            (std::string(name) + "_" + std::to_string(::getpid()) + ".mid"))
        .string();
}

void BM_ExportMidiRepeat100(benchmark::State& state) {
    const auto song = FullSong();
    sound::MidiExportSettings settings;
    settings.repeat = 100;
    const std::string path = OutputPath("bench_midi_export");
    for (auto _ : state) {
        if (!sound::WriteMidiFile(*song, settings, path).ok) state.SkipWithError("export failed");
    }
    std::error_code ec;
    state.counters["fileMB"] = static_cast<double>(std::filesystem::file_size(path, ec)) / 1e6;
    std::filesystem::remove(path, ec);
}
BENCHMARK(BM_ExportMidiRepeat100)->Unit(benchmark::kMillisecond);

// Each export runs in a child process of its own, so its peak resident size is its own.
void BM_ExportMidiPeakMemory(benchmark::State& state) {
    const auto song = FullSong();
    const std::string path = OutputPath("bench_midi_memory");
    long peakKb = 0;
    for (auto _ : state) {
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            sound::MidiExportSettings settings;
            settings.repeat = static_cast<int>(state.range(0));
            ::_exit(sound::WriteMidiFile(*song, settings, path).ok ? 0 : 1);
        }
        int status = 0;
        struct rusage usage {};
        if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid || status != 0)
            state.SkipWithError("export failed");
        peakKb = usage.ru_maxrss;
    }
    std::error_code ec;
    state.counters["peakRssKB"] = static_cast<double>(peakKb);
    state.counters["fileMB"] = static_cast<double>(std::filesystem::file_size(path, ec)) / 1e6;
    std::filesystem::remove(path, ec);
}
BENCHMARK(BM_ExportMidiPeakMemory)
    ->Arg(1)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
