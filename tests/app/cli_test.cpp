// SPDX-License-Identifier: GPL-3.0-or-later
// tavrelo-cli run as a program: info and midi outputs, exit codes and usage errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/cli_fixture.h"
#include "song/song.h"
#include "sound/midi_export.h"

namespace tav::app {
namespace {

// A track of a song without events, as info writes it.
std::string QuietTrack(char name, int frequency, int wave) {
    // The chain has to start from a std::string, because a literal plus a char would be pointer
    // arithmetic. Only the letter, frequency and waveNumber vary; pipi and eventCount are fixed at
    // 0, so a track with either of them set needs its own literal.
    return std::string("{\"track\":\"") + name + "\",\"frequency\":" + std::to_string(frequency) +
           ",\"waveNumber\":" + std::to_string(wave) + ",\"pipi\":0,\"eventCount\":0}";
}

TEST_F(CliTest, HelpPrintsTheUsage) {
    const CliRun run = Cli({"--help"});
    EXPECT_EQ(run.status, 0);
    // rfind with position 0 can match only at the start, so a result of 0 means the output begins
    // with the text. The other tests use the same idiom for prefixes.
    EXPECT_EQ(run.out.rfind("usage: tavrelo-cli", 0), 0u);
    for (const char* command : {"info SONG.tav", "midi SONG.tav OUT.mid", "render SONG.tav"})
        EXPECT_NE(run.out.find(command), std::string::npos) << command;
    EXPECT_TRUE(run.err.empty());
}

TEST_F(CliTest, UsageErrorsExitWithTwo) {
    // The song is real and readable, so a status of 2 can come only from the arguments and not
    // from a failed load, which exits with 1.
    const std::string song = SaveSong();
    const std::string out = (dir_ / "out.mid").string();
    // Each row is the argument list after the program name. The numeric rows sit just outside the
    // accepted ranges: repeat 0 and 65536 are refused while 65535 is taken by a later test, and
    // program 128 is one above MIDI's highest program, 127.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"play", song},
        {"info"},
        {"info", song, song},
        {"info", song, "--verbose"},
        {"midi", song},
        {"midi", song, out, "extra"},
        {"midi", song, out, "--repeat"},
        {"midi", song, out, "--repeat", "0"},
        {"midi", song, out, "--repeat", "65536"},
        {"midi", song, out, "--repeat", "3x"},
        {"midi", song, out, "--program", "9=1"},
        {"midi", song, out, "--program", "1=128"},
        {"midi", song, out, "--program", "1"},
        {"midi", song, out, "--tempo", "3"},
    };
    ExpectUsageErrors(cases);
    // Many rows name a valid output path, so its absence shows that the arguments are checked in
    // full before anything is written.
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(CliTest, InfoWritesTheSongAsJson) {
    song_->track(0).frequency = 1100;
    song_->track(0).waveNumber = 5;
    song_->track(0).pipi = 1;
    song_->track(8).waveNumber = 7;
    // The arguments are track, step, length, key, volume and pan. The JSON puts key before length,
    // so this event reads back as x 0, key 36, length 4, volume 200, pan 6.
    Add(0, 0, 4, 36, 200, 6);
    // The two NoValue fields, key and pan, are written as the plain number 255, not as null or a
    // missing member.
    Add(0, 8, 2, song::NoValue, 50, song::NoValue);
    Add(8, 3, 1, 20, 254, 12);
    const std::string path = SaveSong();

    std::string tracks = "{\"track\":\"1\",\"frequency\":1100,\"waveNumber\":5,\"pipi\":1,"
                         "\"eventCount\":2}";
    // Track 0 and track 8 differ from the defaults and are spelled out; the loops fill 1 to 7 and
    // 9 to 15, so the string holds sixteen tracks in index order.
    for (int t = 1; t < 8; ++t) tracks += "," + QuietTrack(song::TrackLetters[t], 1000, 0);
    tracks += ",{\"track\":\"Q\",\"frequency\":1000,\"waveNumber\":7,\"pipi\":0,\"eventCount\":1}";
    for (int t = 9; t < 16; ++t) tracks += "," + QuietTrack(song::TrackLetters[t], 1000, 0);
    const std::string head = "{\"magic\":\"Tav-02\",\"wait\":100,\"beatsPerMeasure\":4,"
                             "\"stepsPerBeat\":4,\"repeatStart\":0,\"repeatEnd\":64,\"tracks\":[";
    CliRun run = Cli({"info", path});
    EXPECT_EQ(run.status, 0) << run.err;
    // An exact comparison: it also fixes the member order, the single newline at the end and the
    // absence of an events member when the option isn't given.
    EXPECT_EQ(run.out, head + tracks + "]}\n");

    run = Cli({"info", "--events", path});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string first = "{\"track\":\"1\",\"frequency\":1100,\"waveNumber\":5,\"pipi\":1,"
                              "\"eventCount\":2,\"events\":["
                              "{\"x\":0,\"key\":36,\"length\":4,\"volume\":200,\"pan\":6},"
                              "{\"x\":8,\"key\":255,\"length\":2,\"volume\":50,\"pan\":255}]}";
    const std::string drum = "{\"track\":\"Q\",\"frequency\":1000,\"waveNumber\":7,\"pipi\":0,"
                             "\"eventCount\":1,\"events\":["
                             "{\"x\":3,\"key\":20,\"length\":1,\"volume\":254,\"pan\":12}]}";
    // The comma after the first track proves that its object ends there and that another follows.
    // The drum below is searched with a comma on both sides for the same reason, as it lies in the
    // middle of the array.
    EXPECT_EQ(run.out.rfind(head + first + ",", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("," + drum + ","), std::string::npos) << run.out;
    // A track without events still gets an empty events array when the option is given, so a
    // reader needn't handle a missing member.
    EXPECT_NE(run.out.find(",\"eventCount\":0,\"events\":[]}"), std::string::npos);
}

TEST_F(CliTest, InfoNamesTheMagicOfTheFile) {
    song_->track(9).waveNumber = 20;  // a later drum makes the writer use the newest magic
    // The waveNumber of 7 on a drum track in the test before gave Tav-02, while 20 gives Tav-03,
    // so the printed magic has to come from the file and can't be a constant.
    const CliRun run = Cli({"info", SaveSong()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.rfind("{\"magic\":\"Tav-03\",", 0), 0u) << run.out;
}

TEST_F(CliTest, UnreadableSongsExitWithOne) {
    struct Case {
        std::string path;
        std::string message;
    };
    // The messages are matched as substrings, so the first three rows leave out any prefix, while
    // the last two also require "Load Error: ". The short file has a good magic followed by a
    // single byte, so it gets past the magic and fails on what comes after.
    const Case cases[] = {
        {(dir_ / "missing.tav").string(), "Couldn't access file."},
        {WriteBytes("junk.tav", "not a song at all"), "The file is corrupt or in an invalid format."},
        {WriteBytes("short.tav", "Tav-02\x80"), "The file is corrupt or in an invalid format."},
        // A FIFO no one writes to: refused at once, not waited on.
        {MakeFifo("fifo.tav"), "Load Error: The file is corrupt or in an invalid format."},
        {dir_.string(), "Load Error: The file is corrupt or in an invalid format."},
    };
    const std::string out = (dir_ / "out.mid").string();
    const std::string wav = (dir_ / "out.wav").string();
    for (const Case& c : cases) {
        // The first list names its type so that the loop can deduce an initializer_list of string
        // vectors; the other two braced lists then convert to that type. Five files with three
        // commands each make fifteen runs.
        for (const std::vector<std::string>& args : {std::vector<std::string>{"info", c.path},
                                                     {"midi", c.path, out}, {"render", c.path, wav}}) {
            const CliRun run = Cli(args);
            EXPECT_EQ(run.status, 1) << args[0] << " " << c.path;
            EXPECT_TRUE(run.out.empty());
            EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        }
    }
    // Checked once after the loop, since no run removes the outputs: a file left by any of the
    // fifteen runs would still be there.
    EXPECT_FALSE(fs::exists(out));
    EXPECT_FALSE(fs::exists(wav));
}

TEST_F(CliTest, MidiWritesTheExportWithTheGivenOptions) {
    song_->track(2).waveNumber = 33;
    Add(0, 0, 4, 36, 200, 6);
    Add(2, 4, 4, 40, 100, 3);
    Add(8, 0, 1, 30, 200, song::NoValue);
    const std::string path = SaveSong();

    // Defaults: one pass, no texts, programs from the waveforms.
    const std::string plain = (dir_ / "plain.mid").string();
    CliRun run = Cli({"midi", path, plain});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out.empty());
    const std::string expectedPlain = (dir_ / "expected_plain.mid").string();
    // The expected bytes come from calling the exporter directly, so this test covers how the
    // command passes its options on, not the MIDI format itself. It is an ASSERT because the
    // comparison means nothing without the file.
    ASSERT_TRUE(sound::WriteMidiFile(*song_, {}, expectedPlain).ok);
    EXPECT_EQ(ReadFile(plain), ReadFile(expectedPlain));

    const std::string full = (dir_ / "full.mid").string();
    // Options stand before, between and after the two paths, and --program is given twice, so
    // neither position nor repetition may matter.
    run = Cli({"midi", "--repeat", "3", path, "--title", "Song", full, "--copyright", "(C) 2024 Me",
               "--program", "3=80", "--program", "1=0"});
    EXPECT_EQ(run.status, 0) << run.err;
    sound::MidiExportSettings settings;
    settings.repeat = 3;
    settings.title = "Song";
    settings.copyright = "(C) 2024 Me";
    // The command line counts tracks from 1 and the settings from 0: "3=80" sets program[2] to 80
    // and "1=0" sets program[0] to 0, which is a real program and not the same as leaving it
    // unset.
    settings.program[2] = 80;
    settings.program[0] = 0;
    const std::string expectedFull = (dir_ / "expected_full.mid").string();
    ASSERT_TRUE(sound::WriteMidiFile(*song_, settings, expectedFull).ok);
    EXPECT_EQ(ReadFile(full), ReadFile(expectedFull));
    // Guards the comparison above: if the settings had no effect on the exporter, both pairs would
    // match and the options would be untested.
    EXPECT_NE(ReadFile(full), ReadFile(plain));
}

TEST_F(CliTest, MidiOutputsAreWrittenSafely) {
    Add(0, 0, 4, 36, 200, 6);
    const std::string path = SaveSong();
    const std::string expected = (dir_ / "expected.mid").string();
    ASSERT_TRUE(sound::WriteMidiFile(*song_, {}, expected).ok);

    // A FIFO at the output is refused and stays a FIFO.
    const std::string fifo = MakeFifo("o.mid");
    // Opening a FIFO for writing normally blocks until a reader appears, so the run can finish
    // only if the file type is checked before such an open.
    CliRun run = Cli({"midi", path, fifo});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Export Failed: This is not a regular file"), std::string::npos) << run.err;
    EXPECT_TRUE(fs::is_fifo(fifo));

    // A symbolic link is written through; a 0600 file stays 0600.
    const std::string real = WriteBytes("real.mid", "old");
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
    // The target is relative and resolves against the link's own directory, so it names the
    // real.mid made above.
    fs::create_symlink("real.mid", dir_ / "link.mid");
    run = Cli({"midi", path, (dir_ / "link.mid").string()});
    EXPECT_EQ(run.status, 0) << run.err;
    // Replacing the output path itself by a rename would turn the link into a plain file; the new
    // bytes have to arrive in real.mid instead.
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.mid"));
    EXPECT_EQ(ReadFile(real), ReadFile(expected));
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

    // A 250-byte name, from a song with a 250-byte name.
    const std::string longSong = SaveSong(std::string(246, 's') + ".tav");
    const std::string longOut = (dir_ / (std::string(246, 'm') + ".mid")).string();
    run = Cli({"midi", longSong, longOut});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadFile(longOut), ReadFile(expected));
    run = Cli({"info", longSong});
    EXPECT_EQ(run.status, 0) << run.err;

    // The seven are two songs, expected.mid, o.mid, real.mid, link.mid and the long output. A
    // temporary file left behind by any run would make the count ten, so a new file in this test
    // must raise the number.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    EXPECT_EQ(names.size(), 9u);  // the seven files above and the two captured streams
}

TEST_F(CliTest, MidiSaysWhenATrackWouldPassTheFormatsLength) {
    // Eight drum tracks with a hit on every step, 65535 passes: the drum chunk passes 4 GiB.
    song_->repeatEnd = song::NoteCapacity;
    for (int t = song::MelodyTrackCount; t < song::TrackCount; ++t)
        for (int x = 0; x < song::NoteCapacity; ++x) Add(t, x, 1, 20 + t, 200, song::NoValue);
    const std::string path = SaveSong();
    const std::string out = (dir_ / "out.mid").string();
    // 65535 is the largest count the command accepts, so the run gets through the argument check
    // and fails in the export, with status 1 and not 2. A MIDI chunk stores its length in 32 bits,
    // which is where the 4 GiB limit comes from.
    const CliRun run = Cli({"midi", "--repeat", "65535", path, out});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Export Failed: A track of the MIDI file would be longer than"), std::string::npos)
        << run.err;
    // The refusal must leave nothing at the output path, not even the beginning of a file.
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(CliTest, MidiReportsAnUnwritableOutput) {
    const std::string path = SaveSong();
    // The song loads, so the missing parent directories are the only cause of failure, and "Export
    // Failed" tells it apart from the "Load Error" of an unreadable song.
    const CliRun run = Cli({"midi", path, (dir_ / "no" / "such" / "out.mid").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Export Failed: Couldn't access file."), std::string::npos) << run.err;
}

}  // namespace
}  // namespace tav::app
