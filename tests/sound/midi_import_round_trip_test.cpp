// SPDX-License-Identifier: GPL-3.0-or-later
// Random songs exported, imported and exported again: the same MIDI events come back on every
// channel, and the imported song holds the original's notes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "song/song.h"
#include "sound/midi_export.h"
#include "sound/midi_import.h"
#include "sound/smf_reader.h"

namespace tav::sound {
namespace {

using song::NoValue;

// The events of a file as the reader hands them over: channel events by channel (kind,
// data) and the tempo changes, each with its tick.
struct FileEvents : SmfHandler {
    using Event = std::tuple<std::int64_t, int, int, int>;
    std::map<int, std::vector<Event>> channels;
    std::vector<std::pair<std::int64_t, std::uint32_t>> tempos;
    std::vector<std::string> texts;

    void Channel(const SmfChannelEvent& e) override {
        channels[e.channel].emplace_back(e.tick, static_cast<int>(e.kind), e.data1, e.data2);
    }
    void Tempo(std::int64_t tick, std::uint32_t us) override { tempos.emplace_back(tick, us); }
    void Text(std::int64_t, int type, std::string_view text) override {
        texts.push_back(std::to_string(type) + ":" + std::string(text));
    }
    // Events of one tick in a canonical order: the drum track writes a step's hits in the
    // order of its drum tracks, which the import chooses by use.
    void Sort() {
        for (auto& [channel, events] : channels) std::stable_sort(events.begin(), events.end());
    }
};

FileEvents Read(const std::string& path) {
    FileEvents events;
    const SmfReadResult result = ReadSmfFile(path, events);
    EXPECT_TRUE(result.ok) << result.message;
    events.Sort();
    return events;
}

// Drums whose hits give one percussion key each, all different, with the keys they take.
struct DrumChoice {
    int drum, keyFrom, keyTo;
};
const std::vector<DrumChoice> DistinctDrums = {
    {0, 0, 95}, {2, 0, 95}, {4, 27, 33}, {5, 0, 95}, {6, 0, 95}, {7, 36, 95}, {8, 0, 95},
    {9, 0, 95}, {10, 0, 95}, {14, 0, 95}, {21, 0, 95}, {22, 0, 95}, {26, 0, 95}, {27, 0, 95},
    {31, 0, 95}, {36, 0, 95}, {37, 0, 95}, {38, 0, 95}, {40, 0, 95},
};

class RoundTrip : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("midi_round_trip_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    int Rand(int from, int to) { return std::uniform_int_distribution<int>(from, to)(random_); }

    void Append(song::Track& track, int& used, int x, int length, int key, int volume, int pan) {
        song::Note& n = track.pool[static_cast<std::size_t>(used)];
        n = song::Note{static_cast<std::int16_t>(used - 1), song::NoLink, x, static_cast<std::uint8_t>(length),
                       static_cast<std::uint8_t>(key), static_cast<std::uint8_t>(volume),
                       static_cast<std::uint8_t>(pan)};
        if (used > 0) track.pool[static_cast<std::size_t>(used - 1)].next = static_cast<std::int16_t>(used);
        else track.first = 0;
        ++used;
    }

    // A song of a few measures: melody notes that never overlap on their track, hits of at
    // most eight drums that each give a key of their own, the repeat range ending at the
    // measure of the last note.
    std::unique_ptr<song::Song> RandomSong() {
        auto s = std::make_unique<song::Song>();
        s->stepsPerBeat = static_cast<std::uint8_t>(Rand(1, 12));
        s->beatsPerMeasure = static_cast<std::uint8_t>(Rand(1, 7));
        // The tempo event holds 24 bits: S x W x 1000 microseconds must fit.
        s->wait = static_cast<std::uint16_t>(Rand(1, std::min(2000, 16777 / s->stepsPerBeat)));
        const int measure = s->beatsPerMeasure * s->stepsPerBeat;
        const int span = measure * Rand(1, 6);
        int end = 0;
        for (int t = 0; t < song::MelodyTrackCount; ++t) {
            song::Track& track = s->track(t);
            track.waveNumber = static_cast<std::uint8_t>(Rand(0, 99));
            track.frequency = static_cast<std::uint16_t>(Rand(0, 3) == 0 ? 1000 : Rand(0, 9191));
            if (Rand(0, 3) == 0) continue;
            int used = 0;
            for (int x = Rand(0, 3); x < span; x += Rand(0, 4)) {
                const int length = Rand(1, std::min(span - x, Rand(0, 5) == 0 ? 255 : 8));
                const int volume = Rand(0, 4) == 0 ? NoValue : Rand(0, 254);
                const int pan = Rand(0, 2) == 0 ? Rand(0, 12) : NoValue;
                Append(track, used, x, length, Rand(0, 95), volume, pan);
                x += length;
                end = std::max(end, x);
            }
        }
        std::vector<DrumChoice> drums = DistinctDrums;
        std::shuffle(drums.begin(), drums.end(), random_);
        for (int d = 0; d < 8; ++d) {
            song::Track& track = s->track(8 + d);
            track.waveNumber = static_cast<std::uint8_t>(drums[static_cast<std::size_t>(d)].drum);
            if (Rand(0, 2) == 0) continue;
            int used = 0;
            for (int x = Rand(0, 7); x < span; x += Rand(1, 6)) {
                const DrumChoice& c = drums[static_cast<std::size_t>(d)];
                Append(track, used, x, 1, Rand(c.keyFrom, c.keyTo), Rand(1, 254), NoValue);
                end = std::max(end, x + 1);
            }
        }
        s->repeatStart = 0;
        s->repeatEnd = std::max(1, (end + measure - 1) / measure) * measure;
        return s;
    }

    std::filesystem::path dir_;
    std::mt19937 random_{20261224};
};

// The events of a melody track as the export plays them: (x, key, length, pan in effect,
// velocity).
using Played = std::tuple<int, int, int, int, int>;
std::vector<Played> MelodyAsPlayed(const song::SongBlock& s, int t) {
    std::vector<Played> out;
    const song::Track& track = s.tracks[static_cast<std::size_t>(t)];
    int pan = -1, velocity = 100;
    for (int r = track.first; r != song::NoLink; r = track.pool[static_cast<std::size_t>(r)].next) {
        const song::Note& n = track.pool[static_cast<std::size_t>(r)];
        if (n.pan != NoValue) pan = n.pan;
        if (n.volume != NoValue) velocity = std::max(n.volume / 2, 1);
        out.emplace_back(n.x, n.key, n.length, pan, velocity);
    }
    return out;
}

// Every drum hit as (x, percussion key, velocity), in order.
std::vector<std::tuple<int, int, int>> DrumHits(const song::SongBlock& s) {
    std::vector<std::tuple<int, int, int>> out;
    for (int t = song::MelodyTrackCount; t < song::TrackCount; ++t) {
        const song::Track& track = s.tracks[static_cast<std::size_t>(t)];
        for (int r = track.first; r != song::NoLink; r = track.pool[static_cast<std::size_t>(r)].next) {
            const song::Note& n = track.pool[static_cast<std::size_t>(r)];
            out.emplace_back(n.x, DrumNoteFor(track.waveNumber, n.key), std::max(n.volume / 2, 1));
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(RoundTrip, ExportImportExportKeepsEveryEvent) {
    const std::string first = (dir_ / "first.mid").string();
    const std::string second = (dir_ / "second.mid").string();
    for (int round = 0; round < 200; ++round) {
        const auto original = RandomSong();
        MidiExportSettings settings;
        if (round % 2 == 0) {
            settings.title = "Song " + std::to_string(round);
            settings.copyright = "(C) 2026 Tester";
        }
        ASSERT_TRUE(WriteMidiFile(*original, settings, first).ok);

        const MidiImportResult imported = ImportMidiFile(first, {});
        ASSERT_TRUE(imported.ok) << imported.message;
        const song::SongBlock& s = *imported.song;
        EXPECT_FALSE(imported.report.Changed()) << round << ": " << FormatMidiImportReport(imported.report)[1];
        EXPECT_EQ(s.stepsPerBeat, original->stepsPerBeat) << round;
        EXPECT_EQ(s.beatsPerMeasure, original->beatsPerMeasure) << round;
        EXPECT_EQ(s.wait, original->wait) << round;
        EXPECT_EQ(s.repeatEnd, original->repeatEnd) << round;
        for (int t = 0; t < song::MelodyTrackCount; ++t) {
            EXPECT_EQ(s.tracks[static_cast<std::size_t>(t)].waveNumber, original->track(t).waveNumber) << round;
            EXPECT_EQ(s.tracks[static_cast<std::size_t>(t)].frequency, original->track(t).frequency) << round;
            EXPECT_EQ(MelodyAsPlayed(s, t), MelodyAsPlayed(*original, t)) << round << " track " << t;
        }
        EXPECT_EQ(DrumHits(s), DrumHits(*original)) << round;

        MidiExportSettings again;
        StoreImportedTexts(imported, again);
        auto song = std::make_unique<song::Song>();
        static_cast<song::SongBlock&>(*song) = s;
        ASSERT_TRUE(WriteMidiFile(*song, again, second).ok);
        const FileEvents a = Read(first), b = Read(second);
        EXPECT_EQ(b.channels, a.channels) << round;
        EXPECT_EQ(b.tempos, a.tempos) << round;
        EXPECT_EQ(b.texts, a.texts) << round;
        if (HasFailure()) break;
    }
}

}  // namespace
}  // namespace tav::sound
