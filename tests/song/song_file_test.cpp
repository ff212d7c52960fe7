// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the .tav reader, writer and probe: layout, versions, refusals, follow-ups, round trip.
#include "song/song_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <random>

#include "song/drum_names.h"
#include "song_files_fixture.h"
#include "support/recording_host.h"

namespace tav::song {
namespace {

using test::PlaceEvent;
using test::ScratchFolder;

std::unique_ptr<Song> NewSong() {
    auto song = std::make_unique<Song>();
    test::RecordingHost host;
    InitSong(*song, host);
    return song;
}

std::uint16_t At16(const std::vector<std::uint8_t>& b, std::size_t i) {
    return static_cast<std::uint16_t>(b[i] | (b[i + 1] << 8));
}

// A small valid file: track 0 with events at 0 and 4, track 9 with one event at 2.
std::vector<std::uint8_t> SmallFile(const char* magic = "Tav-02") {
    auto song = NewSong();
    PlaceEvent(*song, 0, 0, 36, 4, 200, 6);
    PlaceEvent(*song, 0, 4, 40, 2, 100, NoValue);
    PlaceEvent(*song, 9, 2, NoValue, 1, 50, 12);
    std::vector<std::uint8_t> bytes = EncodeSongFile(*song);
    std::memcpy(bytes.data(), magic, 6);
    return bytes;
}

TEST(SongFileWrite, EmptySongIsHeaderOnly) {
    const std::vector<std::uint8_t> bytes = EncodeSongFile(*NewSong());
    ASSERT_EQ(bytes.size(), SongHeaderSize);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "Tav-02");
    EXPECT_EQ(At16(bytes, 6), 128);
    EXPECT_EQ(bytes[8], 4);
    EXPECT_EQ(bytes[9], 4);
    EXPECT_EQ(At16(bytes, 14), 15984);
    const int drums[8] = {0, 2, 5, 6, 4, 8, 0, 0};
    for (int t = 0; t < TrackCount; ++t) {
        const std::size_t r = 18 + 6 * t;
        EXPECT_EQ(At16(bytes, r), 1000);
        EXPECT_EQ(bytes[r + 2], t < 8 ? 11 * t : drums[t - 8]) << t;
        EXPECT_EQ(At16(bytes, r + 4), 0);
    }
}

TEST(SongFileWrite, ColumnsFollowTheHeader) {
    const std::vector<std::uint8_t> bytes = SmallFile();
    ASSERT_EQ(bytes.size(), SongHeaderSize + 8 * 3);
    EXPECT_EQ(At16(bytes, 18 + 4), 2);
    EXPECT_EQ(At16(bytes, 18 + 6 * 9 + 4), 1);
    const std::vector<std::uint8_t> track0(bytes.begin() + 114, bytes.begin() + 114 + 16);
    EXPECT_EQ(track0, (std::vector<std::uint8_t>{0, 0, 0, 0, 4, 0, 0, 0, 36, 40, 4, 2, 200, 100, 6, 255}));
    const std::vector<std::uint8_t> track9(bytes.begin() + 130, bytes.end());
    EXPECT_EQ(track9, (std::vector<std::uint8_t>{2, 0, 0, 0, 255, 1, 50, 12}));
}

TEST(SongFileWrite, MagicFollowsTheDrumsOnly) {
    struct Case {
        int track, wave;
        const char* magic;
    } cases[] = {{15, 12, "Tav-03"}, {15, 11, "Tav-02"}, {8, 41, "Tav-03"}, {0, 99, "Tav-02"}};
    for (const Case& c : cases) {
        auto song = NewSong();
        song->track(c.track).waveNumber = static_cast<std::uint8_t>(c.wave);
        const auto bytes = EncodeSongFile(*song);
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), c.magic) << c.track << " " << c.wave;
    }
}

TEST(SongFileRead, EventsFillTheFirstRecordsInFileOrder) {
    auto song = std::make_unique<SongBlock>();
    ASSERT_TRUE(DecodeSongFile(SmallFile(), *song).ok());
    const Track& t0 = song->tracks[0];
    EXPECT_EQ(t0.first, 0);
    EXPECT_EQ(t0.pool[0].prev, NoLink);
    EXPECT_EQ(t0.pool[0].next, 1);
    EXPECT_EQ(t0.pool[1].prev, 0);
    EXPECT_EQ(t0.pool[1].next, NoLink);
    EXPECT_EQ(t0.pool[1].x, 4);
    EXPECT_EQ(t0.pool[1].key, 40);
    EXPECT_EQ(t0.pool[1].pan, NoValue);
    EXPECT_EQ(t0.pool[2].length, 0);
    EXPECT_EQ(song->tracks[1].first, NoLink);
    EXPECT_EQ(song->tracks[9].pool[0].volume, 50);
}

TEST(SongFileRead, PipiOfOldestVersionIsIgnored) {
    for (const char* magic : {"Tav-01", "Tav-02", "Tav-03"}) {
        std::vector<std::uint8_t> bytes = SmallFile(magic);
        for (int t = 0; t < TrackCount; ++t) bytes[18 + 6 * t + 3] = 1;
        auto song = std::make_unique<SongBlock>();
        ASSERT_TRUE(DecodeSongFile(bytes, *song).ok()) << magic;
        const int expected = std::strcmp(magic, "Tav-01") == 0 ? 0 : 1;
        for (int t = 0; t < TrackCount; ++t) EXPECT_EQ(song->tracks[t].pipi, expected) << magic << t;
        if (expected == 0) {
            const auto again = EncodeSongFile(*song);
            EXPECT_EQ(std::string(again.begin(), again.begin() + 6), "Tav-02");
            for (int t = 0; t < TrackCount; ++t) EXPECT_EQ(again[18 + 6 * t + 3], 0);
        }
    }
}

TEST(SongFileRead, RefusesFilesThatBreakTheModel) {
    struct Case {
        const char* name;
        std::size_t offset;  // byte to change; SIZE_MAX cuts the file instead
        int value;           // new byte, or the new size when cutting
        SongFileError error;
    };
    const std::size_t cut = SIZE_MAX;
    const std::size_t x1 = 114 + 4, keys = 114 + 8, lengths = keys + 2, pans = keys + 6;
    const Case cases[] = {
        {"unknown magic", 5, '4', SongFileError::BadMagic},
        {"shorter than a magic", cut, 5, SongFileError::BadMagic},
        {"header cut", cut, 113, SongFileError::Truncated},
        {"columns cut", cut, 114 + 23, SongFileError::Truncated},
        {"count above the pool", 18 + 5, 0x10, SongFileError::TooManyEvents},
        {"count beyond the data", 18 + 6 * 3 + 4, 1, SongFileError::Truncated},
        {"wait 0", 6, 0, SongFileError::BadSetting},
        {"no beats", 8, 0, SongFileError::BadSetting},
        {"no steps", 9, 0, SongFileError::BadSetting},
        {"melody wave 100", 18 + 2, 100, SongFileError::BadInstrument},
        {"drum 42", 18 + 6 * 8 + 2, 42, SongFileError::BadInstrument},
        {"equal steps", x1, 0, SongFileError::BadEvent},
        {"falling steps", x1 + 3, 0xFF, SongFileError::BadEvent},
        {"key 96", keys, 96, SongFileError::BadEvent},
        {"key 254", keys + 1, 254, SongFileError::BadEvent},
        {"length 0", lengths + 1, 0, SongFileError::BadEvent},
        {"pan 13", pans, 13, SongFileError::BadEvent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> bytes = SmallFile();
        if (c.offset == cut) {
            bytes.resize(static_cast<std::size_t>(c.value));
        } else {
            if (c.offset == 6) bytes[7] = 0;
            bytes[c.offset] = static_cast<std::uint8_t>(c.value);
        }
        auto block = std::make_unique<SongBlock>();
        block->wait = 777;
        const SongFileResult r = DecodeSongFile(bytes, *block);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.text, 12);
        EXPECT_EQ(r.caption, 14);
        EXPECT_EQ(block->wait, 777);  // untouched

        ScratchFolder folder;
        test::WriteBytes(folder.File("bad.tav"), bytes);
        auto song = NewSong();
        PlaceEvent(*song, 3, 8, 50, 2, 100, 6);
        song->wait = 99;
        song->currentTrack = 5;
        test::RecordingHost host;
        EXPECT_EQ(ReadSongFile(*song, folder.File("bad.tav"), host), 0);
        EXPECT_EQ(host.calls, std::vector<std::string>{"message 12/14"});
        EXPECT_EQ(song->wait, 99);
        EXPECT_EQ(song->currentTrack, 5);
        EXPECT_EQ(test::Events(*song, 3).size(), 1u);
    }
}

TEST(SongFileRead, RefusesAnEventThatEndsBeyondTheLastStep) {
    // The second event of track 0 (length 2) moved to the top of the step range.
    for (const auto& [x, ok] : {std::pair{0x7FFFFFFDu, true}, std::pair{0x7FFFFFFEu, false}}) {
        std::vector<std::uint8_t> bytes = SmallFile();
        for (int i = 0; i < 4; ++i) bytes[114 + 4 + i] = static_cast<std::uint8_t>(x >> (8 * i));
        auto block = std::make_unique<SongBlock>();
        const SongFileResult r = DecodeSongFile(bytes, *block);
        EXPECT_EQ(r.ok(), ok) << x;
        if (!ok) {
            EXPECT_EQ(r.error, SongFileError::BadEvent);
        }
    }
}

TEST(SongFileRead, AcceptsTheFullRangeOfEveryField) {
    std::vector<std::uint8_t> bytes = SmallFile();
    bytes[18 + 2] = 99;            // melody waveform
    bytes[18 + 6 * 15 + 2] = 41;   // drum
    bytes[114 + 8] = 95;           // key
    bytes[114 + 10] = 255;         // length
    bytes[114 + 12] = 255;         // volume: any byte
    bytes[114 + 14] = 12;          // pan
    bytes.push_back(0xAB);         // bytes after the columns are ignored
    auto block = std::make_unique<SongBlock>();
    EXPECT_TRUE(DecodeSongFile(bytes, *block).ok());
}

TEST(SongFileRead, UnreadableOrHugeFileLeavesTheSong) {
    ScratchFolder folder;
    std::vector<std::uint8_t> huge = SmallFile();
    huge.resize(8u << 20);
    test::WriteBytes(folder.File("huge.tav"), huge);
    // A FIFO that no writer opens would block a reader for good: it is refused at once.
    ASSERT_EQ(::mkfifo(folder.File("fifo.tav").c_str(), 0644), 0);
    const std::pair<std::string, std::string> cases[] = {{"absent.tav", "message 46/14"},
                                                         {"", "message 12/14"},
                                                         {"fifo.tav", "message 12/14"},
                                                         {"huge.tav", "message 12/14"}};
    for (const auto& [name, message] : cases) {
        auto song = NewSong();
        song->wait = 42;
        test::RecordingHost host;
        EXPECT_EQ(ReadSongFile(*song, folder.File(name), host), 0) << name;
        EXPECT_EQ(host.calls, std::vector<std::string>{message}) << name;
        EXPECT_EQ(song->wait, 42);
    }
}

TEST(SongFileRead, SuccessReplacesTheSongAndTellsTheHost) {
    ScratchFolder folder;
    std::vector<std::uint8_t> bytes = SmallFile();
    bytes[8] = 3;               // beats per measure
    bytes[18 + 6 * 8 + 2] = 7;  // drum of track Q
    test::WriteBytes(folder.File("s.tav"), bytes);
    auto song = NewSong();
    PlaceEvent(*song, 5, 100, 10, 1, 1, 1);
    song->currentTrack = 4;
    song->defaultPan[2] = 1;
    song->muted[1] = 1;
    test::RecordingHost host;
    ASSERT_EQ(ReadSongFile(*song, folder.File("s.tav"), host), 1);
    EXPECT_TRUE(test::Events(*song, 5).empty());
    EXPECT_EQ(test::Events(*song, 0).size(), 2u);
    EXPECT_EQ(song->currentTrack, 0);
    EXPECT_EQ(song->defaultPan[2], 6);
    EXPECT_EQ(song->muted[1], 1);
    EXPECT_EQ(CountPoolUsage(*song, 5).used, 0);
    EXPECT_TRUE(host.Called("drum " + std::string(DrumNameTable[7]) + " 0"));
    EXPECT_TRUE(host.Called("wave 1 11 0"));
    const std::vector<std::string> tail(host.calls.end() - 6, host.calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"seek 0", "scroll 0", "control 1006 0", "control 1005 0",
                                              "extent 11988", "strips 3x4"}));
}

TEST(SongFileProbe, LooksAtTheMagicOnly) {
    ScratchFolder folder;
    test::WriteBytes(folder.File("short"), {'T', 'a', 'v', '-', '0'});
    test::WriteBytes(folder.File("old"), {'T', 'a', 'v', '-', '0', '1'});
    test::WriteBytes(folder.File("other"), {'T', 'a', 'v', '-', '0', '4', 0, 0});
    EXPECT_FALSE(ProbeSongFile(folder.File("short")));
    EXPECT_TRUE(ProbeSongFile(folder.File("old")));
    EXPECT_FALSE(ProbeSongFile(folder.File("other")));
    EXPECT_FALSE(ProbeSongFile(folder.File("absent")));
    EXPECT_FALSE(ProbeSongFile(folder.path()));
}

TEST(SongFileWrite, FailedWriteIsReportedAndKeepsTheOldFile) {
    ScratchFolder folder;
    auto song = NewSong();
    test::RecordingHost host;
    EXPECT_EQ(WriteSongFile(*song, folder.File("no/such/folder.tav"), host), 0);
    EXPECT_EQ(host.Messages(), std::vector<std::string>{"46/19"});

    // A folder or a FIFO standing where the file should go is not replaced, and the message
    // says why.
    ::mkdir(folder.File("taken.tav").c_str(), 0755);
    ::mkfifo(folder.File("fifo.tav").c_str(), 0644);
    for (const char* name : {"taken.tav", "fifo.tav"}) {
        host.calls.clear();
        EXPECT_EQ(WriteSongFile(*song, folder.File(name), host), 0);
        EXPECT_EQ(host.Messages(), std::vector<std::string>{"2001/19"}) << name;
    }
    struct stat st {};
    ::lstat(folder.File("fifo.tav").c_str(), &st);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));

    // A write that fails after the file was created (here: the file size limit) fails the
    // save, leaves the previous file as it was and no temporary behind.
    const std::string path = folder.File("keep.tav");
    test::WriteBytes(path, {'o', 'l', 'd'});
    PlaceEvent(*song, 0, 0, 36, 4, 200, 6);
    {
        test::FileSizeLimit limit(64);
        host.calls.clear();
        EXPECT_EQ(WriteSongFile(*song, path, host), 0);
    }
    EXPECT_EQ(host.Messages(), std::vector<std::string>{"2002/19"});
    EXPECT_EQ(test::ReadText(path), "old");
    EXPECT_EQ(folder.Names().size(), 3u);
}

TEST(SongFileWrite, AReadOnlyOrFullDiskSaysSoAndKeepsTheOldFile) {
    ScratchFolder folder;
    const std::string path = folder.File("keep.tav");
    test::WriteBytes(path, {'o', 'l', 'd'});
    auto song = NewSong();
    struct Case {
        SafeFileFaults::Step step;
        int error;
        int text;
    };
    for (const Case& c : {Case{SafeFileFaults::Step::Create, EROFS, 2003},
                          Case{SafeFileFaults::Step::Create, EACCES, 2003},
                          Case{SafeFileFaults::Step::Write, ENOSPC, 2002},
                          Case{SafeFileFaults::Step::Sync, EIO, 46}}) {
        test::FailStep faults(c.step, c.error);
        const SongFileResult result = SaveSongFile(*song, path, {true, &faults});
        EXPECT_EQ(result.error, SongFileError::CannotWrite);
        EXPECT_EQ(result.text, c.text);
        EXPECT_EQ(result.caption, 19);
        EXPECT_EQ(test::ReadText(path), "old");
        EXPECT_EQ(folder.Names().size(), 1u);
    }
}

TEST(SongFileWrite, SaveReplacesTheOldFile) {
    ScratchFolder folder;
    const std::string path = folder.File("song.tav");
    test::WriteBytes(path, std::vector<std::uint8_t>(500, 'x'));
    ::chmod(path.c_str(), 0640);
    auto song = NewSong();
    test::RecordingHost host;
    ASSERT_EQ(WriteSongFile(*song, path, host), 1);
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(test::ReadBytes(path), EncodeSongFile(*song));
    struct stat st {};
    ::stat(path.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"song.tav"});
}

// Songs made by random placing and removing, saved and loaded: every setting and event
// comes back, each track's events in records 0..n-1, and a second save gives the same bytes.
TEST(SongFileRoundTrip, RandomSongsComeBackWhole) {
    std::mt19937 rng(20240611);
    ScratchFolder folder;
    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        auto song = NewSong();
        auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        song->wait = static_cast<std::uint16_t>(pick(1, 65535));
        song->beatsPerMeasure = static_cast<std::uint8_t>(pick(1, 255));
        song->stepsPerBeat = static_cast<std::uint8_t>(pick(1, 255));
        song->repeatStart = pick(-1000, 100000);
        song->repeatEnd = pick(-1000, 1000000);
        for (int t = 0; t < TrackCount; ++t) {
            Track& track = song->track(t);
            track.frequency = static_cast<std::uint16_t>(pick(0, 65535));
            track.waveNumber = static_cast<std::uint8_t>(IsDrumTrack(t) ? pick(0, DrumCount - 1) : pick(0, 99));
            track.pipi = static_cast<std::uint8_t>(pick(0, 1));
            const int operations = round == 0 ? NoteCapacity + 50 : pick(0, 600);
            const int span = round == 0 ? 100000 : pick(1, 5000);
            for (int i = 0; i < operations; ++i) {
                const int x = pick(0, span);
                song->currentTrack = static_cast<std::int8_t>(t);
                if (pick(0, 4) == 0) {
                    RemoveEventAt(*song, x);
                } else {
                    const int key = pick(0, 8) == 0 ? NoValue : pick(0, 95);
                    const int pan = pick(0, 8) == 0 ? NoValue : pick(0, 12);
                    PlaceEvent(*song, t, x, key, pick(1, 255), pick(0, 255), pan);
                }
            }
        }
        const std::string path = folder.File("r.tav");
        test::RecordingHost host;
        ASSERT_EQ(WriteSongFile(*song, path, host), 1);
        auto loaded = NewSong();
        ASSERT_EQ(ReadSongFile(*loaded, path, host), 1);
        test::ExpectSameSong(*song, *loaded);
        for (int t = 0; t < TrackCount; ++t) {
            const int n = CountNotes(*loaded, t);
            EXPECT_EQ(CountPoolUsage(*loaded, t).used, n);
            for (int j = 0; j < n; ++j) EXPECT_NE(loaded->track(t).pool[j].length, 0);
        }
        EXPECT_EQ(EncodeSongFile(*loaded), test::ReadBytes(path));
    }
}

}  // namespace
}  // namespace tav::song
