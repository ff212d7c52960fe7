// SPDX-License-Identifier: GPL-3.0-or-later
// The MIDI export checked byte for byte against hand-worked files of small songs.
#include "sound/midi_export.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "song/file_texts.h"
#include "song/text_table.h"
#include "support/recording_host.h"

namespace tav::sound {
namespace {

using Bytes = std::vector<std::uint8_t>;
using song::NoValue;
using song::Song;

// Bytes as hexadecimal text, so a failing comparison shows where the files differ.
std::string Hex(const Bytes& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (std::uint8_t b : bytes) {
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
        out.push_back(' ');
    }
    return out;
}

Bytes Text(std::string_view s) { return Bytes(s.begin(), s.end()); }
Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A song with the grid 4 x 4, wait 100, repeat range 0..64 and empty tracks.
std::unique_ptr<Song> SmallSong() {
    auto song = std::make_unique<Song>();
    song->wait = 100;
    song->beatsPerMeasure = 4;
    song->stepsPerBeat = 4;
    song->repeatStart = 0;
    song->repeatEnd = 64;
    return song;
}

// Appends an event to the end of a track's list.
void Add(Song& song, int t, int x, int length, int key, int volume, int pan) {
    song::Track& track = song.track(t);
    const int r = song::FindFreeNote(song, t);
    ASSERT_NE(r, song::NoLink);
    int last = track.first;
    while (last != song::NoLink && track.pool[last].next != song::NoLink)
        last = track.pool[last].next;
    song::Note& n = track.pool[r];
    n.x = x;
    n.length = static_cast<std::uint8_t>(length);
    n.key = static_cast<std::uint8_t>(key);
    n.volume = static_cast<std::uint8_t>(volume);
    n.pan = static_cast<std::uint8_t>(pan);
    song::LinkNoteAfter(track, r, last);
}

class MidiExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("midi_export_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        path_ = (dir_ / "out.mid").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    Bytes Export(const Song& song, const MidiExportSettings& settings = {}) {
        const MidiExportResult r = WriteMidiFile(song, settings, path_);
        EXPECT_TRUE(r.ok);
        std::ifstream in(path_, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }

    // The file split into its header chunk and its track chunks' bodies; checks the framing.
    std::vector<Bytes> Chunks(const Song& song, const MidiExportSettings& settings = {}) {
        const Bytes file = Export(song, settings);
        std::vector<Bytes> chunks;
        std::size_t at = 0;
        while (at + 8 <= file.size()) {
            const std::size_t length = (std::size_t{file[at + 4]} << 24) |
                                       (std::size_t{file[at + 5]} << 16) |
                                       (std::size_t{file[at + 6]} << 8) | file[at + 7];
            const std::string id(file.begin() + at, file.begin() + at + 4);
            EXPECT_EQ(id, chunks.empty() ? "MThd" : "MTrk");
            EXPECT_LE(at + 8 + length, file.size());
            chunks.emplace_back(file.begin() + at + 8, file.begin() + at + 8 + length);
            at += 8 + length;
        }
        EXPECT_EQ(at, file.size());
        EXPECT_EQ(chunks.size(), 12u);
        chunks.resize(12);
        return chunks;
    }

    std::filesystem::path dir_;
    std::string path_;
};

#define EXPECT_HEX(actual, ...) EXPECT_EQ(Hex(actual), Hex(__VA_ARGS__))

const Bytes EndOfTrack = {0x00, 0xFF, 0x2F, 0x00};

// The set-up of melody channel c with its program and pitch-bend data bytes.
Bytes MelodySetup(std::uint8_t c, std::uint8_t program, std::uint8_t bendLow,
                  std::uint8_t bendHigh) {
    const std::uint8_t b = 0xB0 | c;
    return {0x00, b, 0x79, 0x00, 0x04, b, 0x07, 0x64, 0x00, b, 0x5B, 0x00, 0x00, b, 0x5D, 0x00,
            0x04, b, 0x0B, 0x7F, 0x04, static_cast<std::uint8_t>(0xC0 | c), program, 0x04,
            static_cast<std::uint8_t>(0xE0 | c), bendLow, bendHigh};
}
Bytes Name(std::string_view name) {
    return Cat({{0x00, 0xFF, 0x03, static_cast<std::uint8_t>(name.size())}, Text(name)});
}
Bytes EmptyMelody(std::uint8_t c, std::uint8_t program) {
    return Cat({Name("TRACK_" + std::to_string(c + 1) + " empty"), MelodySetup(c, program, 0x00, 0x40),
                EndOfTrack});
}
const Bytes DrumSetup = Cat({Name("DRUMS"), {0x00, 0xFF, 0x21, 0x01, 0x00},
                             {0x04, 0xB9, 0x79, 0x00, 0x04, 0xB9, 0x07, 0x64, 0x00, 0xB9, 0x5B,
                              0x50, 0x04, 0xB9, 0x0B, 0x7F}});

TEST_F(MidiExportTest, EmptySongGivesTheWholeFramework) {
    auto song = SmallSong();
    const Bytes file = Export(*song);
    const Bytes header = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 11, 0x00, 0xF0};
    ASSERT_GE(file.size(), header.size());
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 14), header);

    const auto chunks = Chunks(*song);
    // Tempo 4 x 100 x 25 = 10000 us, then after 720 ticks the real 400000 us.
    const Bytes tempo = Cat({{0x00, 0xFF, 0x51, 0x03, 0x00, 0x27, 0x10},
                             {0x00, 0xFF, 0x01, 0x18}, Text("Created with Tavrelo 3"), {0x00, 0x20},
                             {0x00, 0xFF, 0x58, 0x04, 0x04, 0x02, 0x18, 0x08},
                             {0x85, 0x50, 0xFF, 0x51, 0x03, 0x06, 0x1A, 0x80}, EndOfTrack});
    EXPECT_HEX(chunks[1], tempo);
    EXPECT_HEX(chunks[2], Cat({Name("System Setup"), EndOfTrack}));
    EXPECT_EQ(chunks[2].size() + 8, 28u);
    for (std::uint8_t c = 0; c < 8; ++c) EXPECT_EQ(chunks[3 + c], EmptyMelody(c, 0)) << int(c);
    EXPECT_HEX(chunks[11], Cat({DrumSetup, EndOfTrack}));
}

TEST_F(MidiExportTest, DivisionAndTempoFollowTheGrid) {
    auto song = SmallSong();
    song->stepsPerBeat = 6;
    song->beatsPerMeasure = 3;
    song->wait = 50;
    const auto chunks = Chunks(*song);
    EXPECT_EQ(chunks[0], (Bytes{0, 1, 0, 11, 0x01, 0x68}));  // 360 ticks per quarter note
    // 6 x 50 x 25 = 7500 us; 60 x 6 x 2 = 720 ticks later 6 x 50 x 1000 = 300000 us.
    EXPECT_EQ(Bytes(chunks[1].begin(), chunks[1].begin() + 7),
              (Bytes{0x00, 0xFF, 0x51, 0x03, 0x00, 0x1D, 0x4C}));
    const Bytes tail(chunks[1].end() - 16, chunks[1].end());
    EXPECT_HEX(tail, Cat({{0x03, 0x02, 0x18, 0x08, 0x85, 0x50, 0xFF, 0x51, 0x03, 0x04, 0x93, 0xE0},
                         EndOfTrack}));
}

TEST_F(MidiExportTest, TitleAndCopyrightComeBeforeTheText) {
    auto song = SmallSong();
    MidiExportSettings settings;
    settings.title = "Song";
    settings.copyright = "(C) 2024 Me";
    const auto chunks = Chunks(*song, settings);
    const Bytes expected = Cat({{0x00, 0xFF, 0x51, 0x03, 0x00, 0x27, 0x10},
                                {0x00, 0xFF, 0x03, 0x04}, Text("Song"),
                                {0x00, 0xFF, 0x02, 0x0B}, Text("(C) 2024 Me"),
                                {0x00, 0xFF, 0x01, 0x18}});
    EXPECT_EQ(Bytes(chunks[1].begin(), chunks[1].begin() + expected.size()), expected);
}

TEST_F(MidiExportTest, MelodyNotesPanChangesAndRunningStatus) {
    auto song = SmallSong();
    song->track(0).waveNumber = 5;
    song->track(0).frequency = 1100;
    Add(*song, 0, 0, 4, 36, 200, 6);
    Add(*song, 0, 4, 2, 38, NoValue, 6);        // same pan: no change; last velocity
    Add(*song, 0, 8, 4, 40, 100, 0);            // pan change: status written again
    Add(*song, 0, 12, 2, NoValue, 50, 3);       // volume/pan-only event: not exported
    song->track(1).waveNumber = 7;
    Add(*song, 1, 0, 1, 0, 120, NoValue);       // no pan: no controller
    MidiExportSettings settings;
    settings.program[1] = 80;
    const auto chunks = Chunks(*song, settings);

    EXPECT_HEX(chunks[3], Cat({Name("TRACK_1"), MelodySetup(0, 5, 0x64, 0x40),
                              {0x87, 0x30, 0xB0, 0x0A, 0x40, 0x00, 0x90, 0x30, 0x64},
                              {0x81, 0x70, 0x30, 0x00},
                              {0x00, 0x32, 0x64}, {0x78, 0x32, 0x00},
                              {0x78, 0xB0, 0x0A, 0x01, 0x00, 0x90, 0x34, 0x32},
                              {0x81, 0x70, 0x34, 0x00}, EndOfTrack}));
    EXPECT_HEX(chunks[4], Cat({Name("TRACK_2"), MelodySetup(1, 80, 0x00, 0x40),
                              {0x87, 0x30, 0x91, 0x0C, 0x3C}, {0x3C, 0x0C, 0x00}, EndOfTrack}));
}

TEST_F(MidiExportTest, PipiNotesEndEarlyAndNotesAreCutAtTheRepeatEnd) {
    auto song = SmallSong();
    song->track(2).pipi = 1;
    Add(*song, 2, 0, 1, 36, 200, NoValue);   // ends 40 ticks after it starts
    Add(*song, 3, 60, 10, 36, 200, NoValue); // cut at step 64: 4 steps
    const auto chunks = Chunks(*song);
    EXPECT_HEX(chunks[5], Cat({Name("TRACK_3"), MelodySetup(2, 0, 0x00, 0x40),
                              {0x87, 0x30, 0x92, 0x30, 0x64, 0x28, 0x30, 0x00}, EndOfTrack}));
    // 60 x (16 + 60) - 16 = 4544 ticks to the note.
    EXPECT_HEX(chunks[6], Cat({Name("TRACK_4"), MelodySetup(3, 0, 0x00, 0x40),
                              {0xA3, 0x40, 0x93, 0x30, 0x64, 0x81, 0x70, 0x30, 0x00}, EndOfTrack}));
}

TEST_F(MidiExportTest, PassesRepeatTheRangeAndSkipEarlierNotes) {
    auto song = SmallSong();
    song->repeatStart = 16;
    Add(*song, 0, 2, 1, 24, 100, NoValue);   // before the repeat start: pass 0 only
    Add(*song, 0, 20, 4, 36, 200, NoValue);  // in every pass, 48 steps apart
    Add(*song, 8, 16, 1, 0, 200, NoValue);   // Bass01 at the repeat start
    Add(*song, 8, 63, 1, 0, 200, NoValue);   // and at the last step of the range
    MidiExportSettings settings;
    settings.repeat = 3;
    const auto chunks = Chunks(*song, settings);
    const Bytes pass = {0x94, 0x50, 0x30, 0x64, 0x81, 0x70, 0x30, 0x00};
    EXPECT_HEX(chunks[3], Cat({Name("TRACK_1"), MelodySetup(0, 0, 0x00, 0x40),
                              {0x88, 0x28, 0x90, 0x24, 0x32, 0x3C, 0x24, 0x00},
                              {0x87, 0x7C, 0x30, 0x64, 0x81, 0x70, 0x30, 0x00}, pass, pass,
                              EndOfTrack}));
    // Every hit lasts one step, across the pass boundary too; the very last one gets no off.
    const Bytes off = {0x3C, 0x89, 0x24, 0x00};
    const Bytes atStart = {0x00, 0x99, 0x24, 0x64};
    const Bytes atEnd = {0x95, 0x48, 0x99, 0x24, 0x64};
    EXPECT_HEX(chunks[11], Cat({DrumSetup, {0x8E, 0x74, 0x99, 0x24, 0x64}, off, atEnd, off, atStart,
                               off, atEnd, off, atStart, off, atEnd, EndOfTrack}));
}

TEST_F(MidiExportTest, DrumHitsMergeTracksWithTomAndCrashKeys) {
    auto song = SmallSong();
    song->track(8).waveNumber = 4;   // Tom01
    song->track(9).waveNumber = 7;   // Crash
    song->track(10).waveNumber = 0;  // Bass01
    Add(*song, 8, 0, 1, 30, 200, NoValue);      // tom at key 30: 45
    Add(*song, 9, 0, 1, 20, 254, NoValue);      // crash below key 36: 49
    Add(*song, 10, 1, 1, 50, 1, NoValue);       // volume 1 still sounds: velocity 1
    Add(*song, 8, 2, 1, 50, 0, NoValue);        // volume 0: not exported
    Add(*song, 10, 3, 1, 40, NoValue, NoValue); // no volume: not exported
    Add(*song, 9, 5, 1, 40, 100, NoValue);      // crash at key 40: 57
    Add(*song, 8, 63, 1, 10, 100, NoValue);     // tom at key 10 on the very last step: 41
    const auto chunks = Chunks(*song);
    EXPECT_HEX(chunks[11], Cat({DrumSetup,
                               {0x87, 0x34, 0x99, 0x2D, 0x64, 0x00, 0x99, 0x31, 0x7F},
                               {0x3C, 0x89, 0x2D, 0x00, 0x00, 0x89, 0x31, 0x00, 0x00, 0x99, 0x24, 0x01},
                               {0x3C, 0x89, 0x24, 0x00, 0x81, 0x34, 0x99, 0x39, 0x32},
                               {0x3C, 0x89, 0x39, 0x00, 0x9A, 0x5C, 0x99, 0x29, 0x32}, EndOfTrack}));
}

TEST_F(MidiExportTest, DrumsBeyondTheFirst256MeasuresAreNotExported) {
    auto song = SmallSong();
    song->beatsPerMeasure = 1;
    song->stepsPerBeat = 1;  // M = 1: the grid holds 256 steps
    song->repeatEnd = 1000;
    Add(*song, 8, 255, 1, 0, 200, NoValue);
    Add(*song, 8, 256, 1, 0, 200, NoValue);
    const auto chunks = Chunks(*song);
    // 60 x (1 + 255) - 12 = 15348 ticks; the hit still gets its note-off.
    EXPECT_HEX(chunks[11], Cat({DrumSetup, {0xF7, 0x74, 0x99, 0x24, 0x64, 0x3C, 0x89, 0x24, 0x00},
                               EndOfTrack}));
}

TEST_F(MidiExportTest, DrumsAtNegativeStepsAreNotExported) {
    auto song = SmallSong();
    song->repeatStart = -4;  // a song file may hold both
    song->repeatEnd = 8;
    Add(*song, 8, -2, 1, 0, 200, NoValue);
    Add(*song, 8, 1, 1, 0, 200, NoValue);
    MidiExportSettings settings;
    settings.repeat = 2;
    const auto chunks = Chunks(*song, settings);
    // Step 1 at 60 x 17 = 1020 ticks, and one pass of 12 steps later at 1740.
    EXPECT_HEX(chunks[11], Cat({DrumSetup, {0x87, 0x70, 0x99, 0x24, 0x64, 0x3C, 0x89, 0x24, 0x00},
                               {0x85, 0x14, 0x99, 0x24, 0x64, 0x3C, 0x89, 0x24, 0x00}, EndOfTrack}));
    EXPECT_EQ(MeasureMidiTracks(*song, settings).bytes[10], chunks[11].size());
}

TEST_F(MidiExportTest, OverlappingNotesAreWrittenInTimeOrder) {
    auto song = SmallSong();
    Add(*song, 0, 0, 8, 36, 200, NoValue);
    Add(*song, 0, 2, 2, 38, 200, NoValue);
    const auto chunks = Chunks(*song);
    // On 36 at 960, on 38 at 1080, off 38 at 1200, off 36 at 1440.
    EXPECT_HEX(chunks[3], Cat({Name("TRACK_1"), MelodySetup(0, 0, 0x00, 0x40),
                              {0x87, 0x30, 0x90, 0x30, 0x64, 0x78, 0x32, 0x64, 0x78, 0x32, 0x00,
                               0x81, 0x70, 0x30, 0x00},
                              EndOfTrack}));
}

TEST_F(MidiExportTest, OutOfRangeValuesAreLimited) {
    auto song = SmallSong();
    song->stepsPerBeat = 16;
    song->wait = 2000;  // 16 x 2000 x 1000 us does not fit 24 bits
    song->track(0).frequency = 65535;
    Add(*song, 0, 0, 1, 36, 0, NoValue);  // volume 0 is played quietly: velocity 1
    Add(*song, 0, 1, 1, 36, 1, NoValue);
    const auto chunks = Chunks(*song);
    // The first tempo 16 x 2000 x 25 = 800000 still fits; the second is limited.
    EXPECT_EQ(Bytes(chunks[1].begin() + 4, chunks[1].begin() + 7), (Bytes{0x0C, 0x35, 0x00}));
    EXPECT_EQ(Bytes(chunks[1].end() - 7, chunks[1].end() - 4), (Bytes{0xFF, 0xFF, 0xFF}));
    // M = 64 steps: the note is at 3840 ticks, 3824 after the set-up.
    EXPECT_HEX(chunks[3], Cat({Name("TRACK_1"), MelodySetup(0, 0, 0x7F, 0x7F),
                              {0x9D, 0x70, 0x90, 0x30, 0x01, 0x3C, 0x30, 0x00},
                              {0x00, 0x30, 0x01, 0x3C, 0x30, 0x00}, EndOfTrack}));
}

TEST(MidiExportTables, DrumKeysWithTomAndCrashRules) {
    struct Case {
        int drum, key, note;
    };
    const Case cases[] = {
        {4, 18, 41}, {4, 19, 43}, {11, 26, 43}, {23, 27, 45}, {24, 33, 45}, {33, 34, 47},
        {4, 39, 47}, {4, 40, 48}, {4, 46, 48}, {4, 47, 50},  {4, 95, 50},  {7, 35, 49},
        {7, 36, 57}, {20, 0, 49}, {20, 36, 57}, {22, 0, 51}, {31, 10, 69}, {41, 0, 42},
        {42, 0, 36}, {255, 50, 36},
    };
    for (const Case& c : cases) EXPECT_EQ(DrumNoteFor(c.drum, c.key), c.note) << c.drum << "/" << c.key;
}

TEST(MidiExportTables, PanControllerValues) {
    const int expected[] = {1, 12, 22, 33, 43, 54, 64, 74, 85, 95, 106, 116, 127};
    for (int pan = 0; pan <= 12; ++pan) EXPECT_EQ(PanControllerValue(pan), expected[pan]);
    EXPECT_EQ(PanControllerValue(200), 127);
}

TEST(MidiExportTables, PitchBendAndTempoLimits) {
    EXPECT_EQ(PitchBendFor(1000), 8192);
    EXPECT_EQ(PitchBendFor(100), 7292);
    EXPECT_EQ(PitchBendFor(1900), 9092);
    EXPECT_EQ(PitchBendFor(9191), 16383);
    EXPECT_EQ(PitchBendFor(9192), 16383);
    EXPECT_EQ(LimitTempo(16777215), 16777215u);
    EXPECT_EQ(LimitTempo(16777216), 16777215u);
}

TEST(MidiExportTables, ProposedFileName) {
    struct Case {
        const char* song;
        const char* midi;
    };
    const Case cases[] = {
        {"/home/a/song.tav", "/home/a/song.mid"},
        {"/home/a/x.tav.bak", "/home/a/x.mid"},
        {"/home/a.tav/y.tav", "/home/a.mid"},
        {"/home/a/SONG.TAV", "/home/a/SONG.TAV"},
        {"Untitled", "Untitled"},
    };
    for (const Case& c : cases) EXPECT_EQ(ProposedMidiPath(c.song), c.midi);
}

TEST(MidiExportTables, SettingsClampAndReset) {
    MidiExportSettings s;
    s.repeat = 70000;
    s.title = std::string(300, 'a');
    s.program = {0, 127, 128, 254, FollowWaveform, 3, 4, 5};
    ClampMidiExportSettings(s);
    EXPECT_EQ(s.repeat, 65535);
    EXPECT_EQ(s.title.size(), 249u);
    EXPECT_EQ(s.program[2], 127);
    EXPECT_EQ(s.program[3], 127);
    EXPECT_EQ(s.program[4], FollowWaveform);
    s.repeat = 0;
    ClampMidiExportSettings(s);
    EXPECT_EQ(s.repeat, 1);
    ResetMidiPrograms(s);
    for (auto p : s.program) EXPECT_EQ(p, FollowWaveform);
}

TEST(MidiExportTables, SettingsFileValuesRoundTrip) {
    song::MidiExportDefaults stored;
    stored.repeat = 7;
    stored.author = "(C) AUTHOR xxxxx, 2024";
    stored.title = std::string(254, 't');  // the settings file keeps more than the export
    const MidiExportSettings s = MidiExportSettingsFrom(stored);
    EXPECT_EQ(s.repeat, 7);
    EXPECT_EQ(s.copyright, stored.author);
    EXPECT_EQ(s.title, std::string(249, 't'));
    for (auto p : s.program) EXPECT_EQ(p, FollowWaveform);
    const song::MidiExportDefaults back = StoredMidiExportSettings(s);
    EXPECT_EQ(back.repeat, 7);
    EXPECT_EQ(back.author, stored.author);
    EXPECT_EQ(back.title, s.title);
}

TEST_F(MidiExportTest, FailureIsReportedAndLeavesNothingBehind) {
    auto song = SmallSong();
    test::RecordingHost host;
    EXPECT_EQ(ExportMidi(*song, {}, (dir_ / "missing" / "x.mid").string(), host), 0);
    EXPECT_EQ(host.Messages(), std::vector<std::string>{"46/11"});

    // A folder in the way of the file, and a folder that cannot be written to.
    std::filesystem::create_directory(dir_ / "taken.mid");
    const MidiExportResult r = WriteMidiFile(*song, {}, (dir_ / "taken.mid").string());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.text, song::TextNotRegularFile);
    EXPECT_EQ(r.caption, 11);
    if (::geteuid() != 0) {
        std::filesystem::create_directory(dir_ / "locked");
        ::chmod((dir_ / "locked").c_str(), 0500);
        EXPECT_FALSE(WriteMidiFile(*song, {}, (dir_ / "locked" / "x.mid").string()).ok);
        ::chmod((dir_ / "locked").c_str(), 0700);
    }
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir_)) entries += e.is_regular_file();
    EXPECT_EQ(entries, 0);
}

// Fails every write of the file with an errno.
class FailingWrites : public song::SafeFileFaults {
public:
    explicit FailingWrites(int error) : error_(error) {}
    int Fail(Step step) override { return step == Step::Write ? error_ : 0; }

private:
    int error_;
};

TEST_F(MidiExportTest, AFullDiskSaysSoAndKeepsTheOldFile) {
    auto song = SmallSong();
    { std::ofstream(path_) << "old"; }
    FailingWrites full(ENOSPC);
    const MidiExportResult r = WriteMidiFile(*song, {}, path_, {true, &full});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.text, song::TextDiskFull);
    EXPECT_EQ(r.caption, 11);
    std::ifstream in(path_);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);
}

TEST_F(MidiExportTest, AGapTooLongForADeltaFailsTheExport) {
    auto song = SmallSong();
    song->repeatEnd = 6000000;
    Add(*song, 0, 0, 1, 36, 200, NoValue);
    Add(*song, 0, 5000000, 1, 36, 200, NoValue);  // 300 million ticks later
    const MidiExportResult r = WriteMidiFile(*song, {}, path_);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.text, song::TextMidiPauseTooLong);
    EXPECT_FALSE(std::filesystem::exists(path_));
}

TEST_F(MidiExportTest, ReplacesAnExistingFileAndKeepsItsMode) {
    auto song = SmallSong();
    { std::ofstream(path_) << "old contents"; }
    ::chmod(path_.c_str(), 0640);
    test::RecordingHost host;
    EXPECT_EQ(ExportMidi(*song, {}, path_, host), 1);
    EXPECT_TRUE(host.Messages().empty());
    struct stat st {};
    ASSERT_EQ(::stat(path_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    std::ifstream in(path_, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}).substr(0, 4), "MThd");
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir_)) ++entries;
    EXPECT_EQ(entries, 1);
}

TEST_F(MidiExportTest, TheLongestRepeatOfASmallSongIsComplete) {
    auto song = SmallSong();
    Add(*song, 0, 0, 4, 36, 200, NoValue);
    MidiExportSettings settings;
    settings.repeat = 65535;
    const auto chunks = Chunks(*song, settings);
    // Each later pass: delta to the note (64 steps after the last off), note on, note off.
    const Bytes pass = {0x9C, 0x10, 0x30, 0x64, 0x81, 0x70, 0x30, 0x00};
    EXPECT_EQ(chunks[3].size(), Name("TRACK_1").size() + 27 + 9 + 65534 * pass.size() + 4);
    EXPECT_EQ(Bytes(chunks[3].end() - 12, chunks[3].end()), Cat({pass, EndOfTrack}));
}

// A measurement skips passes that repeat the one before; it must still equal the written file,
// whatever the notes carry over from one pass into the next.
TEST_F(MidiExportTest, MeasuredSizesAreTheWrittenChunkLengths) {
    auto carried = SmallSong();
    carried->repeatStart = 16;
    Add(*carried, 0, 2, 4, 36, 200, 3);          // before the repeat range: pass 0 only
    Add(*carried, 0, 20, 60, 40, NoValue, 9);    // runs past the repeat end: cut there
    Add(*carried, 0, 30, 2, 41, 120, 9);         // same pan: no pan change
    Add(*carried, 1, 16, 1, 50, NoValue, NoValue);  // velocity from before the first pass
    Add(*carried, 1, 63, 8, 52, 90, 0);
    carried->track(2).pipi = 1;
    Add(*carried, 2, 16, 1, 60, 30, 12);
    Add(*carried, 2, 17, 48, 61, 40, 6);
    Add(*carried, 8, 16, 1, 30, 200, NoValue);
    Add(*carried, 9, 16, 1, 31, 100, NoValue);   // two drums on one step
    Add(*carried, 9, 63, 1, 20, 150, NoValue);   // the last step of each pass
    auto emptyLoop = SmallSong();
    emptyLoop->repeatStart = 64;
    Add(*emptyLoop, 0, 0, 64, 36, 200, 6);
    Add(*emptyLoop, 8, 63, 1, 30, 200, NoValue);
    auto backwards = SmallSong();
    backwards->repeatStart = 50;
    backwards->repeatEnd = 40;
    Add(*backwards, 0, 10, 4, 36, 200, 6);
    Add(*backwards, 0, 45, 4, 37, 200, 7);
    Add(*backwards, 10, 12, 1, 30, 200, NoValue);

    for (const Song* song : {carried.get(), emptyLoop.get(), backwards.get()}) {
        for (int repeat : {1, 2, 3, 4, 40}) {
            MidiExportSettings settings;
            settings.repeat = repeat;
            settings.title = "T";
            const MidiTrackSizes sizes = MeasureMidiTracks(*song, settings);
            EXPECT_TRUE(sizes.fits);
            const auto chunks = Chunks(*song, settings);
            for (std::size_t i = 0; i < sizes.bytes.size(); ++i)
                EXPECT_EQ(sizes.bytes[i], chunks[i + 1].size())
                    << "repeat " << repeat << " track " << i + 1 << " repeat start " << song->repeatStart;
        }
    }
}

// Eight drum tracks with a hit on every step: the drum track gets 64 bytes a step, 16 GiB over
// 65535 passes. The export is refused from a measurement, without creating any file.
TEST_F(MidiExportTest, ATrackTooLongForItsLengthFieldIsRefusedBeforeWriting) {
    auto song = SmallSong();
    song->repeatEnd = song::NoteCapacity;
    for (int t = song::MelodyTrackCount; t < song::TrackCount; ++t) {
        song::Track& track = song->track(t);
        for (int i = 0; i < song::NoteCapacity; ++i) {
            song::Note& n = track.pool[static_cast<std::size_t>(i)];
            n = song::Note{static_cast<std::int16_t>(i - 1),
                           static_cast<std::int16_t>(i + 1 < song::NoteCapacity ? i + 1 : song::NoLink), i, 1,
                           static_cast<std::uint8_t>(20 + t), 200, NoValue};
        }
        track.first = 0;
    }
    MidiExportSettings settings;
    settings.repeat = 65535;
    const MidiTrackSizes sizes = MeasureMidiTracks(*song, settings);
    EXPECT_FALSE(sizes.fits);
    EXPECT_GT(sizes.bytes[10], std::uint64_t{0xFFFFFFFF});
    EXPECT_LT(sizes.bytes[3], 100u);  // the melody tracks are empty

    test::RecordingHost host;
    EXPECT_EQ(ExportMidi(*song, settings, path_, host), 0);
    EXPECT_EQ(host.Messages(), std::vector<std::string>{"2004/11"});
    EXPECT_NE(song::StringText(song::TextMidiTrackTooLong).find("longer than"), std::string_view::npos);
    EXPECT_TRUE(std::filesystem::is_empty(dir_));

    // The same song with fewer passes fits, and the measurement is the file.
    settings.repeat = 3;
    const MidiTrackSizes fewer = MeasureMidiTracks(*song, settings);
    EXPECT_TRUE(fewer.fits);
    EXPECT_EQ(fewer.bytes[10], Chunks(*song, settings)[11].size());
}

}  // namespace
}  // namespace tav::sound
