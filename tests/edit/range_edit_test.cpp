// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the transpose, pan and volume modifiers and of ApplyRangeEdit's ranges and tracks.
#include "edit/range_edit.h"

#include <gtest/gtest.h>

#include "edit/selection.h"
#include "edit/volume_shape.h"
#include "event_list_helpers.h"
#include "song_fixture.h"
#include "song/random.h"
#include "support/recording_host.h"

namespace tav::edit {
namespace {

using namespace test::list_names;

// Takes plain ints so that the tests can pass short literals, and narrows track, amount and mode
// to the 8-bit fields in this one place. The amount has to be the byte that is meant, such as 254,
// because the direction comes from the mode and not from a sign. Both `from` and `to` belong to
// the range.
RangeEdit Edit(int track, int from, int to, int amount, int mode) {
    RangeEdit e;
    e.track = static_cast<std::uint8_t>(track);
    e.from = from;
    e.to = to;
    e.amount = static_cast<std::uint8_t>(amount);
    e.mode = static_cast<std::uint8_t>(mode);
    return e;
}

enum class Modifier { Key, Pan, Volume };

// One row of the table below. `before` and `after` belong to the single field that `modifier`
// picks.
struct ModifierCase {
    Modifier modifier;
    int amount;
    int mode;
    int before;
    int after;
};

class ModifierValues : public ::testing::TestWithParam<ModifierCase> {};

// Each case puts the value into a note at step 4 and reads it back after the modifier.
TEST_P(ModifierValues, ChangeAndLimitTheValue) {
    const ModifierCase& c = GetParam();
    auto song = test::MakeSong();
    Ev e = NoteAt(4, 1, 40);
    // Just the field under test is replaced. The others keep NoteAt's values, which include volume
    // 200 and pan 6.
    if (c.modifier == Modifier::Key) e.key = c.before;
    if (c.modifier == Modifier::Pan) e.pan = c.before;
    if (c.modifier == Modifier::Volume) e.volume = c.before;
    AddEvents(*song, 2, {e});
    song::RandomGenerator random;
    // The range 0..10 contains step 4, so the outcome depends on the amount and the mode alone.
    const RangeEdit edit = Edit(2, 0, 10, c.amount, c.mode);
    const int result = c.modifier == Modifier::Key   ? ModifyKey(*song, edit)
                       : c.modifier == Modifier::Pan ? ModifyPan(*song, edit)
                                                     : ModifyVolume(*song, edit, random);
    // The result tells that an event started in the range, not that a value changed: the rows with
    // NV, with a value already at its limit or with a mode that does nothing expect 1 as well.
    EXPECT_EQ(result, 1);
    const Ev out = Events(*song, 2).at(0);
    const int value = c.modifier == Modifier::Key ? out.key : c.modifier == Modifier::Pan ? out.pan : out.volume;
    EXPECT_EQ(value, c.after);
}

// Keys stop at 0 and 95, pan at 0 and 12, volume at 0 and 254: 90 + 12 gives 95, and 252 + 5 gives
// 254. Pan amount 254 mirrors around the middle: 12 - 2 = 10, while 6 stays 6. ModeScale
// multiplies by amount / 128 and drops the fraction: 200 * 144 / 128 = 225, 200 * 112 / 128 = 175,
// and 1 * 112 / 128 becomes 0. NV stays NV for key, pan and volume, and volume mode 2 leaves 100
// as it is.
INSTANTIATE_TEST_SUITE_P(
    Values, ModifierValues,
    ::testing::Values(ModifierCase{Modifier::Key, 12, ModeUp, 90, 95}, ModifierCase{Modifier::Key, 12, ModeDown, 5, 0},
                      ModifierCase{Modifier::Key, 1, ModeUp, 40, 41}, ModifierCase{Modifier::Key, 12, ModeUp, NV, NV},
                      ModifierCase{Modifier::Pan, 254, ModeUp, 0, 12}, ModifierCase{Modifier::Pan, 254, ModeDown, 6, 6},
                      ModifierCase{Modifier::Pan, 254, ModeUp, 2, 10}, ModifierCase{Modifier::Pan, 254, ModeUp, NV, NV},
                      ModifierCase{Modifier::Pan, 1, ModeUp, 12, 12}, ModifierCase{Modifier::Pan, 1, ModeDown, 0, 0},
                      ModifierCase{Modifier::Pan, 3, ModeUp, 6, 9},
                      ModifierCase{Modifier::Volume, 5, ModeUp, 252, 254}, ModifierCase{Modifier::Volume, 5, ModeDown, 3, 0},
                      ModifierCase{Modifier::Volume, 144, ModeScale, 200, 225},
                      ModifierCase{Modifier::Volume, 144, ModeScale, 254, 254},
                      ModifierCase{Modifier::Volume, 112, ModeScale, 200, 175},
                      ModifierCase{Modifier::Volume, 112, ModeScale, 1, 0},
                      ModifierCase{Modifier::Volume, 5, ModeUp, NV, NV},
                      ModifierCase{Modifier::Volume, 5, 2, 100, 100}));

// Runs whole commands through ApplyRangeEdit. A test sets the current track and, where needed,
// `selection` before it calls Apply; an untouched `selection` means that there is none, and the
// range then falls back to the default. The recording host shows whether a redraw was asked for.
class RangeEditTest : public test::SongTest {
protected:
    song::RandomGenerator random;
    Selection selection;
    test::RecordingHost host;
    void Apply(int amount, int target, int type, bool alwaysCurrent = false, bool playing = false) {
        ApplyRangeEdit(*song, RangeEditContext{selection, random, alwaysCurrent, playing}, host, amount, target, type);
    }
    // `index` counts events in list order and is not a step. The checked `at` turns a missing
    // event into a test failure by exception.
    int KeyAt(int track, int index) { return Events(*song, track).at(index).key; }
};

TEST_F(RangeEditTest, ModifiersChangeOnlyEventsStartingInTheRange) {
    // A note starting before the range but reaching into it stays; a volume event keeps its key.
    AddEvents(*song, 0, {NoteAt(0, 20, 10), {16, 1, NV, 100, 3}, NoteAt(20, 1, 11), NoteAt(32, 1, 12)});
    // The three modifiers run one after another on the same list, so the final comparison shows
    // their changes together. Each returns 1 although two events, at 16 and 20, start in the
    // range: the result is not a count.
    EXPECT_EQ(ModifyKey(*song, Edit(0, 16, 31, 2, ModeUp)), 1);
    EXPECT_EQ(ModifyPan(*song, Edit(0, 16, 31, 2, ModeUp)), 1);
    EXPECT_EQ(ModifyVolume(*song, Edit(0, 16, 31, 2, ModeUp), random), 1);
    // The event at 16 goes from volume 100 to 102 and from pan 3 to 5. The note at 20 goes from
    // key 11 to 13, volume 200 to 202 and pan 6 to 8. Step 32 is the first one past the range.
    EXPECT_EQ(Events(*song, 0), (V{NoteAt(0, 20, 10), {16, 1, NV, 102, 5}, {20, 1, 13, 202, 8}, NoteAt(32, 1, 12)}));
}

TEST_F(RangeEditTest, ModifiersReportEmptyTracksAndRanges) {
    EXPECT_EQ(ModifyKey(*song, Edit(0, 0, 100, 1, ModeUp)), 0);
    AddEvents(*song, 0, {NoteAt(50, 1, 10)});
    // The ranges end one step before the note at 50 and begin one step after it, so an error of
    // one at either edge would return 1.
    EXPECT_EQ(ModifyPan(*song, Edit(0, 0, 49, 1, ModeUp)), 0);
    EXPECT_EQ(ModifyVolume(*song, Edit(0, 51, 100, 1, ModeUp), random), 0);
    // The curve modes have to report an empty range in the same way as the plain ones.
    EXPECT_EQ(ModifyVolume(*song, Edit(0, 51, 100, 1, CurveFadeOutLinear), random), 0);
    EXPECT_EQ(ModifyKey(*song, Edit(16, 0, 100, 1, ModeUp)), 0);  // no such track
}

TEST_F(RangeEditTest, CurveModeRunsOverTheSongsEvents) {
    song->defaultVolume[1] = 77;
    AddEvents(*song, 1, {NoteAt(0, 1, 10), {1, 1, NV, NV, 4}, NoteAt(2, 1, 10)});
    // The two notes take the track's default volume 77. The event at step 1 carries no volume and
    // must not gain one, even though it lies in the range.
    EXPECT_EQ(ModifyVolume(*song, Edit(1, 0, 10, 1, CurveDefaultValue), random), 1);
    EXPECT_EQ(Events(*song, 1), (V{{0, 1, 10, 77, 6}, {1, 1, NV, NV, 4}, {2, 1, 10, 77, 6}}));
}

TEST_F(RangeEditTest, WithoutSelectionTheDefaultRangeEndsAtMeasureTimesRepeatEnd) {
    song->repeatEnd = 2;  // default range 0 .. 16 * 2 - 1 = 31
    // Step 31 is the last one inside the default range and step 32 the first one outside. The note
    // on track 1 shows that TargetCurrent stays on the current track, here 0.
    AddEvents(*song, 0, {NoteAt(0, 1, 10), NoteAt(31, 1, 10), NoteAt(32, 1, 10)});
    AddEvents(*song, 1, {NoteAt(0, 1, 10)});
    Apply(1, TargetCurrent, TypeKey);
    EXPECT_EQ(KeyAt(0, 0), 11);
    EXPECT_EQ(KeyAt(0, 1), 11);
    EXPECT_EQ(KeyAt(0, 2), 10);
    EXPECT_EQ(KeyAt(1, 0), 10);
    EXPECT_TRUE(host.Called("redraw"));
}

TEST_F(RangeEditTest, TargetsChooseTheTracks) {
    struct Case {
        int target;
        std::vector<int> changed;
    };
    // A target from 0 up names a track directly. The unknown target -7 acts like TargetMelody;
    // since the current track is 9, this can't be mistaken for the group of the current track.
    const std::vector<Case> cases{{5, {5}}, {TargetMelody, {0, 1, 2, 3, 4, 5, 6, 7}},
                                  {TargetDrums, {8, 9, 10, 11, 12, 13, 14, 15}},
                                  {TargetAll, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
                                  {TargetCurrent, {9}}, {-7, {0, 1, 2, 3, 4, 5, 6, 7}}};
    for (const Case& c : cases) {
        // A new song for each case, because a note raised by an earlier case would already be at
        // 11.
        song = test::MakeSong();
        song->currentTrack = 9;
        for (int t = 0; t < song::TrackCount; ++t) AddEvents(*song, t, {NoteAt(0, 1, 10)});
        Apply(1, c.target, TypeKey);
        for (int t = 0; t < song::TrackCount; ++t) {
            const bool expected = std::find(c.changed.begin(), c.changed.end(), t) != c.changed.end();
            EXPECT_EQ(KeyAt(t, 0), expected ? 11 : 10) << "target " << c.target << " track " << t;
        }
    }
}

TEST_F(RangeEditTest, AOneTrackSelectionOfAnotherTrackLeavesTheDefaultRange) {
    song->currentTrack = 5;
    // The fields are track, from, to and the all-tracks flag. The selection belongs to track 3
    // while track 5 is current, so its range 16..31 is not used: the note at step 0 changes too,
    // and track 3 is left alone.
    selection = {3, 16, 31, 0};
    AddEvents(*song, 5, {NoteAt(0, 1, 10), NoteAt(20, 1, 10)});
    AddEvents(*song, 3, {NoteAt(20, 1, 10)});
    Apply(1, TargetCurrent, TypeKey);
    EXPECT_EQ(KeyAt(5, 0), 11);
    EXPECT_EQ(KeyAt(5, 1), 11);
    EXPECT_EQ(KeyAt(3, 0), 10);
}

TEST_F(RangeEditTest, TheSelectionOfTheCurrentTrackGivesTheRange) {
    song->currentTrack = 3;
    selection = {3, 16, 31, 0};
    AddEvents(*song, 3, {NoteAt(0, 1, 10), NoteAt(20, 1, 10)});
    // A negative amount moves down: 10 becomes 9 at step 20, while step 0 lies outside 16..31.
    Apply(-1, TargetCurrent, TypeKey);
    EXPECT_EQ(KeyAt(3, 0), 10);
    EXPECT_EQ(KeyAt(3, 1), 9);
}

TEST_F(RangeEditTest, AnAllTracksSelectionGivesTheRangeAndWithAlwaysCurrentTheGroup) {
    song->currentTrack = 9;
    selection = {2, 16, 31, 1};
    for (int t = 0; t < song::TrackCount; ++t) AddEvents(*song, t, {NoteAt(0, 1, 10), NoteAt(20, 1, 10)});
    Apply(1, TargetMelody, TypeKey);  // the command's target decides the tracks
    for (int t = 0; t < song::TrackCount; ++t) {
        EXPECT_EQ(KeyAt(t, 0), 10);
        EXPECT_EQ(KeyAt(t, 1), t < 8 ? 11 : 10) << t;
    }
    // Now tracks 8..15 are edited, as the current track is 9. They rise from 10 to 11 and so catch
    // up with the melody tracks. If the target still decided, the melody tracks would be at 12 and
    // the others at 10.
    Apply(1, TargetMelody, TypeKey, true);  // the current group, whatever the target
    for (int t = 0; t < song::TrackCount; ++t) EXPECT_EQ(KeyAt(t, 1), 11) << t;
}

TEST_F(RangeEditTest, NothingHappensWhilePlayingOrForAmountZero) {
    AddEvents(*song, 0, {NoteAt(0, 1, 10)});
    Apply(1, TargetCurrent, TypeKey, false, true);
    Apply(0, TargetCurrent, TypeKey);
    // Checked before the next call, since that one does reach the host. Both calls above return
    // without even a redraw.
    EXPECT_TRUE(host.calls.empty());
    Apply(1, TargetCurrent, 3);  // not a type: only the redraw
    EXPECT_EQ(KeyAt(0, 0), 10);
}

// The steps build on each other's result, so their order matters: the fade sets the volumes, the
// volume events are added between the notes, and the later command takes them out again.
TEST_F(RangeEditTest, TypesReachTheirOperations) {
    AddEvents(*song, 0, {{0, 4, 10, 200, 6}, NoteAt(8, 1, 11)});
    Apply(1, TargetCurrent, TypeVolumeModeFirst + 3);  // linear fade over both notes
    EXPECT_EQ(Events(*song, 0).at(1).volume, 100);
    Apply(1, TargetCurrent, TypeAddVolumeEvents + 14);  // volume events, no curve
    // Two notes and three added events, which matches the three steps that the first note of
    // length 4 covers after its start.
    EXPECT_EQ(Events(*song, 0).size(), 5u);
    Apply(1, TargetCurrent, TypeAddVolumeEvents + 20);
    EXPECT_EQ(Events(*song, 0).size(), 2u);
    Apply(-300, TargetCurrent, TypePan);  // |amount| taken as 8 bits: 44 down
    // Pan 6 minus 44 stops at 0.
    EXPECT_EQ(Events(*song, 0).at(0).pan, 0);
}

TEST(RangeEditCommandTable, HoldsEveryMenuItemWithBothIds) {
    struct Case {
        int command, amount, target, type;
    };
    // Each row is command, amount, target and type, in plain numbers, so the expectations don't
    // move along when an enumerator changes. For 40191, 40203 and 40230 the type is the command
    // minus 40126, for example 40203 - 40126 = 77; 40240, 40241 and 40273 don't follow that rule.
    const std::vector<Case> cases{
        {40049, 1, -4, 2},    {40096, 1, -4, 2},     {40050, -1, -4, 2},   {40095, -1, -4, 2},
        {40250, 254, -4, 2},  {40267, 254, -4, 2},   {40051, 5, -4, 1},    {40066, 5, -4, 1},
        {40057, -5, -4, 1},   {40067, -5, -4, 1},    {40182, 144, -4, 10}, {40183, 144, -4, 10},
        {40181, 112, -4, 10}, {40184, 112, -4, 10},  {40053, 1, -4, 0},    {40097, 1, -4, 0},
        {40054, -1, -4, 0},   {40098, -1, -4, 0},    {40055, 12, -4, 0},   {40186, 12, -4, 0},
        {40056, -12, -4, 0},  {40185, -12, -4, 0},   {40059, 1, -1, 2},    {40058, -1, -1, 2},
        {40060, 5, -1, 1},    {40068, 5, -1, 1},     {40061, -5, -1, 1},   {40069, -5, -1, 1},
        {40062, 1, -1, 0},    {40141, 1, -1, 0},     {40063, -1, -1, 0},   {40142, -1, -1, 0},
        {40064, 5, -2, 1},    {40070, 5, -2, 1},     {40065, -5, -2, 1},   {40071, -5, -2, 1},
        {40191, 1, -4, 65},   {40203, 1, -4, 77},    {40230, 1, -4, 104},  {40240, 1, -4, 104},
        {40241, 1, -4, 85},   {40273, 1, -4, 97}};
    for (const Case& c : cases) {
        const auto found = FindRangeEditCommand(c.command);
        // ASSERT ends the test here, because `found` is dereferenced below.
        ASSERT_TRUE(found.has_value()) << c.command;
        EXPECT_EQ(found->amount, c.amount) << c.command;
        EXPECT_EQ(found->target, c.target) << c.command;
        EXPECT_EQ(found->type, c.type) << c.command;
    }
    // 40091 is a resolution command and must not be taken for a range edit.
    EXPECT_FALSE(FindRangeEditCommand(40091).has_value());
}

}  // namespace
}  // namespace tav::edit
