// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the resolution change: steps, lengths by track kind, wait, repeat range and grid.
#include "edit/resolution.h"

#include <gtest/gtest.h>

#include <tuple>

#include "event_list_helpers.h"
#include "song_fixture.h"
#include "support/recording_host.h"

namespace tav::edit {
namespace {

using namespace test::list_names;

// Records the host calls next to the song, because a resolution change has to tell the host about
// the new extent and grid as well as rewrite the events.
class ResolutionTest : public test::SongTest {
protected:
    test::RecordingHost host;
};

TEST_F(ResolutionTest, IncreaseDoublesStepsMelodyLengthsWaitAndGrid) {
    song->repeatStart = 16;
    AddEvents(*song, 0, {NoteAt(0, 4, 30), NoteAt(4, 4, 31), {6, 1, NV, 90, NV}, NoteAt(8, 3, 32)});
    EXPECT_EQ(IncreaseResolution(*song, 2, host), 1);
    // Steps and melody note lengths double. The volume event moves from 6 to 12 but keeps its
    // length 1.
    EXPECT_EQ(Events(*song, 0), (V{NoteAt(0, 8, 30), NoteAt(8, 8, 31), {12, 1, NV, 90, NV}, NoteAt(16, 6, 32)}));
    EXPECT_EQ(song->wait, 64);
    EXPECT_EQ(song->stepsPerBeat, 8);
    EXPECT_EQ(song->repeatStart, 32);
    EXPECT_EQ(song->repeatEnd, 31968);
    // The whole list is compared, so an additional call or another order fails too. The extent is
    // the doubled repeat end, 2 * 15984.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"extent 31968", "strips 4x8"}));
}

TEST_F(ResolutionTest, IncreaseKeepsDrumAndPipiLengthsAndTrimsOverlaps) {
    song->track(1).pipi = 1;
    AddEvents(*song, 1, {NoteAt(0, 3, 30)});
    AddEvents(*song, 8, {NoteAt(0, 3, 30), NoteAt(1, 2, 31)});
    AddEvents(*song, 2, {NoteAt(0, 100, 30)});
    EXPECT_EQ(IncreaseResolution(*song, 3, host), 1);
    EXPECT_EQ(Events(*song, 1), V{NoteAt(0, 3, 30)});
    // The drum note of length 3 now reaches the next note at step 3 and is trimmed to it.
    EXPECT_EQ(Events(*song, 8), (V{NoteAt(0, 3, 30), NoteAt(3, 2, 31)}));
    // 100 * 3 = 300 doesn't fit, so the length stops at 255.
    EXPECT_EQ(Events(*song, 2), V{NoteAt(0, 255, 30)});
}

TEST_F(ResolutionTest, IncreaseLimits) {
    song->wait = 1;
    song->stepsPerBeat = 100;
    AddEvents(*song, 0, {NoteAt(5, 1, 30)});
    // The wait 1 / 3 would be 0 and is kept at 1. 100 * 3 = 300 steps per beat is not taken, yet
    // the events are still stretched: step 5 goes to 15 and length 1 to 3.
    EXPECT_EQ(IncreaseResolution(*song, 3, host), 1);
    EXPECT_EQ(song->wait, 1);
    EXPECT_EQ(song->stepsPerBeat, 100);
    EXPECT_EQ(Events(*song, 0), V{NoteAt(15, 3, 30)});
    EXPECT_EQ(IncreaseResolution(*song, 0, host), 0);
    EXPECT_EQ(Events(*song, 0), V{NoteAt(15, 3, 30)});
}

TEST_F(ResolutionTest, IncreaseRefusesStepsBeyondTheStepRange) {
    AddEvents(*song, 0, {NoteAt(5, 1, 30), NoteAt(1'000'000'000, 1, 30)});
    // 1000000000 * 3 is past the largest int. The whole change is refused before anything is
    // written, so the note at 5 and the wait stay as well.
    EXPECT_EQ(IncreaseResolution(*song, 3, host), 0);
    EXPECT_EQ(Events(*song, 0), (V{NoteAt(5, 1, 30), NoteAt(1'000'000'000, 1, 30)}));
    EXPECT_EQ(song->wait, 128);

    // 1073741823 x 2 is the step before the last; a doubled melody length would end beyond it,
    // a drum note keeps its length and still fits.
    for (const auto& [track, result] : {std::pair{0, 0}, std::pair{8, 1}}) {
        auto s = test::MakeSong();
        AddEvents(*s, track, {NoteAt(1'073'741'823, 1, 30)});
        // Doubled, the note starts at 2147483646. With length 2 it would end at 2147483648, one
        // more than an int holds; with length 1 it ends at 2147483647.
        EXPECT_EQ(IncreaseResolution(*s, 2, host), result) << track;
        EXPECT_EQ(CheckInvariants(*s), "");
    }
}

TEST_F(ResolutionTest, ReduceDropsOddEventsOfEveryKindAndHalvesTheRest) {
    song->repeatStart = 33;
    AddEvents(*song, 0, {NoteAt(0, 3, 30), {1, 1, NV, 90, NV}, NoteAt(2, 1, 31), {3, 1, NV, NV, 4}, NoteAt(4, 9, 32)});
    AddEvents(*song, 9, {NoteAt(0, 4, 30), NoteAt(5, 4, 30)});
    EXPECT_EQ(ReduceResolution(*song, 2, host), 1);
    // Lengths are halved without the fraction but never fall below 1: 3 gives 1, 1 gives 1 and 9
    // gives 4. The volume and pan events at 1 and 3 are dropped like notes on odd steps.
    EXPECT_EQ(Events(*song, 0), (V{NoteAt(0, 1, 30), NoteAt(1, 1, 31), NoteAt(2, 4, 32)}));
    // Drum lengths shrink here from 4 to 2, although an increase leaves them alone.
    EXPECT_EQ(Events(*song, 9), V{NoteAt(0, 2, 30)});
    EXPECT_EQ(song::CountPoolUsage(*song, 0).used, 3);
    EXPECT_EQ(song->wait, 256);
    EXPECT_EQ(song->stepsPerBeat, 2);
    // 33 / 2 drops the fraction.
    EXPECT_EQ(song->repeatStart, 16);
    EXPECT_EQ(song->repeatEnd, 7992);
}

TEST_F(ResolutionTest, ReduceByThree) {
    AddEvents(*song, 0, {NoteAt(0, 2, 30), NoteAt(3, 1, 31), NoteAt(6, 7, 32)});
    EXPECT_EQ(ReduceResolution(*song, 3, host), 1);
    // Steps 0, 3 and 6 are multiples of 3 and remain. The lengths 2, 1 and 7 become 1, 1 and 2.
    EXPECT_EQ(Events(*song, 0), (V{NoteAt(0, 1, 30), NoteAt(1, 1, 31), NoteAt(2, 2, 32)}));
    EXPECT_EQ(song->stepsPerBeat, 1);
    song->stepsPerBeat = 2;
    EXPECT_EQ(ReduceResolution(*song, 3, host), 1);
    EXPECT_EQ(song->stepsPerBeat, 2);  // the quotient 0 is not taken
    EXPECT_EQ(ReduceResolution(*song, 1, host), 0);
}

TEST_F(ResolutionTest, ReduceSaturatesTheWait) {
    song->wait = 40000;
    EXPECT_EQ(ReduceResolution(*song, 2, host), 1);
    // 40000 * 2 = 80000 is more than 16 bits hold; without the limit the wait would wrap round to
    // 14464.
    EXPECT_EQ(song->wait, 65535);
}

TEST_F(ResolutionTest, ReduceThenIncreaseLosesOddEventsAndKeepsOnlyMelodyLengths) {
    AddEvents(*song, 0, {NoteAt(0, 4, 30), NoteAt(3, 1, 31), NoteAt(4, 2, 32)});
    AddEvents(*song, 8, {NoteAt(0, 4, 30)});
    ASSERT_EQ(ReduceResolution(*song, 2, host), 1);
    ASSERT_EQ(IncreaseResolution(*song, 2, host), 1);
    EXPECT_EQ(Events(*song, 0), (V{NoteAt(0, 4, 30), NoteAt(4, 2, 32)}));
    // The drum note went from 4 to 2 and is not doubled again, while the melody notes get their
    // lengths back.
    EXPECT_EQ(Events(*song, 8), V{NoteAt(0, 2, 30)});
    EXPECT_EQ(song->wait, 128);
    EXPECT_EQ(song->stepsPerBeat, 4);
}

TEST_F(ResolutionTest, CommandsRunTheOperationAndTheFollowUps) {
    // The commands are times 2, times 3, divided by 2 and divided by 3. The wait goes the other
    // way: 128 / 3 = 42 and 128 * 3 = 384.
    const std::vector<std::tuple<int, int, int>> cases{{40091, 64, 8}, {40092, 42, 12}, {40093, 256, 2}, {40094, 384, 1}};
    for (const auto& [command, wait, steps] : cases) {
        song = test::MakeSong();
        host.calls.clear();
        EXPECT_EQ(RunResolutionCommand(*song, command, host), 1) << command;
        EXPECT_EQ(song->wait, wait) << command;
        EXPECT_EQ(song->stepsPerBeat, steps) << command;
        // Only the last four calls are compared, since the operation itself reports to the host
        // before the follow-ups.
        const std::vector<std::string> tail(host.calls.end() - 4, host.calls.end());
        EXPECT_EQ(tail, (std::vector<std::string>{"scroll 0", "seek 0", "redraw", "control 1004 " + std::to_string(wait)}));
    }
    host.calls.clear();
    // 40095 is a range edit command. The result -1 means that the command doesn't belong here,
    // which differs from the 0 of a refused change.
    EXPECT_EQ(RunResolutionCommand(*song, 40095, host), -1);
    EXPECT_TRUE(host.calls.empty());
}

}  // namespace
}  // namespace tav::edit
