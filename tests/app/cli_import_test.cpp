// SPDX-License-Identifier: GPL-3.0-or-later
// tavrelo-cli import run as a program: the song written, the report, exit codes.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "app/cli_fixture.h"
#include "song/song_file.h"
#include "sound/midi_export.h"
#include "support/smf_bytes.h"

namespace tav::app {
namespace {

using test::TrackBytes;

// Builds small MIDI files byte by byte, imports them through the program and checks the exit code,
// the report on stderr and the song read back from disk. Expected steps and tempo follow from the
// ticks and microseconds in those bytes. Other tests send an exported song through import again,
// and show that refused input leaves an existing output alone.
std::string AsText(const test::Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Two notes on channel 1, a tempo change, and a drum key no drum plays.
std::string ForeignFile() {
    // The first number of each event is the ticks since the one before. With 96 ticks a beat, the
    // first note lasts one beat and the second, 48 ticks, half a beat. Status 0x99 is a note-on
    // for channel 10, the percussion channel.
    TrackBytes t;
    t.Tempo(0, 500000).Ev(0, {0x90, 60, 100}).Ev(96, {0x80, 60, 0}).Ev(0, {0x90, 64, 50});
    t.Tempo(0, 400000).Ev(48, {0x80, 64, 0}).Ev(0, {0x99, 37, 90}).Ev(24, {0x89, 37, 0}).End();
    return AsText(test::Smf(0, 96, {t}));
}

TEST_F(CliTest, ImportWritesTheSongAndReportsOnStderr) {
    const std::string in = WriteBytes("in.mid", ForeignFile());
    const std::string out = (dir_ / "out.tav").string();
    const CliRun run = Cli({"import", in, out});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out.empty());
    EXPECT_EQ(run.err,
              "Imported 2 notes on 1 melody track and 0 drum hits on 0 drum tracks.\n"
              "1 note dropped: a percussion key that no drum plays.\n"
              "1 tempo change ignored: a song keeps one tempo.\n");
    auto song = std::make_unique<song::Song>();
    ASSERT_TRUE(song::LoadSongFile(out, *song).ok());
    // The first tempo counts: 500000 microseconds a beat over 4 steps is 125 ms a step. The later
    // 400000 would have given 100.
    EXPECT_EQ(song->wait, 125);
    EXPECT_EQ(song->stepsPerBeat, 4);
    EXPECT_EQ(song::CountNotes(*song, 0), 2);
    EXPECT_EQ(song->track(0).pool[static_cast<std::size_t>(song->track(0).first)].length, 4);

    // Eight steps a beat: the first note lasts eight steps.
    const CliRun fine = Cli({"import", "--steps-per-beat", "8", in, out});
    // This run replaces the out.tav of the first, so the load below sees the finer song.
    EXPECT_EQ(fine.status, 0) << fine.err;
    ASSERT_TRUE(song::LoadSongFile(out, *song).ok());
    EXPECT_EQ(song->stepsPerBeat, 8);
    EXPECT_EQ(song->track(0).pool[static_cast<std::size_t>(song->track(0).first)].length, 8);
}

TEST_F(CliTest, ImportBringsOurOwnExportBack) {
    Add(0, 0, 4, 36, 200, 6);
    Add(3, 4, 2, 40, 100, 3);
    // Six steps a beat differs from the 4 that the import above settles on by default, so the
    // value has to come from the file. The repeat end of 18 is one full measure, 3 beats of 6
    // steps.
    song_->stepsPerBeat = 6;
    song_->beatsPerMeasure = 3;
    song_->repeatEnd = 18;
    const std::string mid = (dir_ / "song.mid").string();
    ASSERT_TRUE(sound::WriteMidiFile(*song_, {}, mid).ok);
    const std::string out = (dir_ / "back.tav").string();
    const CliRun run = Cli({"import", mid, out});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "Imported 2 notes on 2 melody tracks and 0 drum hits on 0 drum tracks.\n");
    auto back = std::make_unique<song::Song>();
    ASSERT_TRUE(song::LoadSongFile(out, *back).ok());
    EXPECT_EQ(back->stepsPerBeat, 6);
    EXPECT_EQ(back->beatsPerMeasure, 3);
    EXPECT_EQ(back->wait, 100);
    EXPECT_EQ(back->repeatEnd, 18);
    const song::Note& n = back->track(3).pool[static_cast<std::size_t>(back->track(3).first)];
    EXPECT_EQ(std::make_tuple(n.x, n.length, n.key, n.volume, n.pan), std::make_tuple(4, 2, 40, 100, 3));
}

TEST_F(CliTest, ImportRefusesBadFilesAndKeepsTheOutput) {
    // Every bad input below is aimed at this existing file, so a failed import that touched it
    // would show.
    const std::string out = WriteBytes("out.tav", "previous contents");
    struct Case {
        std::string path;
        std::string message;
    };
    const std::string valid = ForeignFile();
    // Cutting two bytes leaves the closing end-of-track event incomplete. In the division word
    // 0xE728 the high bit is set, which in a MIDI header means SMPTE time instead of ticks per
    // beat.
    const Case cases[] = {
        {(dir_ / "missing.mid").string(), "The file cannot be read."},
        {WriteBytes("junk.mid", "not a MIDI file"), "This is not a Standard MIDI File."},
        {WriteBytes("cut.mid", valid.substr(0, valid.size() - 2)), "The MIDI file is damaged"},
        {WriteBytes("two.mid", AsText(test::Smf(2, 96, {TrackBytes().End()}))), "format 2"},
        {WriteBytes("smpte.mid", AsText(test::Smf(1, 0xE728, {TrackBytes().End()}))), "SMPTE"},
    };
    for (const Case& c : cases) {
        const CliRun run = Cli({"import", c.path, out});
        EXPECT_EQ(run.status, 1) << c.path;
        EXPECT_TRUE(run.out.empty());
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    EXPECT_EQ(ReadFile(out), "previous contents");

    const std::string in = WriteBytes("in.mid", valid);
    // The input is good here and the parent folders do not exist, so the failure comes from the
    // output side.
    const CliRun run = Cli({"import", in, (dir_ / "no" / "such" / "out.tav").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Couldn't access file."), std::string::npos) << run.err;
}

TEST_F(CliTest, ImportUsageErrorsExitWithTwo) {
    const std::string in = WriteBytes("in.mid", ForeignFile());
    const std::string out = (dir_ / "out.tav").string();
    // The input file is valid, so each refusal comes from the arguments alone; 0 and 128 fall
    // outside the accepted steps per beat.
    ExpectUsageErrors({
        {"import"},
        {"import", in},
        {"import", in, out, "extra"},
        {"import", in, out, "--steps-per-beat"},
        {"import", in, out, "--steps-per-beat", "0"},
        {"import", in, out, "--steps-per-beat", "128"},
        {"import", in, out, "--quantize"},
    });
    EXPECT_FALSE(fs::exists(out));
    EXPECT_NE(Cli({"--help"}).out.find("import IN.mid OUT.tav [--steps-per-beat N]"), std::string::npos);
}

}  // namespace
}  // namespace tav::app
