// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of placing notes, lengths, pan and volume events, overlap trimming and key previews.
#include "edit/note_edit.h"

#include <functional>
#include <gtest/gtest.h>

#include "event_list_helpers.h"
#include "song_fixture.h"
#include "support/recording_host.h"

namespace tav::edit {
namespace {

using namespace test::list_names;
using test::RecordingHost;

// Runs the note editing functions on small hand-written event lists and mostly compares the whole
// list afterwards, so an unwanted change to a neighbouring event shows up too. Put passes the
// fixture's song, host and drag length to PutNote, which edits the song's current track. Track0
// reads track 0 whatever the current track is, so a test that switches tracks has to read with
// Events. A result of 1 does not prove that the list changed: several cases expect 1 with the list
// left as it was.
class NoteEditTest : public test::SongTest {
protected:
    RecordingHost host;
    LastDragLength drag;

    int Put(int x, int key, bool stretch = false) { return PutNote(*song, host, x, key, stretch, drag); }
    V Track0() const { return Events(*song, 0); }
};

TEST_F(NoteEditTest, FirstNoteTakesTheTrackDefaultsAndPlaysAPreview) {
    song->currentTrack = 9;
    song->defaultVolume[9] = 150;
    song->defaultPan[9] = 2;
    EXPECT_EQ(Put(12, 40), 1);
    EXPECT_EQ(Events(*song, 9), (V{{12, 1, 40, 150, 2}}));
    // The last number of the preview stays 100 here, where the note has volume 150, and in the
    // rekey test, where it has 77, so it does not follow the note's volume.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"preview 9 40 100"}));
}

TEST_F(NoteEditTest, NewNoteCutsTheRealNoteBeforeItAcrossVolumeEvents) {
    // The note at 0 covers steps 0 to 7 and the volume event at 2 lies between it and the new note
    // at 4. The cut has to look past that event: the note shrinks to 4 - 0 = 4 steps and the event
    // stays untouched.
    AddEvents(*song, 0, {NoteAt(0, 8, 30), {2, 1, NV, 90, NV}});
    EXPECT_EQ(Put(4, 31), 1);
    EXPECT_EQ(Track0(), (V{NoteAt(0, 4, 30), {2, 1, NV, 90, NV}, NoteAt(4, 1, 31)}));
    // Appending after the last event cuts that event itself.
    EXPECT_EQ(Put(20, 32), 1);
    // Step 10 falls between the one-step notes at 4 and 20. Nothing overlaps, so both neighbours
    // keep their length.
    EXPECT_EQ(Put(10, 33), 1);
    EXPECT_EQ(Track0().back(), NoteAt(20, 1, 32));
    EXPECT_EQ(Track0()[2], NoteAt(4, 1, 31));
    EXPECT_EQ(test::CheckInvariants(*song), "");
}

TEST_F(NoteEditTest, ClickOnNoteStartWithStretchGrowsItUpTo255) {
    // Starting at 253, two stretches give 254 and 255. The third returns 0 and the length stays at
    // 255 instead of wrapping around.
    AddEvents(*song, 0, {NoteAt(0, 253, 30)});
    EXPECT_EQ(Put(0, 30, true), 1);
    EXPECT_EQ(Put(0, 30, true), 1);
    EXPECT_EQ(Track0()[0].length, 255);
    EXPECT_EQ(Put(0, 30, true), 0);
    EXPECT_EQ(Track0()[0].length, 255);
    EXPECT_TRUE(host.calls.empty()) << "no preview when extending";
}

TEST_F(NoteEditTest, ClickOnNoteStartWithoutStretchTakesTheDragLengthAndDeletesOnlyTheNextNote) {
    // With a drag length of 6 the note covers steps 0 to 5, where notes start at 3 and 5. The one
    // at 3 goes, the one at 5 stays although it is now overlapped, and the volume event at 1 does
    // not count as the next note. CheckInvariants accepts this because it looks at the order of
    // starting steps, not at overlaps.
    AddEvents(*song, 0, {NoteAt(0, 2, 30), {1, 1, NV, 50, NV}, NoteAt(3, 1, 31), NoteAt(5, 1, 32)});
    drag.Set(6);
    EXPECT_EQ(Put(0, 30), 1);
    EXPECT_EQ(Track0(), (V{NoteAt(0, 6, 30), {1, 1, NV, 50, NV}, NoteAt(5, 1, 32)}));
    // With no drag made yet the length goes back to one step.
    drag = LastDragLength{};
    EXPECT_EQ(Put(0, 30), 1);
    EXPECT_EQ(Track0()[0].length, 1);
    EXPECT_EQ(test::CheckInvariants(*song), "");
}

TEST_F(NoteEditTest, ClickOnStartWithOtherKeyRekeysAndKeepsTheRest) {
    AddEvents(*song, 0, {NoteAt(0, 9, 30), {4, 3, 31, 77, 3}, {12, 1, NV, 120, NV}});
    // Two effects at once: the earlier note is cut from 9 to 4 steps, and the clicked one changes
    // key only. Its length stays 3 although the drag length is 1, so a rekey does not take the
    // drag length.
    EXPECT_EQ(Put(4, 40), 1);
    EXPECT_EQ(Track0()[0], NoteAt(0, 4, 30));
    EXPECT_EQ(Track0()[1], (Ev{4, 3, 40, 77, 3}));
    EXPECT_EQ(host.calls, (std::vector<std::string>{"preview 0 40 100"}));
    // A volume event becomes a one-step note that keeps its volume and has no pan.
    EXPECT_EQ(Put(12, 41), 1);
    EXPECT_EQ(Track0()[2], (Ev{12, 1, 41, 120, NV}));
}

TEST_F(NoteEditTest, EveryListOperationRefusesAFullPool) {
    test::FillPool(*song, 0);
    const V before = Track0();
    const int start = before.front().x;
    // FillPool writes key 10, so at the first event key 10 with stretch means extend and key 11
    // means rekey. Most of these operations change an event that is already there, yet with no
    // free record left they must return 0 as well and leave the list alone.
    const std::pair<const char*, std::function<int()>> ops[] = {
        {"new note", [&] { return Put(5, 30); }},
        {"extend", [&] { return Put(start, 10, true); }},
        {"rekey", [&] { return Put(start, 11); }},
        {"length", [&] { return SetNoteLength(*song, start, 4); }},
        {"pan event", [&] { return PutPanEvent(*song, start, 3); }},
        {"event pan", [&] { return SetEventPan(*song, start, 3); }},
        {"volume event", [&] { return PutVolumeEvent(*song, start, 3); }},
    };
    for (const auto& [name, op] : ops) {
        EXPECT_EQ(op(), 0) << name;
        EXPECT_EQ(Track0(), before) << name;
    }
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(NoteEditTest, OutOfRangeValuesCreateNothing) {
    // The event at step 10 gives SetEventPan and SetNoteLength a target, so their 0 comes from the
    // bad value and not from an empty track. The accepted ranges end at key 95, pan 12 and volume
    // 254, and a length must be at least 1.
    AddEvents(*song, 0, {NoteAt(10, 4, 30)});
    const V before = Track0();
    EXPECT_EQ(Put(-1, 30), 0);
    EXPECT_EQ(Put(20, 96), 0);
    EXPECT_EQ(Put(20, -1), 0);
    EXPECT_EQ(PutPanEvent(*song, 20, 13), 0);
    EXPECT_EQ(PutPanEvent(*song, -3, 6), 0);
    EXPECT_EQ(PutVolumeEvent(*song, 20, 255), 0);
    EXPECT_EQ(PutVolumeEvent(*song, 20, -1), 0);
    EXPECT_EQ(SetEventPan(*song, 10, 13), 0);
    EXPECT_EQ(SetNoteLength(*song, 10, 0), 0);
    EXPECT_EQ(Track0(), before);
}

TEST_F(NoteEditTest, SetNoteLengthCases) {
    EXPECT_EQ(SetNoteLength(*song, 0, 3), 0) << "empty track";
    AddEvents(*song, 0, {NoteAt(4, 2, 30)});
    // The rows run in order on the same note, so they cannot be shuffled: the second row expects 0
    // only because the first has already set length 5. Length 255 reports 1 but changes nothing,
    // which makes 254 the largest length that can be set here.
    const struct {
        int x, length, result, after;
    } cases[] = {
        {4, 5, 1, 5},    // set
        {4, 5, 0, 5},    // unchanged
        {3, 9, 1, 5},    // no event starts there
        {9, 9, 1, 5},    // beyond the last event
        {4, 255, 1, 5},  // ignored
        {4, 254, 1, 254},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SetNoteLength(*song, c.x, c.length), c.result) << c.x << " " << c.length;
        EXPECT_EQ(Track0()[0].length, c.after);
    }
}

TEST_F(NoteEditTest, PanAndVolumeEvents) {
    // The events are put in at 8, 4 and 12 and must come out sorted by step.
    EXPECT_EQ(PutPanEvent(*song, 8, 3), 1);
    EXPECT_EQ(PutVolumeEvent(*song, 4, 100), 1);
    EXPECT_EQ(PutVolumeEvent(*song, 12, 90), 1);
    EXPECT_EQ(Track0(), (V{{4, 1, NV, 100, NV}, {8, 1, NV, NV, 3}, {12, 1, NV, 90, NV}}));
    EXPECT_EQ(PutVolumeEvent(*song, 4, 100), 0) << "same volume";
    // A second kind of value at an occupied step joins the event there: step 8 had only pan 3 and
    // ends up with volume 60 and pan 3 in one record.
    EXPECT_EQ(PutVolumeEvent(*song, 8, 60), 1);
    EXPECT_EQ(PutPanEvent(*song, 8, 3), 1) << "same pan still reports done";
    EXPECT_EQ(Track0()[1], (Ev{8, 1, NV, 60, 3}));

    // The pan drag changes existing events and creates none.
    EXPECT_EQ(SetEventPan(*song, 5, 9), 1);
    // The results differ from PutPanEvent: an unchanged pan gives 0 here, while a step without an
    // event gives 1 as long as the track is not empty.
    EXPECT_EQ(SetEventPan(*song, 8, 3), 0);
    EXPECT_EQ(SetEventPan(*song, 4, 9), 1);
    EXPECT_EQ(Track0().size(), 3u);
    EXPECT_EQ(Track0()[0].pan, 9);
    EXPECT_EQ(SetEventPan(*song, 0, 2), 1) << "no event at step 0";
    song->currentTrack = 1;
    EXPECT_EQ(SetEventPan(*song, 0, 2), 0) << "empty track";
}

TEST_F(NoteEditTest, TrimOverlapsShortensOnlyRealNotesAgainstRealNotes) {
    // Each note is cut to the start of the next real note: 0 to 4 steps because of the note at 4,
    // and 4 to 8 - 4 = 4 steps because of the one at 8. The volume event at 2 keeps length 5
    // although it reaches past step 4, and the last note keeps 200 because nothing follows it.
    AddEvents(*song, 3, {NoteAt(0, 10, 30), {2, 5, NV, 60, NV}, NoteAt(4, 10, 31), NoteAt(8, 2, 32),
                         {9, 1, NV, 70, NV}, NoteAt(20, 200, 33)});
    EXPECT_EQ(TrimOverlaps(*song, 3), 1);
    EXPECT_EQ(Events(*song, 3), (V{NoteAt(0, 4, 30), {2, 5, NV, 60, NV}, NoteAt(4, 4, 31), NoteAt(8, 2, 32),
                                   {9, 1, NV, 70, NV}, NoteAt(20, 200, 33)}));
    // Tracks run from 0 to 15, so 16 is refused with 0.
    EXPECT_EQ(TrimOverlaps(*song, 16), 0);
}

TEST_F(NoteEditTest, VolumeStrokeTruncatesTheSlopeFirst) {
    // The slope is (120 - 100) / (14 - 10) = 5 per step, with both end steps included: 100, 105,
    // 110, 115, 120.
    DrawVolumeStroke(*song, 10, 100, 14, 120);
    V expected;
    for (int i = 0; i <= 4; ++i) expected.push_back({10 + i, 1, NV, 100 + 5 * i, NV});
    EXPECT_EQ(Track0(), expected);

    song->currentTrack = 1;
    // Here the slope is 10 / 20, which truncates to 0. Steps 10 to 29 therefore stay at 100 and
    // only the end step 30 gets 110, a jump instead of a ramp.
    DrawVolumeStroke(*song, 10, 100, 30, 110);
    const V flat = Events(*song, 1);
    ASSERT_EQ(flat.size(), 21u);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(flat[i].volume, 100) << i;
    EXPECT_EQ(flat[20], (Ev{30, 1, NV, 110, NV}));

    song->currentTrack = 2;
    DrawVolumeStroke(*song, 14, 120, 10, 100);  // backwards: same values
    EXPECT_EQ(Events(*song, 2), expected);
    EXPECT_EQ(DrawVolumeStroke(*song, 14, 120, 10, 100), 0) << "nothing changed";
}

TEST_F(NoteEditTest, KeyPreviewsMarkHeldKeys) {
    HeldKeys held{};
    song->currentTrack = 5;
    StartKeyPreview(*song, host, held, 40);
    EXPECT_EQ(held[40], 1);
    StopKeyPreview(*song, host, held, 40);
    EXPECT_EQ(held[40], 0);
    // Key 300 is out of range, so it must not reach the host: the list below holds only the start
    // and stop of key 40.
    StartKeyPreview(*song, host, held, 300);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"start preview 5 40", "stop preview"}));
}

TEST(LastDragLengthTest, LimitsTheRecordedLength) {
    LastDragLength drag;
    EXPECT_EQ(drag.value, 1);
    // One object takes all the values in turn, so each Set must replace the previous length. 300
    // is limited to 255 and 0 is raised to 1.
    for (const auto& [n, v] : {std::pair{5, 5}, {254, 254}, {255, 255}, {300, 255}, {0, 1}}) {
        drag.Set(n);
        EXPECT_EQ(drag.value, v) << n;
    }
}

}  // namespace
}  // namespace tav::edit
