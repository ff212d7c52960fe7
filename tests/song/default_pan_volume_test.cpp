// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of .pvi files, the automatic load and save beside a song, and the dialog's actions.
#include "song/default_pan_volume.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "song/random.h"
#include "song_files_fixture.h"
#include "support/recording_host.h"

namespace tav::song {
namespace {

// Tests the default pan and volume of the tracks along their three routes: text files, the song,
// and the dialog's boxes. A .pvi file holds one pan and one volume per track, in track order. The
// automatic load limits values to their range, while the dialog shows them as they are and checks
// them only when the user accepts. Each test builds its own song, fields and scratch folder, and a
// RecordingHost collects the messages that would be shown.
std::string Lines(const std::vector<int>& numbers) {
    std::string text;
    for (int n : numbers) text += std::to_string(n) + "\n";
    return text;
}

// A new song has pan 6 and volume 200 on each track.
std::string NewSongPvi() {
    std::string text;
    for (int t = 0; t < TrackCount; ++t) text += "6\n200\n";
    return text;
}

TEST(PviPath, ReplacesAThreeLetterExtension) {
    // An empty result means that the song has no .pvi beside it. That holds for a bare extension,
    // for one that is not three letters long, and for a path that already ends in .pvi.
    const std::pair<const char*, const char*> cases[] = {
        {"/m/song.tav", "/m/song.pvi"}, {"a.tav", "a.pvi"}, {"/m/song.TAV", "/m/song.pvi"},
        {".tav", ""},                   {"tav", ""},        {"/m/song", ""},
        {"/m/song.tavx", ""},           {"/m/preset.pvi", ""}, {"Untitled", ""},
    };
    for (const auto& [song, pvi] : cases) EXPECT_EQ(PviPathFor(song), pvi) << song;
}

TEST(PviFile, SavedBesideTheSongAndLoadedBack) {
    test::ScratchFolder folder;
    const std::string songPath = folder.File("song.tav");
    auto song = std::make_unique<Song>();
    ASSERT_TRUE(SavePviBesideSong(*song, songPath));
    EXPECT_EQ(test::ReadText(folder.File("song.pvi")), NewSongPvi());

    // Changes the last pan and the first volume, so both ends of the arrays must survive the round
    // trip.
    song->defaultPan[15] = 12;
    song->defaultVolume[0] = 0;
    ASSERT_TRUE(SavePviBesideSong(*song, songPath));
    auto other = std::make_unique<Song>();
    ASSERT_TRUE(LoadPviBesideSong(*other, songPath));
    EXPECT_EQ(other->defaultPan, song->defaultPan);
    EXPECT_EQ(other->defaultVolume, song->defaultVolume);

    EXPECT_FALSE(SavePviBesideSong(*song, folder.File("noextension")));
    EXPECT_FALSE(LoadPviBesideSong(*other, folder.File("absent.tav")));
    // The refused save and the failed load must not have created a file.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"song.pvi"});
}

TEST(PviFile, OutOfRangeValuesAreLimitedOnLoad) {
    test::ScratchFolder folder;
    std::vector<int> numbers;
    for (int t = 0; t < TrackCount; ++t) {
        // Track 0 has its pan too high and volume too low, track 1 the reverse, and the others are
        // valid. 300 becomes 12, -5 and -1 become 0, 255 becomes 254, and 254 stays.
        numbers.push_back(t == 0 ? 300 : t == 1 ? -1 : 7);
        numbers.push_back(t == 0 ? -5 : t == 1 ? 255 : 254);
    }
    {
        // The block ends the stream's life, so the text is on disk before the load.
        std::ofstream out(folder.File("s.pvi"));
        out << Lines(numbers);
    }
    auto song = std::make_unique<Song>();
    ASSERT_TRUE(LoadPviBesideSong(*song, folder.File("s.tav")));
    EXPECT_EQ(song->defaultPan[0], 12);
    EXPECT_EQ(song->defaultVolume[0], 0);
    EXPECT_EQ(song->defaultPan[1], 0);
    EXPECT_EQ(song->defaultVolume[1], 254);
    EXPECT_EQ(song->defaultPan[2], 7);
    EXPECT_EQ(song->defaultVolume[2], 254);
}

TEST(PviFile, ShortOrBrokenFilesChangeNothing) {
    // In turn: nothing, three numbers, a word among the numbers, a full file whose last 200 is
    // replaced by a lone minus sign, and 131072 digits in a row.
    const std::string cases[] = {
        "",
        "6\n200\n6\n",
        "6 200 x 200" + std::string(100, ' '),
        NewSongPvi().substr(0, NewSongPvi().size() - 4) + "-\n",
        std::string(1 << 17, '1'),
    };
    for (const std::string& text : cases) {
        test::ScratchFolder folder;
        {
            std::ofstream out(folder.File("s.pvi"), std::ios::binary);
            out << text;
        }
        auto song = std::make_unique<Song>();
        // 3 differs from the new song's 6, so a partial load or a reset to defaults would be
        // noticed.
        song->defaultPan[0] = 3;
        EXPECT_FALSE(LoadPviBesideSong(*song, folder.File("s.tav"))) << text.size();
        EXPECT_EQ(song->defaultPan[0], 3);
        EXPECT_EQ(song->defaultVolume[0], 200);

        DefaultFields fields = FieldsFromSong(*song);
        test::RecordingHost host;
        EXPECT_FALSE(LoadPviIntoFields(folder.File("s.pvi"), fields, host));
        // The dialog's loader reports the failure with one message, while the automatic load only
        // returns false.
        EXPECT_EQ(host.Messages(), std::vector<std::string>{"46/58"});
        EXPECT_EQ(fields.pan[0], "3");
    }
    // A FIFO that no one writes to is refused at once by both readers.
    test::ScratchFolder folder;
    ASSERT_EQ(::mkfifo(folder.File("s.pvi").c_str(), 0644), 0);
    auto song = std::make_unique<Song>();
    // An open that waits for a writer would hang the test here.
    EXPECT_FALSE(LoadPviBesideSong(*song, folder.File("s.tav")));
    DefaultFields fields = FieldsFromSong(*song);
    test::RecordingHost host;
    EXPECT_FALSE(LoadPviIntoFields(folder.File("s.pvi"), fields, host));
    EXPECT_EQ(host.Messages(), std::vector<std::string>{"46/58"});
}

TEST(PviParse, ReadsNumbersSeparatedByAnyWhiteSpace) {
    PviValues values;
    std::string text = " +1\t-2\r\n";
    // A blank follows most numbers and an empty line those divisible by 3. With the two before and
    // the one after, the loop's 29 numbers make the 32 that are needed.
    for (int i = 2; i < 31; ++i) text += std::to_string(i) + (i % 3 ? " " : "\n\n");
    text += "99999999999999 trailing words";
    ASSERT_TRUE(ParsePvi(text, values));
    EXPECT_EQ(values.pan[0], 1);
    // Parsing does not limit values to the pan or volume range: -2 stays, and only a number too
    // large for an int is cut to the largest int. Words after the last number are ignored.
    EXPECT_EQ(values.volume[0], -2);
    EXPECT_EQ(values.pan[1], 2);
    EXPECT_EQ(values.volume[15], 2147483647);
}

TEST(DefaultDialog, OkChecksEveryBoxInTrackOrder) {
    // The control is the box to blame. For volumes it is 1020 plus the track, so track 9 gives
    // 1029 and track 15 gives 1035.
    struct Case {
        int track;
        const char* pan;
        const char* volume;
        int control;  // 0: accepted
        const char* message;
    } cases[] = {
        {0, "abc", "254", 0, ""},       {3, "  12", "0", 0, ""},
        {2, "13", "200", 1006, "42/16"}, {2, "-1", "200", 1006, "42/16"},
        {9, "6", "255", 1029, "43/23"}, {9, "6", "-1", 1029, "43/23"},
        {15, "6", "99999999999999999999", 1035, "43/23"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.track) + " " + c.pan + " " + c.volume);
        auto song = std::make_unique<Song>();
        DefaultFields fields = FieldsFromSong(*song);
        // A later bad box must not be the one reported.
        if (c.control != 0) fields.volume[15] = "300";
        fields.pan[c.track] = c.pan;
        // For track 15 this replaces the 300 set above, so the box's own huge number is what gets
        // reported.
        fields.volume[c.track] = c.volume;
        test::RecordingHost host;
        const bool accepted = AcceptDefaultFields(fields, *song, host);
        EXPECT_EQ(accepted, c.control == 0);
        EXPECT_EQ(CheckDefaultFields(fields).control, c.control);
        if (accepted) {
            EXPECT_TRUE(host.calls.empty());
            // Text without a number, such as abc, is accepted with the value ReadFieldNumber gives
            // it.
            EXPECT_EQ(song->defaultPan[c.track], ReadFieldNumber(c.pan));
            EXPECT_EQ(song->defaultVolume[c.track], ReadFieldNumber(c.volume));
        } else {
            EXPECT_EQ(host.Messages(), std::vector<std::string>{c.message});
            // A refusal must leave the song as it was, with pan 6.
            EXPECT_EQ(song->defaultPan[c.track], 6);
        }
    }
}

TEST(DefaultDialog, ButtonsChangeOnlyTheBoxes) {
    auto song = std::make_unique<Song>();
    DefaultFields fields = FieldsFromSong(*song);
    fields.volume[0] = "199";
    fields.volume[1] = "200";
    // The fraction is dropped: 199 gives 189.05 and so 189. The second press starts from the
    // boxes' new text, so 190 gives 180.5 and then 180.
    ApplyVolume95(fields);
    EXPECT_EQ(fields.volume[0], "189");
    EXPECT_EQ(fields.volume[1], "190");
    ApplyVolume95(fields);
    EXPECT_EQ(fields.volume[1], "180");

    fields.pan[0] = "3";
    fields.volume[0] = "77";
    CopyTrack1ToAll(fields);
    for (int t = 0; t < TrackCount; ++t) EXPECT_EQ(fields.pan[t] + "/" + fields.volume[t], "3/77");

    ApplyPreset1(fields);
    EXPECT_EQ(fields.pan[6], "3");
    EXPECT_EQ(fields.volume[11], "230");
    ResetFields(fields);
    EXPECT_EQ(fields.pan[6], "6");
    EXPECT_EQ(fields.volume[11], "200");
    // None of the buttons writes to the song; only accepting the dialog does.
    EXPECT_EQ(song->defaultVolume[1], 200);
}

TEST(DefaultDialog, RandomValuesStayInRange) {
    RandomGenerator random;
    DefaultFields fields;
    // The starting values lie outside the possible results, so the first draws replace them.
    int lowestPan = 99, highestPan = -99, highestVolume = 0;
    for (int round = 0; round < 2000; ++round) {
        RandomizePan(fields, random);
        RandomizeVolume(fields, random);
        for (int t = 0; t < TrackCount; ++t) {
            lowestPan = std::min(lowestPan, ReadFieldNumber(fields.pan[t]));
            highestPan = std::max(highestPan, ReadFieldNumber(fields.pan[t]));
            highestVolume = std::max(highestVolume, ReadFieldNumber(fields.volume[t]));
        }
    }
    // Both ends must be hit exactly in 32000 draws. The generator starts from a fixed state, so
    // each run draws the same numbers.
    EXPECT_EQ(lowestPan, 0);
    EXPECT_EQ(highestPan, 12);
    EXPECT_EQ(highestVolume, 253);
}

TEST(DefaultDialog, FileLoadShowsValuesUncheckedAndSaveWritesThem) {
    test::ScratchFolder folder;
    DefaultFields fields;
    ResetFields(fields);
    fields.pan[0] = "300";
    fields.volume[0] = "-5";
    fields.volume[1] = "x";
    ASSERT_TRUE(SavePviFromFields(folder.File("p.pvi"), fields));
    // Saving does not check the range, and x is written as 0. The first 11 characters cover two
    // tracks.
    EXPECT_EQ(test::ReadText(folder.File("p.pvi")).substr(0, 11), "300\n-5\n6\n0\n");

    DefaultFields loaded;
    test::RecordingHost host;
    ASSERT_TRUE(LoadPviIntoFields(folder.File("p.pvi"), loaded, host));
    EXPECT_EQ(loaded.pan[0], "300");
    EXPECT_EQ(loaded.volume[0], "-5");
    auto song = std::make_unique<Song>();
    EXPECT_FALSE(AcceptDefaultFields(loaded, *song, host));
    // One message only: the load was silent, and the check stopped at the pan of track 1 although
    // its volume is bad too.
    EXPECT_EQ(host.Messages(), std::vector<std::string>{"42/16"});

    EXPECT_FALSE(LoadPviIntoFields(folder.File("absent.pvi"), loaded, host));
    EXPECT_FALSE(SavePviFromFields(folder.File("no/folder.pvi"), fields));
}

TEST(RandomGenerator, FollowsItsRecurrenceFromStateOne) {
    RandomGenerator random;
    // From state 1 the next state is 214013 + 2531011 = 2745024, and dividing by 65536 gives 41.
    EXPECT_EQ(random.Next(), 41);
    EXPECT_EQ(random.Next(), 18467);
    EXPECT_EQ(random.Next(), 6334);
    // Three steps of s * 214013 + 2531011 from s = 1, multiplied out. Unsigned arithmetic wraps at
    // 32 bits on both sides, so they agree.
    EXPECT_EQ(random.State(), 1u * 214013u * 214013u * 214013u + 2531011u * (214013u * 214013u + 214013u + 1u));
    int highest = 0;
    for (int i = 0; i < 100000; ++i) highest = std::max(highest, random.Next());
    EXPECT_EQ(highest, RandomGenerator::Max);
}

TEST(GaussianRandom, HasMeanZeroAndDeviationOne) {
    RandomGenerator random;
    double sum = 0, squares = 0;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        const double v = GaussianRandom(random);
        sum += v;
        squares += v * v;
    }
    // With 20000 draws the mean strays by about 0.007 and the mean square by about 0.01, so 0.05
    // leaves ample room.
    EXPECT_NEAR(sum / n, 0.0, 0.05);
    EXPECT_NEAR(squares / n, 1.0, 0.05);
}

}  // namespace
}  // namespace tav::song
