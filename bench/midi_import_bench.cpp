// SPDX-License-Identifier: GPL-3.0-or-later
// MIDI import of a 1 MB file of sixteen busy tracks (goal: under 20 ms), and the peak memory
// of an import as the file grows.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sound/midi_import.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends v as a MIDI variable-length quantity. Seven-bit groups are split off lowest first, then
// written highest first, with bit 7 set on all but the last byte: 200 splits into 0x48 and 0x01
// and comes out as 0x81 0x48. Five groups are enough for any 32-bit value.
void Variable(Bytes& out, std::uint32_t v) {
    std::uint8_t groups[5];
    int n = 0;
    // A do loop, so that zero still yields one group and is written as a single 0x00 byte.
    do {
        groups[n++] = static_cast<std::uint8_t>(v & 0x7F);
        v >>= 7;
    } while (v != 0);
    while (n > 1) out.push_back(static_cast<std::uint8_t>(groups[--n] | 0x80));
    out.push_back(groups[0]);
}

void Put32(Bytes& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
}

// A format 1 file of about `bytes` bytes: a tempo track and one track for each channel with
// notes in running status, two-note chords, pan changes and pitch bends; channel 10 drums.
Bytes BusyFile(std::size_t bytes) {
    const int tracks = 17;
    const std::size_t perTrack = bytes / tracks;
    Bytes file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, static_cast<std::uint8_t>(tracks), 0x01, 0xE0};
    Bytes tempo = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xFF, 0x58, 0x04, 0x04, 0x02, 0x18, 0x08,
                   0x00, 0xFF, 0x2F, 0x00};
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    Put32(file, static_cast<std::uint32_t>(tempo.size()));
    file.insert(file.end(), tempo.begin(), tempo.end());
    for (int c = 0; c < 16; ++c) {
        Bytes t;
        t.insert(t.end(), {0x00, static_cast<std::uint8_t>(0xC0 | c), static_cast<std::uint8_t>(c * 5)});
        // Sixteen is added on the left because perTrack is unsigned and a subtraction could wrap.
        // A round adds 13 bytes, or 21 with the pan and bend, so a track ends only near its share.
        for (int i = 0; t.size() + 16 < perTrack; ++i) {
            const auto on = static_cast<std::uint8_t>(0x90 | c);
            const auto key = static_cast<std::uint8_t>(c == 9 ? 35 + i % 12 : 36 + (i * 7 + c) % 48);
            if (i % 16 == 0) {
                Variable(t, 0);
                t.insert(t.end(), {static_cast<std::uint8_t>(0xB0 | c), 10, static_cast<std::uint8_t>(i % 128)});
                Variable(t, 0);
                t.insert(t.end(), {static_cast<std::uint8_t>(0xE0 | c), 0, static_cast<std::uint8_t>(64 + i % 8)});
            }
            Variable(t, 0);
            // Only this event carries the note-on status byte; the next three reuse it as running
            // status. It is sent again each round because the pan and bend messages replace the
            // running status. The velocity stays within 1 to 127, since a note-on with velocity 0
            // is a release, which is how both notes end below.
            t.insert(t.end(), {on, key, static_cast<std::uint8_t>(1 + i % 127)});
            Variable(t, 0);
            t.insert(t.end(), {static_cast<std::uint8_t>(key + 4), 90});
            Variable(t, 120);
            t.insert(t.end(), {key, 0});
            Variable(t, 0);
            t.insert(t.end(), {static_cast<std::uint8_t>(key + 4), 0});
        }
        t.insert(t.end(), {0x00, 0xFF, 0x2F, 0x00});
        file.insert(file.end(), {'M', 'T', 'r', 'k'});
        // The length comes before the body in a chunk, so the track is built in its own buffer and
        // measured once its end marker is in.
        Put32(file, static_cast<std::uint32_t>(t.size()));
        file.insert(file.end(), t.begin(), t.end());
    }
    return file;
}

std::string WriteTemp(const Bytes& bytes, const char* name) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              (std::string(name) + "_" + std::to_string(::getpid()) + ".mid"))
                                 .string();
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the path is used.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

void BM_ImportMidi1MB(benchmark::State& state) {
    const std::string path = WriteTemp(BusyFile(1 << 20), "bench_midi_import");
    int notes = 0;
    for (auto _ : state) {
        // The result lives inside the loop, so freeing the imported song is timed along with
        // reading and converting the file.
        const tav::sound::MidiImportResult r = tav::sound::ImportMidiFile(path, {});
        if (!r.ok) state.SkipWithError(r.message.c_str());
        notes = r.report.melodyNotes + r.report.drumHits;
        benchmark::DoNotOptimize(r.song.get());
    }
    state.counters["fileMB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    state.counters["notesKept"] = notes;
    std::filesystem::remove(path);
}
BENCHMARK(BM_ImportMidi1MB)->Unit(benchmark::kMillisecond);

// Each import runs in a child process of its own, so its peak resident size is its own.
void BM_ImportMidiPeakMemory(benchmark::State& state) {
    const std::string path =
        WriteTemp(BusyFile(static_cast<std::size_t>(state.range(0)) << 20), "bench_midi_import_memory");
    long peakKb = 0;
    for (auto _ : state) {
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) ::_exit(tav::sound::ImportMidiFile(path, {}).ok ? 0 : 1);
        int status = 0;
        struct rusage usage {};
        // A non-zero status covers both a failed import, exit code 1, and a child killed by a
        // signal.
        if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid || status != 0)
            state.SkipWithError("import failed");
        peakKb = usage.ru_maxrss;
    }
    state.counters["peakRssKB"] = static_cast<double>(peakKb);
    state.counters["fileMB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    std::filesystem::remove(path);
}
BENCHMARK(BM_ImportMidiPeakMemory)->Arg(1)->Arg(16)->Arg(60)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
