// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the grid arithmetic, snapping, selection gestures and status texts.
#include "edit/selection.h"

#include <gtest/gtest.h>

#include "event_list_helpers.h"
#include "support/recording_host.h"

namespace tav::edit {
namespace {

using namespace test::list_names;
using test::RecordingHost;

// The expected ends are inclusive: a beat of four steps that starts at 4 ends at 7.
struct GridCase {
    int beats, steps, x;
    int beatStart, beatEnd, measureStart, measureEnd;
};

TEST(GridArithmetic, BeatsAndMeasures) {
    // With 16 x 16, step 300 lies in beat 300 / 16 = 18, so 288..303, and in measure 1, so
    // 256..511. With 3 x 4, a measure has 12 steps and step 13 lies in 12..23.
    const GridCase cases[] = {
        {4, 4, 5, 4, 7, 0, 15},       {4, 4, 0, 0, 3, 0, 15},       {4, 4, 16, 16, 19, 16, 31},
        {16, 16, 300, 288, 303, 256, 511}, {3, 4, 13, 12, 15, 12, 23}, {1, 1, 7, 7, 7, 7, 7},
    };
    auto song = MakeSong();
    for (const GridCase& c : cases) {
        song->beatsPerMeasure = static_cast<std::uint8_t>(c.beats);
        song->stepsPerBeat = static_cast<std::uint8_t>(c.steps);
        // Names the grid and the step in a failure message, as the expectations share one loop.
        SCOPED_TRACE(std::to_string(c.beats) + "x" + std::to_string(c.steps) + " at " + std::to_string(c.x));
        EXPECT_EQ(StepsPerMeasure(*song), c.beats * c.steps);
        EXPECT_EQ(BeatStart(*song, c.x), c.beatStart);
        EXPECT_EQ(BeatEnd(*song, c.x), c.beatEnd);
        EXPECT_EQ(MeasureStart(*song, c.x), c.measureStart);
        EXPECT_EQ(MeasureEnd(*song, c.x), c.measureEnd);
    }
}

TEST(GridArithmetic, ZeroGridValuesCountAsOne) {
    auto song = MakeSong();
    song->beatsPerMeasure = 0;
    song->stepsPerBeat = 0;
    // Without this rule the grid functions would divide by zero. Each step is then its own beat
    // and measure.
    EXPECT_EQ(StepsPerMeasure(*song), 1);
    EXPECT_EQ(BeatEnd(*song, 9), 9);
    EXPECT_EQ(MeasureStart(*song, 9), 9);
}

TEST(Snapping, ModeFromGridPreferenceAndKeys) {
    EXPECT_EQ(GetSnapMode(false, SnapKeysNone), SnapMode::None);
    EXPECT_EQ(GetSnapMode(true, SnapKeysNone), SnapMode::Beat);
    EXPECT_EQ(GetSnapMode(false, SnapKeysAlt), SnapMode::Beat);
    EXPECT_EQ(GetSnapMode(false, SnapKeysApps), SnapMode::Measure);
    // The grid preference wins over the Apps key, which gives whole measures only while the
    // preference is off.
    EXPECT_EQ(GetSnapMode(true, SnapKeysApps), SnapMode::Beat);
}

TEST(SelectionGestures, PressDragAndExtend) {
    auto song = MakeSong();
    song->currentTrack = 3;
    struct Case {
        SnapMode mode;
        int from, to;
    };
    // The same press at step 5 selects one step, its beat 4..7 or its measure 0..15, depending on
    // the mode.
    for (const Case c : {Case{SnapMode::None, 5, 5}, Case{SnapMode::Beat, 4, 7}, Case{SnapMode::Measure, 0, 15}}) {
        Selection sel;
        NewSelection(sel, *song, c.mode, 5, false);
        EXPECT_EQ(sel.from, c.from);
        EXPECT_EQ(sel.to, c.to);
        EXPECT_EQ(sel.track, 3);
        EXPECT_EQ(sel.allTracks, 0);
    }

    Selection sel;
    NewSelection(sel, *song, SnapMode::Beat, 5, true);
    EXPECT_EQ(sel.allTracks, 1);
    // The beat of step 2 is 0..3 and the anchor's beat is 4..7; the selection covers both.
    DragSelection(sel, *song, SnapMode::Beat, 5, 2);  // back over the anchor
    EXPECT_EQ(sel.from, 0);
    EXPECT_EQ(sel.to, 7);
    // Each drag is worked out anew from the anchor, so the beat 0..3 of the previous drag drops
    // out again.
    DragSelection(sel, *song, SnapMode::Beat, 5, 13);  // forward again: the anchor's beat stays in
    EXPECT_EQ(sel.from, 4);
    EXPECT_EQ(sel.to, 15);
    EXPECT_EQ(sel.allTracks, 1);
    EXPECT_EQ(sel.track, 3);

    ExtendSelection(sel, *song, SnapMode::None, 40);
    EXPECT_EQ(sel.from, 4);
    EXPECT_EQ(sel.to, 40);
    // Extending starts from the existing selection instead: measure 0..15 joined with 4..40 gives
    // 0..40.
    ExtendSelection(sel, *song, SnapMode::Measure, 2);
    EXPECT_EQ(sel.from, 0);
    EXPECT_EQ(sel.to, 40);
}

TEST(SelectionPositionTest, KindsWithOffset) {
    auto song = MakeSong();
    Selection sel{0, 16, 31, 0};
    // Kinds 1 and 2 are the measure and the step of the start: 16 is measure 1, step 0. Kinds 3
    // and 4 are the same for the end plus the offset: 31 + 1 = 32 is measure 2, step 0, while
    // offset 0 gives step 15. The offset doesn't touch the start.
    EXPECT_EQ(SelectionPosition(sel, *song, 1, 1), 1);
    EXPECT_EQ(SelectionPosition(sel, *song, 2, 1), 0);
    EXPECT_EQ(SelectionPosition(sel, *song, 3, 1), 2);
    EXPECT_EQ(SelectionPosition(sel, *song, 4, 1), 0);
    EXPECT_EQ(SelectionPosition(sel, *song, 4, 0), 15);
    // An unknown kind gives 0, as does a missing selection below, even though `from` and `to`
    // still hold 16 and 31 there.
    EXPECT_EQ(SelectionPosition(sel, *song, 5, 1), 0);
    sel.track = NoSelection;
    for (int kind = 1; kind <= 4; ++kind) EXPECT_EQ(SelectionPosition(sel, *song, kind, 1), 0);
}

TEST(SelectAllTest, WholeTrackOfTheGrid) {
    auto song = MakeSong();
    RecordingHost host;
    Selection sel;
    StatusLine status;
    song->currentTrack = 9;
    SelectAll(sel, status, *song, host, false);
    EXPECT_EQ(sel.from, 0);
    // 999 measures of 16 steps. With three beats to the measure it becomes 999 * 12 = 11988, so
    // the end follows the grid.
    EXPECT_EQ(sel.to, 15984);
    EXPECT_EQ(sel.track, 9);
    // Track index 9 is shown as W.
    EXPECT_EQ(status.text, "Track W from beginning to end");
    EXPECT_TRUE(host.Called("control 1074 Track W from beginning to end"));
    EXPECT_TRUE(host.Called("redraw"));

    song->beatsPerMeasure = 3;
    SelectAll(sel, status, *song, host, true);
    EXPECT_EQ(sel.to, 11988);
    EXPECT_EQ(sel.allTracks, 1);
    EXPECT_EQ(status.text, "All tracks from beginning to end");
}

TEST(StatusTexts, SelectionTextsAndLetters) {
    RecordingHost host;
    StatusLine status;
    const struct {
        Selection sel;
        const char* text;
    } cases[] = {
        {{0, 0, 3, 0}, "Track 1 selection"},
        {{7, 0, 3, 0}, "Track 8 selection"},
        {{8, 0, 3, 0}, "Track Q selection"},
        {{15, 0, 3, 0}, "Track I selection"},
        {{4, 0, 3, 1}, "Selection of all tracks"},
    };
    for (const auto& c : cases) {
        ShowSelectionStatus(c.sel, status, host, false);
        EXPECT_EQ(status.text, c.text);
    }
    EXPECT_EQ(host.calls.back(), "control 1074 Selection of all tracks");

    SetStatusText(status, host, std::string(600, 'a'));
    // A text that is too long is cut to 511 characters and not rejected.
    EXPECT_EQ(status.text.size(), 511u);
}

TEST(EndingASelection, DeselectRedrawsCancelLeavesItToTheCaller) {
    RecordingHost host;
    StatusLine status{"Track 1 selection"};
    Selection sel{0, 4, 8, 0};
    Deselect(sel, status, host);
    EXPECT_EQ(sel.track, NoSelection);
    EXPECT_EQ(status.text, "");
    // The redraw comes before the status text is cleared. The last call ends in a blank because
    // the text after the control number is empty.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"redraw", "control 1074 "}));

    // A second host, so that the full comparison sees only the calls of CancelSelection. It clears
    // the same state but asks for no redraw, which a caller has to do itself.
    RecordingHost host2;
    sel = {2, 4, 8, 1};
    status.text = "x";
    CancelSelection(sel, status, host2);
    EXPECT_FALSE(sel.Exists());
    EXPECT_EQ(status.text, "");
    EXPECT_EQ(host2.calls, (std::vector<std::string>{"control 1074 "}));
}

TEST(FollowCurrentTrackTest, OnlyWithAlwaysCurrentAndASelection) {
    auto song = MakeSong();
    RecordingHost host;
    StatusLine status;
    song->currentTrack = 2;

    Selection sel{5, 16, 31, 0};
    // The selection moves from track 5 to the current track 2 with its range unchanged, and the
    // status text is written anew.
    FollowCurrentTrack(sel, status, *song, host, true);
    EXPECT_EQ(sel.track, 2);
    EXPECT_EQ(sel.from, 16);
    EXPECT_EQ(sel.to, 31);
    EXPECT_EQ(status.text, "Track 3 selection");

    sel = {5, 16, 31, 1};
    FollowCurrentTrack(sel, status, *song, host, true);
    EXPECT_EQ(status.text, "Selection of all tracks");

    sel = {5, 16, 31, 0};
    status.text = "kept";
    FollowCurrentTrack(sel, status, *song, host, false);
    EXPECT_EQ(sel.track, 5);
    EXPECT_EQ(status.text, "kept");

    // With no selection, the current track must not be written into it, as that would create one
    // out of the old `from` and `to`.
    sel.track = NoSelection;
    FollowCurrentTrack(sel, status, *song, host, true);
    EXPECT_EQ(sel.track, NoSelection);
}

}  // namespace
}  // namespace tav::edit
