// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of copying a selection's events into a clip, cutting them and pasting the clip.
#include "edit/event_clip.h"

#include <gtest/gtest.h>

#include <limits>

#include "edit/range_ops.h"
#include "event_list_helpers.h"
#include "song_fixture.h"

namespace tav::edit {
namespace {

using namespace test::list_names;

constexpr int MaxStep = std::numeric_limits<std::int32_t>::max();

// The last field is the mode: 0 limits the selection to its track, 1 spans the tracks. Both range
// ends are inclusive.
Selection OneTrack(int track, int from, int to) { return {track, from, to, 0}; }
Selection AllTracks(int track, int from, int to) { return {track, from, to, 1}; }

class EventClipTest : public test::SongTest {};

TEST_F(EventClipTest, CopyKeepsEveryEventKindRelativeToTheRangeStart) {
    // Only the starting step counts. The note at 15 sounds into the range but is left out, and the
    // one at 31 is kept with its full length of 3 although it ends beyond it. Step 32 lies just
    // after the inclusive end.
    AddEvents(*song, 2, {NoteAt(15, 4, 30), NoteAt(16, 8, 31), {18, 1, NV, 90, NV}, {20, 1, NV, NV, 3},
                         {31, 3, 40, NV, NV}, NoteAt(32, 1, 2)});
    const auto clip = CopyEvents(*song, OneTrack(2, 16, 31), false);
    ASSERT_TRUE(clip);
    EXPECT_TRUE(clip->oneTrack);
    EXPECT_EQ(clip->span, 16);
    ASSERT_EQ(clip->tracks.size(), 1u);
    EXPECT_EQ(clip->tracks[0].track, 2);
    // Offsets are steps minus 16, so 18 becomes 2 and 31 becomes 15.
    const ClipEvent expected[] = {{0, 8, 31, 200, 6}, {2, 1, NV, 90, NV}, {4, 1, NV, NV, 3}, {15, 3, 40, NV, NV}};
    EXPECT_EQ(clip->tracks[0].events, std::vector<ClipEvent>(std::begin(expected), std::end(expected)));
    EXPECT_TRUE(IsValidClip(*clip));
    EXPECT_FALSE(CopyEvents(*song, Selection{}, false)) << "no selection";
}

TEST_F(EventClipTest, AllTracksCopyCoversTheTracksTheRangeCommandsUse) {
    AddEvents(*song, 1, {NoteAt(4, 1, 30)});
    AddEvents(*song, 9, {NoteAt(5, 1, 31)});
    const auto all = CopyEvents(*song, AllTracks(1, 0, 15), false);
    ASSERT_TRUE(all);
    EXPECT_FALSE(all->oneTrack);
    // Tracks without events are listed as well, so there are sixteen entries for only two events.
    ASSERT_EQ(all->tracks.size(), 16u);
    EXPECT_EQ(all->EventCount(), 2);
    // With the flag set, the current track and not the selection's decides the group: 10 picks
    // tracks 8 to 15, so the event on track 1 drops out and one is left.
    song->currentTrack = 10;
    const auto drums = CopyEvents(*song, AllTracks(1, 0, 15), true);
    ASSERT_TRUE(drums);
    ASSERT_EQ(drums->tracks.size(), 8u) << "the current group under Always Select Current Track";
    EXPECT_EQ(drums->tracks.front().track, 8);
    EXPECT_EQ(drums->EventCount(), 1);
}

TEST_F(EventClipTest, OneTrackRoundTripOntoTheCurrentTrack) {
    const V source{NoteAt(16, 2, 30), {18, 1, NV, 70, NV}, NoteAt(20, 1, 31), NoteAt(28, 3, 32)};
    AddEvents(*song, 0, source);
    AddEvents(*song, 3, {NoteAt(60, 8, 5), NoteAt(64, 1, 6), NoteAt(79, 1, 7), NoteAt(80, 1, 8)});
    const auto clip = CopyEvents(*song, OneTrack(0, 16, 31), false);
    ASSERT_TRUE(clip);
    // The clip came from track 0, but a one-track clip goes to the track passed here. The steps
    // shift by 64 - 16 = 48, so 28 lands at 76.
    const PasteResult result = PasteEvents(*song, *clip, 64, 3);
    EXPECT_TRUE(result.ok());
    // The area 64..79 is replaced, the note before it trimmed where the paste starts, the note
    // after it kept: the same as a range copy followed by the trim.
    EXPECT_EQ(Events(*song, 3), (V{NoteAt(60, 4, 5), NoteAt(64, 2, 30), {66, 1, NV, 70, NV}, NoteAt(68, 1, 31),
                                   NoteAt(76, 3, 32), NoteAt(80, 1, 8)}));
    EXPECT_EQ(Events(*song, 0), source) << "the source stays";
}

TEST_F(EventClipTest, PasteMatchesDuplicateAtTheSameStep) {
    // The same song twice: one gets the range copy the toolbar's duplicate does, one a paste.
    const auto other = MakeSong();
    for (song::Song* s : {song.get(), other.get()}) {
        AddEvents(*s, 1, {NoteAt(0, 6, 30), NoteAt(4, 4, 31), NoteAt(9, 1, 32)});
        AddEvents(*s, 5, {NoteAt(2, 1, 40)});
        // These sit where the paste lands, steps 20 to 29: the note at 18 is 9 long and reaches
        // into the area, and the one at 26 lies inside it. Trimming and replacing are therefore
        // part of the comparison.
        AddEvents(*s, 1, {NoteAt(18, 9, 50), NoteAt(26, 2, 51)});
    }
    const Selection sel = AllTracks(1, 0, 9);
    DuplicateSelection(*other, sel, 20, 1, false);
    const auto clip = CopyEvents(*song, sel, false);
    ASSERT_TRUE(clip);
    EXPECT_TRUE(PasteEvents(*song, *clip, 20, 0).ok());
    // Every track is compared, so a paste that touched an unrelated one would show too.
    for (int t = 0; t < song::TrackCount; ++t) EXPECT_EQ(Events(*song, t), Events(*other, t)) << "track " << t;
}

TEST_F(EventClipTest, AllTracksRoundTripGoesToTheSameTracksAndLeavesEmptyOnesAlone) {
    AddEvents(*song, 0, {NoteAt(0, 1, 30)});
    AddEvents(*song, 12, {{3, 1, NV, 10, NV}});
    AddEvents(*song, 7, {NoteAt(100, 1, 1)});
    const auto clip = CopyEvents(*song, AllTracks(0, 0, 15), false);
    ASSERT_TRUE(clip);
    // The area is 96 to 111. The note at 100 on track 7 lies inside it and survives because the
    // clip has nothing for that track. The 5 is the current track, which an all-tracks clip
    // ignores.
    EXPECT_TRUE(PasteEvents(*song, *clip, 96, 5).ok());
    EXPECT_EQ(Events(*song, 0), (V{NoteAt(0, 1, 30), NoteAt(96, 1, 30)}));
    EXPECT_EQ(Events(*song, 12), (V{{3, 1, NV, 10, NV}, {99, 1, NV, 10, NV}}));
    EXPECT_EQ(Events(*song, 7), (V{NoteAt(100, 1, 1)})) << "a copied track without events empties nothing";
    EXPECT_TRUE(Events(*song, 5).empty()) << "not the current track";
}

TEST_F(EventClipTest, RefusedPastesChangeNothing) {
    AddEvents(*song, 0, {NoteAt(0, 1, 30), NoteAt(1, 1, 31), NoteAt(2, 4, 32)});
    AddEvents(*song, 4, {NoteAt(10, 1, 5), NoteAt(11, 1, 6)});
    // Filled after the two events at 10 and 11 were added, so those count toward the full pool and
    // are the only ones the later pastes can free.
    test::FillPool(*song, 4);
    const auto clip = CopyEvents(*song, AllTracks(0, 0, 3), false);
    ASSERT_TRUE(clip);
    const V fullBefore = Events(*song, 4);
    const V zeroBefore = Events(*song, 0);

    // Track 4 is full; the two events the paste replaces there free only two records.
    auto oneTrack = *clip;
    oneTrack.oneTrack = true;
    // Keeps only track 0 with its three events. This is a copy, so the whole clip stays available
    // for the step checks below.
    oneTrack.tracks.resize(1);
    PasteResult r = PasteEvents(*song, oneTrack, 10, 4);
    EXPECT_EQ(r.refusal, PasteRefusal::PoolFull);
    EXPECT_EQ(r.track, 4);
    EXPECT_EQ(r.needed, 3);
    EXPECT_EQ(r.available, 2);
    EXPECT_EQ(Events(*song, 4), fullBefore);

    // At the largest step: the last note would end beyond it. One step earlier it fits.
    r = PasteEvents(*song, *clip, MaxStep - 5, 0);
    EXPECT_EQ(r.refusal, PasteRefusal::PastLastStep);
    EXPECT_EQ(Events(*song, 0), zeroBefore);
    EXPECT_EQ(PasteEvents(*song, *clip, -1, 0).refusal, PasteRefusal::PastLastStep);
    EXPECT_EQ(Events(*song, 0), zeroBefore);
    EXPECT_TRUE(PasteEvents(*song, *clip, MaxStep - 6, 0).ok());
    EXPECT_EQ(Events(*song, 0).back(), NoteAt(MaxStep - 4, 4, 32));

    // A paste that only fits because it replaces enough of the track's own events.
    oneTrack.tracks[0].events.pop_back();
    EXPECT_TRUE(PasteEvents(*song, oneTrack, 10, 4).ok());
    EXPECT_EQ(Events(*song, 4)[0], NoteAt(10, 1, 30));
    EXPECT_EQ(song::CountPoolUsage(*song, 4).free, 0);
}

TEST_F(EventClipTest, EmptyOrBadClipsAreRefused) {
    EventClip clip;
    clip.tracks.push_back({3, {}});
    // A clip that has a track but no events counts as empty, which is a different refusal from a
    // malformed one.
    EXPECT_EQ(PasteEvents(*song, clip, 0, 0).refusal, PasteRefusal::Empty);
    clip.tracks[0].events.push_back({0, 1, 30, 200, 6});
    clip.oneTrack = true;
    EXPECT_EQ(PasteEvents(*song, clip, 0, 16).refusal, PasteRefusal::InvalidClip) << "no such current track";
    // One above 95, the highest key. The target track is valid this time, so the key alone causes
    // the refusal.
    clip.tracks[0].events[0].key = 96;
    EXPECT_EQ(PasteEvents(*song, clip, 0, 0).refusal, PasteRefusal::InvalidClip);
    for (int t = 0; t < song::TrackCount; ++t) EXPECT_TRUE(Events(*song, t).empty());
}

TEST_F(EventClipTest, CutIsCopyThenClear) {
    AddEvents(*song, 6, {NoteAt(10, 10, 30), NoteAt(16, 2, 31), {17, 1, NV, 5, NV}, NoteAt(24, 1, 32)});
    const auto other = MakeSong();
    AddEvents(*other, 6, Events(*song, 6));
    const Selection sel = OneTrack(6, 16, 20);
    // Taken before the cut, which removes these events from the song. The second song gets the
    // plain clear, so both halves of the cut have something to be compared with.
    const auto copied = CopyEvents(*song, sel, false);
    const auto cut = CutEvents(*song, sel, false);
    ClearSelection(*other, sel, false);
    ASSERT_TRUE(cut);
    EXPECT_EQ(*cut, *copied);
    EXPECT_EQ(Events(*song, 6), Events(*other, 6));
    // The note at 10 lasts 10 steps and reaches into the cut range 16 to 20, but it starts before
    // it and so keeps its full length.
    EXPECT_EQ(Events(*song, 6), (V{NoteAt(10, 10, 30), NoteAt(24, 1, 32)}));
    EXPECT_FALSE(CutEvents(*song, Selection{}, false));
}

}  // namespace
}  // namespace tav::edit
