// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of range copy and delete, space insertion and removal, duplication and track swapping.
#include "edit/range_ops.h"

#include <gtest/gtest.h>

#include "edit/note_edit.h"
#include "event_list_helpers.h"
#include "song_fixture.h"

namespace tav::edit {
namespace {

using namespace test::list_names;

// Adds nothing to SongTest; it gives these tests their own suite name. Each test starts with a new
// `song`, so pools and lists never carry over from one test to the next.
class RangeOpsTest : public test::SongTest {
protected:
};

TEST_F(RangeOpsTest, CopyThreeTimesReplacesTheDestinationArea) {
    AddEvents(*song, 0, {NoteAt(10, 2, 1), NoteAt(16, 4, 30), {20, 1, NV, 90, NV}, NoteAt(31, 6, 31), NoteAt(32, 1, 2)});
    AddEvents(*song, 1, {NoteAt(60, 2, 5), NoteAt(64, 1, 6), NoteAt(100, 1, 7), NoteAt(111, 1, 8), NoteAt(112, 1, 9)});
    // The fields are source track, from, to, destination track, destination step and times. The
    // range is 16 steps long, so three copies replace 64..111: the events at 64, 100 and 111 go,
    // while 60 and 112 lie just outside and stay.
    EXPECT_EQ(CopyRange(*song, {0, 16, 31, 1, 64, 3}), 1);
    V expected{NoteAt(60, 2, 5)};
    // Each copy keeps the offsets from step 16: 0, 4 and 15. The note at 31 is copied with its
    // full length 6, although it reaches past the range.
    for (int k = 0; k < 3; ++k) {
        expected.push_back(NoteAt(64 + 16 * k, 4, 30));
        expected.push_back({68 + 16 * k, 1, NV, 90, NV});
        expected.push_back(NoteAt(79 + 16 * k, 6, 31));
    }
    expected.push_back(NoteAt(112, 1, 9));
    EXPECT_EQ(Events(*song, 1), expected);

    // The caller's trim shortens the note at `to` where the next copy starts.
    TrimOverlaps(*song, 1);
    EXPECT_EQ(Events(*song, 1)[3], NoteAt(79, 1, 31));
    // The last copy has no copy after it; here the kept event at 112 cuts the note to length 1.
    EXPECT_EQ(Events(*song, 1)[9], NoteAt(111, 1, 31));
}

TEST_F(RangeOpsTest, CopyOfAnEmptyRangeLeavesTheDestinationAlone) {
    AddEvents(*song, 0, {NoteAt(40, 1, 30)});
    AddEvents(*song, 1, {NoteAt(64, 1, 6)});
    // The note at 64 lies in the area that a copy would replace. It must survive, so the area may
    // not be cleared before it is known that there is something to copy.
    EXPECT_EQ(CopyRange(*song, {0, 16, 31, 1, 64, 1}), 0);
    EXPECT_EQ(CopyRange(*song, {0, 40, 40, 1, 64, 0}), 0) << "times 0";
    EXPECT_EQ(Events(*song, 1), (V{NoteAt(64, 1, 6)}));
}

TEST_F(RangeOpsTest, CopyOntoItselfOrAnOverlappingPlace) {
    const V original{NoteAt(16, 2, 30), NoteAt(20, 1, 31), NoteAt(28, 3, 32)};
    AddEvents(*song, 2, original);
    EXPECT_EQ(CopyRange(*song, {2, 16, 31, 2, 16, 1}), 1);
    EXPECT_EQ(Events(*song, 2), original);
    // The area 20..35 overlaps the source. The result must come from the events as they were
    // before the call: 16, 20 and 28 land on 20, 24 and 32. Reading while writing would pick up
    // the note just placed at 20 and copy it again.
    EXPECT_EQ(CopyRange(*song, {2, 16, 31, 2, 20, 1}), 1);
    EXPECT_EQ(Events(*song, 2), (V{NoteAt(16, 2, 30), NoteAt(20, 2, 30), NoteAt(24, 1, 31), NoteAt(32, 3, 32)}));
}

TEST_F(RangeOpsTest, CopyIsAllOrNothingWhenThePoolRunsOut) {
    AddEvents(*song, 0, {NoteAt(0, 1, 30), NoteAt(1, 1, 31)});
    AddEvents(*song, 1, {NoteAt(10, 1, 5), NoteAt(11, 1, 6)});
    test::FillPool(*song, 1);
    // Taken after the pool is filled, so the comparison covers the filler events as well.
    const V before = Events(*song, 1);
    // Two records free up in the area, six are needed.
    EXPECT_EQ(CopyRange(*song, {0, 0, 1, 1, 10, 3}), 0);
    EXPECT_EQ(Events(*song, 1), before);
    // Exactly enough: the area's own records are reused.
    EXPECT_EQ(CopyRange(*song, {0, 0, 1, 1, 10, 1}), 1);
    EXPECT_EQ(Events(*song, 1)[0], NoteAt(10, 1, 30));
    EXPECT_EQ(song::CountPoolUsage(*song, 1).free, 0);
}

TEST_F(RangeOpsTest, CopyNeverCreatesNegativeStepsOrBadTracks) {
    AddEvents(*song, 0, {NoteAt(4, 1, 30)});
    AddEvents(*song, 1, {NoteAt(0, 1, 6)});
    // The note at step 4 would land on -16 + 4 = -12.
    EXPECT_EQ(CopyRange(*song, {0, 0, 15, 1, -16, 1}), 0);
    EXPECT_EQ(CopyRange(*song, {0, 0, 15, 16, 0, 1}), 0);
    EXPECT_EQ(CopyRange(*song, {0, 15, 0, 1, 0, 1}), 0) << "reversed range";
    // The fourth copy would start at 2147483600 + 48, which is already past the largest int,
    // 2147483647. The earlier copies must not be written either.
    EXPECT_EQ(CopyRange(*song, {0, 0, 15, 1, 2147483600, 4}), 0) << "beyond the step range";
    EXPECT_EQ(CopyRange(*song, {0, 0, 15, 1, 2147483643, 1}), 0) << "the note would end beyond the last step";
    EXPECT_EQ(Events(*song, 1), (V{NoteAt(0, 1, 6)}));
    // A negative start whose events still land at step 0 or later is fine.
    EXPECT_EQ(CopyRange(*song, {0, 0, 15, 1, -4, 1}), 1);
    EXPECT_EQ(Events(*song, 1), (V{NoteAt(0, 1, 30)}));
}

TEST_F(RangeOpsTest, DeleteRangeGoesByStartStepOnly) {
    EXPECT_EQ(DeleteRange(*song, {0, 0, 100}), 0) << "empty track";
    AddEvents(*song, 0, {NoteAt(2, 10, 30), NoteAt(8, 20, 31), NoteAt(14, 1, 32), NoteAt(30, 1, 33)});
    EXPECT_EQ(DeleteRange(*song, {0, 31, 40}), 0) << "after the last event";
    EXPECT_EQ(DeleteRange(*song, {0, 0, 1}), 0) << "before the first event";
    // The result is 1 when the range meets the span from the first to the last event, even if
    // nothing is deleted. It can't serve as a sign that the list changed.
    EXPECT_EQ(DeleteRange(*song, {0, 20, 25}), 1) << "inside the span, nothing starts there";
    // The notes at 8 and 14 go. The note at 2 reaches into the range but starts before it, and it
    // keeps its length 10, since no trimming is done here.
    EXPECT_EQ(DeleteRange(*song, {0, 5, 14}), 1);
    EXPECT_EQ(Events(*song, 0), (V{NoteAt(2, 10, 30), NoteAt(30, 1, 33)}));
    // The deleted records are no longer counted as used.
    EXPECT_EQ(song::CountPoolUsage(*song, 0).used, 2);
    EXPECT_EQ(DeleteRange(*song, {16, 0, 40}), 0);
}

TEST(TrackSets, GroupsAndSelections) {
    EXPECT_EQ(GroupOf(3).first, 0);
    EXPECT_EQ(GroupOf(8).first, 8);
    EXPECT_EQ(GroupOf(15).last, 15);
    // A one-track selection names its own track, even with `alwaysCurrent`. An all-tracks
    // selection means the current track's group with that flag and tracks 0..15 without it. No
    // selection gives 0 and -1, an empty set over which a loop from first to last doesn't run.
    const struct {
        Selection sel;
        int current;
        bool alwaysCurrent;
        int first, last;
    } cases[] = {
        {{5, 0, 3, 0}, 9, true, 5, 5},   {{5, 0, 3, 1}, 9, true, 8, 15}, {{5, 0, 3, 1}, 2, true, 0, 7},
        {{5, 0, 3, 1}, 9, false, 0, 15}, {{NoSelection, 0, 3, 1}, 2, false, 0, -1},
    };
    for (const auto& c : cases) {
        const TrackSet set = SelectionTracks(c.sel, c.current, c.alwaysCurrent);
        EXPECT_EQ(set.first, c.first);
        EXPECT_EQ(set.last, c.last);
    }
    EXPECT_EQ(AllTracksSet(12, true).first, 8);
    EXPECT_EQ(AllTracksSet(12, false).last, 15);
}

TEST_F(RangeOpsTest, RemoveSpaceMovesEverythingUpToTheLimitOnce) {
    // The steps below are chosen around this limit, so the test stops here if the grid of the
    // fixture gives another one.
    ASSERT_EQ(ShiftLimit(*song), 8192);
    AddEvents(*song, 0, {NoteAt(3, 1, 29), NoteAt(20, 2, 30), NoteAt(8180, 1, 31), NoteAt(8192, 1, 32), NoteAt(8200, 1, 33)});
    // The range is 16 steps wide: 3 is deleted, 20 moves to 4, and 8192, the limit itself, still
    // moves to 8176. The note at 8200 is beyond the limit and stays.
    RemoveSpace(*song, {0, 0, 15, 0}, 0, false);
    EXPECT_EQ(Events(*song, 0), (V{NoteAt(4, 2, 30), NoteAt(8164, 1, 31), NoteAt(8176, 1, 32), NoteAt(8200, 1, 33)}));
}

TEST_F(RangeOpsTest, InsertSpaceKeepsTheEventsBeyondTheLimit) {
    AddEvents(*song, 0, {NoteAt(0, 4, 29), NoteAt(5, 1, 30), NoteAt(8190, 1, 31), NoteAt(8192, 1, 32),
                         NoteAt(8200, 1, 33), NoteAt(8206, 1, 34)});
    InsertSpace(*song, {0, 0, 15, 0}, 0, false);
    // 8190 lands on 8206, where an event stays: the staying event keeps the step.
    EXPECT_EQ(Events(*song, 0),
              (V{NoteAt(16, 4, 29), NoteAt(21, 1, 30), NoteAt(8200, 1, 33), NoteAt(8206, 1, 34), NoteAt(8208, 1, 32)}));
    // Six events went in. The one that lost its step must give its record back.
    EXPECT_EQ(song::CountPoolUsage(*song, 0).used, 5);
}

TEST_F(RangeOpsTest, InsertSpaceCutsTheNoteReachingIntoTheRangeLikeTheRangeWasThere) {
    AddEvents(*song, 0, {NoteAt(0, 10, 29), NoteAt(5, 1, 30)});
    InsertSpace(*song, {0, 4, 7, 0}, 0, false);
    // The first note is cut to 5, the distance to the next note before the shift. Cutting after
    // the shift, when that note is at 9, would give 9.
    EXPECT_EQ(Events(*song, 0), (V{NoteAt(0, 5, 29), NoteAt(9, 1, 30)}));
}

TEST_F(RangeOpsTest, InsertAndRemoveSpaceNeedNoFreeRecords) {
    for (int t : {0, 1}) test::FillPool(*song, t);
    const V before = Events(*song, 0);
    InsertSpace(*song, {0, 100, 103, 0}, 0, false);
    EXPECT_EQ(Events(*song, 0).front().x, before.front().x) << "events beyond the limit stay";
    song->beatsPerMeasure = 127;
    song->stepsPerBeat = 127;  // limit 8258048: every event moves
    InsertSpace(*song, {0, 100, 103, 0}, 0, false);
    // The range 100..103 is four steps wide. As no event lies in it, RemoveSpace below can restore
    // the list exactly.
    EXPECT_EQ(Events(*song, 0).front().x, before.front().x + 4);
    RemoveSpace(*song, {0, 100, 103, 0}, 0, false);
    EXPECT_EQ(Events(*song, 0), before);
}

TEST_F(RangeOpsTest, WithoutASelectionOneStepAtTheLeftEdgeOfTheGroup) {
    for (int t = 0; t < song::TrackCount; ++t) AddEvents(*song, t, {NoteAt(40, 1, 30), NoteAt(41, 1, 31)});
    song->currentTrack = 9;
    const Selection none;
    // The flag limits the edit to the group of track 9, tracks 8..15. There the event at step 40
    // is deleted and 41 moves up to 40; track 7 stays as it was.
    RemoveSpace(*song, none, 40, true);
    EXPECT_EQ(Events(*song, 8), (V{NoteAt(40, 1, 31)}));
    EXPECT_EQ(Events(*song, 15), (V{NoteAt(40, 1, 31)}));
    EXPECT_EQ(Events(*song, 7).size(), 2u);
    // Without the flag the other group moves as well: on track 0 the steps 40 and 41 become 41 and
    // 42.
    InsertSpace(*song, none, 40, false);
    EXPECT_EQ(Events(*song, 8), (V{NoteAt(41, 1, 31)}));
    EXPECT_EQ(Events(*song, 0), (V{NoteAt(41, 1, 30), NoteAt(42, 1, 31)}));
}

TEST_F(RangeOpsTest, ClearSelectionOnTheSelectionsTracks) {
    for (int t : {2, 3}) AddEvents(*song, t, {NoteAt(0, 10, 29), NoteAt(4, 1, 30), NoteAt(9, 1, 31)});
    ClearSelection(*song, {2, 4, 7, 0}, false);
    // Clearing also trims, unlike DeleteRange: with the note at 4 gone, the first note is cut from
    // 10 to 9, where the next one starts.
    EXPECT_EQ(Events(*song, 2), (V{NoteAt(0, 9, 29), NoteAt(9, 1, 31)}));
    EXPECT_EQ(Events(*song, 3).size(), 3u);
    ClearSelection(*song, {2, 0, 100, 1}, false);
    EXPECT_TRUE(Events(*song, 3).empty());
    // An empty selection has no tracks, so the call just has to return.
    ClearSelection(*song, {}, false);
}

TEST_F(RangeOpsTest, DuplicateSelectionToTheLeftEdge) {
    AddEvents(*song, 1, {NoteAt(0, 8, 30), NoteAt(20, 1, 31)});
    AddEvents(*song, 2, {NoteAt(4, 1, 40)});
    song->currentTrack = 2;
    // A one-track selection is copied from its own track 1 to the current track 2. The range is 16
    // steps long, so the two copies start at 32 and 48; the note at 20 is outside.
    DuplicateSelection(*song, {1, 0, 15, 0}, 32, 2, false);
    EXPECT_EQ(Events(*song, 2), (V{NoteAt(4, 1, 40), NoteAt(32, 8, 30), NoteAt(48, 8, 30)}));
    // With all tracks selected, each track is copied onto itself: step 20 on track 1 lands on 64 +
    // 4 = 68. Track 2 has nothing in 16..23, so its last event stays at 48.
    DuplicateSelection(*song, {1, 16, 23, 1}, 64, 1, false);
    EXPECT_EQ(Events(*song, 1).back(), NoteAt(68, 1, 31));
    EXPECT_EQ(Events(*song, 2).back(), NoteAt(48, 8, 30));
}

TEST_F(RangeOpsTest, SwapExchangesEverythingButMuteFlags) {
    song->track(1).frequency = 1200;
    song->track(1).waveNumber = 33;
    song->track(1).pipi = 1;
    song->defaultPan[1] = 2;
    song->defaultVolume[1] = 99;
    song->muted[1] = 1;
    AddEvents(*song, 1, {NoteAt(0, 1, 30), NoteAt(9, 2, 31)});
    AddEvents(*song, 4, {NoteAt(5, 1, 40)});
    const SwapResult result = SwapTracks(*song, 1, 4);
    EXPECT_FALSE(result.drumReset);
    EXPECT_EQ(Events(*song, 4), (V{NoteAt(0, 1, 30), NoteAt(9, 2, 31)}));
    EXPECT_EQ(Events(*song, 1), (V{NoteAt(5, 1, 40)}));
    EXPECT_EQ(song->track(4).frequency, 1200);
    EXPECT_EQ(song->track(4).waveNumber, 33);
    EXPECT_EQ(song->track(4).pipi, 1);
    EXPECT_EQ(song->defaultPan[4], 2);
    EXPECT_EQ(song->defaultVolume[4], 99);
    // The mute flag belongs to the position and not to the contents, so it stays on track 1.
    EXPECT_EQ(song->muted[1], 1);
    EXPECT_EQ(song->muted[4], 0);
    // Further edits on the swapped lists use their own pools.
    song->currentTrack = 4;
    EXPECT_EQ(PutVolumeEvent(*song, 3, 50), 1);
    EXPECT_EQ(Events(*song, 4).size(), 3u);

    const V before = Events(*song, 4);
    EXPECT_FALSE(SwapTracks(*song, 4, 4).drumReset);
    EXPECT_EQ(Events(*song, 4), before);
}

TEST_F(RangeOpsTest, SwapNeverLeavesADrumTrackOutsideTheDrumTable) {
    song->track(7).waveNumber = 77;
    song->track(10).waveNumber = 5;
    // Track 10 would receive wave number 77, which a drum track can't hold, so it is set to 0 and
    // the reset is reported. Track 7 still gets the 5. Further down, 41 is accepted unchanged.
    EXPECT_TRUE(SwapTracks(*song, 7, 10).drumReset);
    EXPECT_EQ(song->track(10).waveNumber, 0);
    EXPECT_EQ(song->track(7).waveNumber, 5);
    song->track(3).waveNumber = 41;
    EXPECT_FALSE(SwapTracks(*song, 10, 3).drumReset);
    EXPECT_EQ(song->track(10).waveNumber, 41);
}

}  // namespace
}  // namespace tav::edit
