// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the track-letter and number fields and of the range-edit dialogs' OK checks.
#include "edit/dialog_fields.h"

#include <gtest/gtest.h>

#include "edit/range_dialog_defaults.h"
#include "edit/range_dialog_fields.h"
#include "edit/selection.h"
#include "event_list_helpers.h"
#include "song_fixture.h"
#include "song/random.h"
#include "support/recording_host.h"

namespace tav::edit {
namespace {

using namespace test::list_names;

TEST(DialogFields, TrackLetters) {
    // The first character that isn't a blank or tab decides, and the rest is ignored: "I2" is 15,
    // and "-1" fails on its minus sign. Digits 1 to 8 give 0 to 7, the letters QWERTYUI in either
    // case give 8 to 15, and 99 means no track.
    const std::vector<std::pair<const char*, int>> cases{
        {"1", 0},  {"8", 7},   {"Q", 8},  {" q", 8},  {"w", 9},  {"E", 10}, {"r", 11}, {"T", 12},
        {"y", 13}, {"U", 14},  {"i", 15}, {"I2", 15}, {"9", 99}, {"0", 99}, {"", 99},  {"  ", 99},
        {"A", 99}, {"-1", 99}, {"\t3", 2}};
    for (const auto& [text, track] : cases) EXPECT_EQ(ParseTrackLetter(text), track) << '"' << text << '"';
}

TEST(DialogFields, NumbersReadThroughThreeCharacters) {
    // Blanks and signs count toward the three characters: "  12" is cut to "  1" and gives 1, and
    // "-123" is cut to "-12". Text without a leading number reads as 0, so an empty field can't be
    // told from a typed 0.
    const std::vector<std::pair<const char*, int>> cases{
        {"12", 12}, {"1234", 123}, {" 12", 12}, {"  12", 1}, {"-5", -5}, {"-123", -12},
        {"+7", 7},  {"", 0},       {"x", 0},    {"7x", 7},      {"007", 7}};
    for (const auto& [text, value] : cases) EXPECT_EQ(ReadNumberField(text), value) << '"' << text << '"';
    // The second argument replaces the width of three. With enough width, a number too large for
    // an int gives the largest int instead of wrapping.
    EXPECT_EQ(ReadNumberField("123456", 6), 123456);
    EXPECT_EQ(ReadNumberField("99999999999999", 20), 2147483647);
}

// A DLGCOPY filled for "track 1, measure 1 step 0 ~ measure 2 step 0, to track 2 at 4/0, once".
CopyDialogFields GoodCopy() {
    // The order is source track, measure and step, end measure and step, destination track,
    // measure and step, then times. The braces assign by position, so a swapped pair would still
    // compile.
    return {"1", "1", "0", "2", "0", "2", "4", "0", "1"};
}

TEST(CopyDialog, ReadsTheRangeAsMeasuresAndStepsWithAnExclusiveEnd) {
    const CopyDialogResult r = CheckCopyDialog(GoodCopy(), 16);
    ASSERT_FALSE(r.error.Failed());
    EXPECT_EQ(r.request.sourceTrack, 0);
    // With 16 steps in a measure, 1 * 16 + 0 = 16 is the start. The end 2 * 16 + 0 = 32 is
    // exclusive as typed but stored inclusive, hence 31. The destination is 4 * 16 = 64.
    EXPECT_EQ(r.request.from, 16);
    EXPECT_EQ(r.request.to, 31);
    EXPECT_EQ(r.request.destTrack, 1);
    EXPECT_EQ(r.request.destStep, 64);
    EXPECT_EQ(r.request.times, 1);
}

TEST(CopyDialog, ChecksInOrderWithTheirTexts) {
    struct Case {
        const char* name;
        void (*change)(CopyDialogFields&);
        int text;
    };
    // Rows with two bad fields fix the order of the checks: times (49), source track (52),
    // destination track (56), source range fields (50), destination fields (55). The one-step row
    // gives start 16 and exclusive end 17, which is refused with 48, so a range needs at least two
    // steps.
    const std::vector<Case> cases{
        {"times 0 before a bad track", [](CopyDialogFields& f) { f.times = "0"; f.sourceTrack = "9"; }, 49},
        {"negative times", [](CopyDialogFields& f) { f.times = "-2"; }, 49},
        {"source track before dest track", [](CopyDialogFields& f) { f.sourceTrack = ""; f.destTrack = "0"; }, 52},
        {"dest track before steps", [](CopyDialogFields& f) { f.destTrack = "0"; f.sourceStep = "16"; }, 56},
        {"source step one measure long", [](CopyDialogFields& f) { f.sourceStep = "16"; }, 50},
        {"end step one measure long", [](CopyDialogFields& f) { f.endStep = "16"; }, 50},
        {"end step before dest step", [](CopyDialogFields& f) { f.endStep = "16"; f.destStep = "16"; }, 50},
        {"dest step", [](CopyDialogFields& f) { f.destStep = "16"; }, 55},
        {"one-step range", [](CopyDialogFields& f) { f.endMeasure = "1"; f.endStep = "1"; }, 48},
        {"reversed range", [](CopyDialogFields& f) { f.sourceMeasure = "3"; }, 48},
        {"negative source measure", [](CopyDialogFields& f) { f.sourceMeasure = "-1"; }, 50},
        {"negative source step", [](CopyDialogFields& f) { f.sourceStep = "-1"; }, 50},
        {"negative dest measure", [](CopyDialogFields& f) { f.destMeasure = "-1"; }, 55},
        {"negative dest step", [](CopyDialogFields& f) { f.destStep = "-3"; }, 55},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh good copy, so the changes of one row can't leak into the
        // next.
        CopyDialogFields f = GoodCopy();
        c.change(f);
        const CopyDialogResult r = CheckCopyDialog(f, 16);
        EXPECT_EQ(r.error.text, c.text) << c.name;
        EXPECT_EQ(r.error.caption, 10) << c.name;
    }
}

TEST(CopyDialog, ManyCopiesBeyondTheStepRangeAreACountError) {
    // Measures of 127 * 127 = 16129 steps put both the range length and the destination at 999 *
    // 16129 = 16112871. With 999 copies the last one would end near 16.1 billion, far beyond a
    // 32-bit step, and this is reported with the text used for a bad count.
    CopyDialogFields f{"1", "0", "0", "999", "0", "2", "999", "0", "999"};
    EXPECT_EQ(CheckCopyDialog(f, 127 * 127).error.text, 49);
}

TEST(CopyDialog, MultiCopyHasNoTrackChecks) {
    CopyDialogFields f = GoodCopy();
    // Both track fields are invalid, which the single-track check would refuse with 52. The count
    // is still checked.
    f.sourceTrack = f.destTrack = "";
    EXPECT_FALSE(CheckMultiCopyDialog(f, 16).error.Failed());
    f.times = "0";
    EXPECT_EQ(CheckMultiCopyDialog(f, 16).error.text, 49);
}

class RunDialogTest : public test::SongTest {
protected:
    test::RecordingHost host;
    song::RandomGenerator random;
};

TEST_F(RunDialogTest, CopyTrimsTheDestinationAndConfirms) {
    AddEvents(*song, 0, {NoteAt(16, 20, 30), NoteAt(20, 1, 31)});
    // With 4 steps in a measure the range is 4 * 4 = 16 up to the exclusive 4 * 4 + 2 = 18, so 16
    // to 17, the shortest range that passes. The note at step 20 is outside it.
    const CopyDialogResult r = CheckCopyDialog({"1", "4", "0", "4", "2", "2", "0", "0", "2"}, 4);
    ASSERT_FALSE(r.error.Failed());
    EXPECT_EQ(r.request.from, 16);
    EXPECT_EQ(r.request.to, 17);
    EXPECT_EQ(RunCopyDialog(*song, r.request).text, 8);
    // The source note is 20 steps long. The first copy at 0 is cut to 2 because the second copy
    // starts at step 2, while the second has nothing after it and keeps its full 20.
    EXPECT_EQ(Events(*song, 1), (V{NoteAt(0, 2, 30), NoteAt(2, 20, 30)}));
}

TEST_F(RunDialogTest, MultiCopyCopiesEachTickedTrackToItself) {
    AddEvents(*song, 0, {NoteAt(0, 1, 30)});
    AddEvents(*song, 9, {NoteAt(0, 1, 31)});
    AddEvents(*song, 10, {NoteAt(0, 1, 32)});
    std::array<bool, 16> ticked{};
    ticked[0] = ticked[9] = true;
    // The request's own tracks are both 0, yet track 9 is copied onto itself, so the ticks choose
    // the tracks. Track 10 has an event in the range but no tick, and it must stay as it was.
    const DialogMessage done = RunMultiCopyDialog(*song, {0, 0, 15, 0, 16, 1}, ticked);
    EXPECT_EQ(done.text, 8);
    EXPECT_EQ(done.caption, 36);
    EXPECT_EQ(Events(*song, 0), (V{NoteAt(0, 1, 30), NoteAt(16, 1, 30)}));
    EXPECT_EQ(Events(*song, 9), (V{NoteAt(0, 1, 31), NoteAt(16, 1, 31)}));
    EXPECT_EQ(Events(*song, 10), V{NoteAt(0, 1, 32)});
}

TEST_F(RunDialogTest, DeleteChecks) {
    // An unknown track isn't an error here, unlike in the copy dialog: the result is marked as
    // ignored and carries no message.
    EXPECT_TRUE(CheckDeleteDialog({"9", "0", "0"}, 16).ignored);
    EXPECT_FALSE(CheckDeleteDialog({"9", "0", "0"}, 16).error.Failed());
    // Equal, reversed and negative measures share one text. The empty pair reads as 0 and 0 and so
    // counts as an equal pair.
    for (const auto& [from, to] : std::vector<std::pair<const char*, const char*>>{{"2", "2"}, {"3", "1"}, {"-1", "2"}, {"", ""}}) {
        const DeleteDialogResult r = CheckDeleteDialog({"1", from, to}, 16);
        EXPECT_EQ(r.error.text, 53) << from << "~" << to;
        EXPECT_EQ(r.error.caption, 21);
    }
    // Measures 1 to 3 cover steps 16 to 47, the end measure being exclusive. The four events sit
    // on both sides of both borders, so an error of one step at either end shows.
    AddEvents(*song, 8, {NoteAt(15, 1, 30), NoteAt(16, 1, 30), NoteAt(47, 1, 30), NoteAt(48, 1, 30)});
    const DeleteDialogResult r = CheckDeleteDialog({"q", "1", "3"}, 16);
    ASSERT_FALSE(r.error.Failed());
    EXPECT_EQ(RunDeleteDialog(*song, r.range).text, 25);
    EXPECT_EQ(Events(*song, 8), (V{NoteAt(15, 1, 30), NoteAt(48, 1, 30)}));
}

TEST_F(RunDialogTest, ModifierDialogsCheckTrackThenRangeWithTheirCaptions) {
    const std::vector<std::pair<ModifierDialog, int>> captions{
        {ModifierDialog::Pan, 16}, {ModifierDialog::Transpose, 22}, {ModifierDialog::Volume, 23}};
    for (const auto& [dialog, caption] : captions) {
        // Track and range are both wrong here, and the track's text 57 wins over the range's 53.
        EXPECT_EQ(CheckModifierDialog(dialog, {"0", "5", "1", "1"}, 16).error.text, 57);
        EXPECT_EQ(CheckModifierDialog(dialog, {"0", "5", "1", "1"}, 16).error.caption, caption);
        EXPECT_EQ(CheckModifierDialog(dialog, {"1", "1", "1", "1"}, 16).error.text, 53);
        EXPECT_EQ(CheckModifierDialog(dialog, {"1", "-1", "1", "1"}, 16).error.text, 53);
        EXPECT_EQ(CheckModifierDialog(dialog, {"1", "1", "1", "1"}, 16).error.caption, caption);
    }
    const ModifierDialogResult r = CheckModifierDialog(ModifierDialog::Volume, {"2", "1", "2", "300", true}, 16);
    ASSERT_FALSE(r.error.Failed());
    EXPECT_EQ(r.edit.track, 1);
    EXPECT_EQ(r.edit.from, 16);
    EXPECT_EQ(r.edit.to, 31);
    // The amount is kept as a byte: 300 - 256 = 44. The last field, true, selects ModeDown.
    EXPECT_EQ(r.edit.amount, 44);
    EXPECT_EQ(r.edit.mode, ModeDown);
}

TEST_F(RunDialogTest, PanDialogMirrorsWith254AndDoesNothingWith256) {
    AddEvents(*song, 0, {{0, 1, 30, 200, 2}, {20, 1, 30, 200, 2}});
    // Only measure 0, steps 0 to 15, is mirrored, so the event at step 20 keeps its pan of 2. The
    // other event goes from 2 to 10, its mirror on the scale from 0 to 12.
    const ModifierDialogResult mirror = CheckModifierDialog(ModifierDialog::Pan, {"1", "0", "1", "254", true}, 16);
    EXPECT_EQ(RunModifierDialog(*song, ModifierDialog::Pan, mirror.edit, random).text, 5);
    // 256 wraps to 0 in a byte, so both events keep their pan although the range covers them, and
    // the dialog still gives its usual confirmation.
    const ModifierDialogResult none = CheckModifierDialog(ModifierDialog::Pan, {"1", "0", "2", "256"}, 16);
    EXPECT_EQ(RunModifierDialog(*song, ModifierDialog::Pan, none.edit, random).text, 5);
    EXPECT_EQ(Events(*song, 0), (V{{0, 1, 30, 200, 10}, {20, 1, 30, 200, 2}}));

    // Runs on the song the pan edits left behind. Transposing covers both measures, so both keys
    // go from 30 to 42; the volume edit below covers only measure 1, so just the event at step 20
    // drops from 200 to 150.
    const ModifierDialogResult up = CheckModifierDialog(ModifierDialog::Transpose, {"1", "0", "2", "12"}, 16);
    EXPECT_EQ(RunModifierDialog(*song, ModifierDialog::Transpose, up.edit, random).text, 4);
    const ModifierDialogResult down = CheckModifierDialog(ModifierDialog::Volume, {"1", "1", "2", "50", true}, 16);
    EXPECT_EQ(RunModifierDialog(*song, ModifierDialog::Volume, down.edit, random).text, 6);
    EXPECT_EQ(Events(*song, 0), (V{{0, 1, 42, 200, 10}, {20, 1, 42, 150, 2}}));
}

TEST_F(RunDialogTest, SwapChecksAndReloadsBothSounds) {
    // With both fields bad the left one is reported first (15); the right one gets its own text
    // (18) once the left is good.
    EXPECT_EQ(CheckSwapDialog("9", "x").error.text, 15);
    EXPECT_EQ(CheckSwapDialog("9", "x").error.caption, 20);
    EXPECT_EQ(CheckSwapDialog("1", "x").error.text, 18);
    const SwapDialogResult r = CheckSwapDialog("3", "e");
    ASSERT_FALSE(r.error.Failed());
    EXPECT_EQ(r.left, 2);
    EXPECT_EQ(r.right, 10);

    song->track(2).waveNumber = 22;
    song->track(10).waveNumber = 5;
    const SwapDialogDone done = RunSwapDialog(*song, host, r.left, r.right);
    EXPECT_EQ(done.confirmation.text, 40);
    EXPECT_FALSE(done.drumReset);
    // The sounds are reloaded after the swap, so each call shows the number that came from the
    // other track: track 2 now has 5, and the drum track has 22, which loads Ride01.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"wave 2 5 0", "drum Ride01 2"}));

    host.calls.clear();
    // 99 is no drum sound, so when it moves to track 10 the number falls back to 0, Bass01 is
    // loaded and drumReset reports it. Track 2 takes back the 22 without any change.
    song->track(2).waveNumber = 99;
    const SwapDialogDone reset = RunSwapDialog(*song, host, 10, 2);
    EXPECT_TRUE(reset.drumReset);
    EXPECT_EQ(song->track(10).waveNumber, 0);
    // The first argument is now the drum track, and its call comes first, so the calls follow the
    // argument order and not the track order.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"drum Bass01 2", "wave 2 22 0"}));
}

TEST_F(RunDialogTest, SwappingATrackWithItselfReloadsItsSound) {
    AddEvents(*song, 4, {NoteAt(0, 1, 30)});
    song->track(4).waveNumber = 44;
    RunSwapDialog(*song, host, 4, 4);
    EXPECT_EQ(Events(*song, 4), V{NoteAt(0, 1, 30)});
    // Both sides are the same track, so its sound is loaded twice while the events and the number
    // stay.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"wave 4 44 0", "wave 4 44 0"}));
}

TEST(DialogDefaults, ComeFromTheSelectionOrTheCurrentTrack) {
    song::SongBlock grid;  // 4 x 4
    const Selection none;
    // Without a selection, both tracks come from the current track, 9 or "W", and the source
    // measure from the text passed in. The end measure is left blank.
    const CopyDialogTexts plain = CopyDialogDefaults(none, grid, 9, "12");
    EXPECT_EQ(plain.sourceTrack, "W");
    EXPECT_EQ(plain.sourceMeasure, "12");
    EXPECT_EQ(plain.endMeasure, "");
    EXPECT_EQ(plain.endStep, "0");
    EXPECT_EQ(plain.destTrack, "W");
    EXPECT_EQ(plain.times, "1");

    // With 16 steps in a measure, step 20 is measure 1 step 4. The inclusive end 35 is shown as
    // the exclusive 36, which is measure 2 step 4. The destination is still the current track.
    const Selection sel{2, 20, 35, 0};
    const CopyDialogTexts copy = CopyDialogDefaults(sel, grid, 9, "12");
    EXPECT_EQ(copy.sourceTrack, "3");
    EXPECT_EQ(copy.sourceMeasure, "1");
    EXPECT_EQ(copy.sourceStep, "4");
    EXPECT_EQ(copy.endMeasure, "2");
    EXPECT_EQ(copy.endStep, "4");
    EXPECT_EQ(copy.destTrack, "W");
    EXPECT_EQ(copy.destMeasure, "");
    EXPECT_EQ(copy.destStep, "0");

    // The defaults of a selection read back as that selection's range.
    const CopyDialogResult back = CheckCopyDialog({copy.sourceTrack, copy.sourceMeasure, copy.sourceStep,
                                                   copy.endMeasure, copy.endStep, copy.destTrack, "0",
                                                   copy.destStep, copy.times},
                                                  16);
    ASSERT_FALSE(back.error.Failed());
    EXPECT_EQ(back.request.from, 20);
    EXPECT_EQ(back.request.to, 35);

    // The track shown is the current one, "1", although the selection is on track 2; only the
    // measures come from the selection. The inclusive end 31 becomes the exclusive measure 32 / 16
    // = 2.
    const MeasureRangeTexts range = MeasureRangeDefaults(Selection{2, 16, 31, 0}, grid, 0);
    EXPECT_EQ(range.track, "1");
    EXPECT_EQ(range.fromMeasure, "1");
    EXPECT_EQ(range.toMeasure, "2");
    EXPECT_EQ(range.value, "1");
    EXPECT_EQ(MeasureRangeDefaults(none, grid, 0).fromMeasure, "");

    // The left track prefers the selection's track, index 2 or "3", and falls back to the current
    // one.
    EXPECT_EQ(SwapDialogDefaults(sel, 9).leftTrack, "3");
    EXPECT_EQ(SwapDialogDefaults(none, 9).leftTrack, "W");
    EXPECT_EQ(SwapDialogDefaults(none, 9).rightTrack, "W");
}

}  // namespace
}  // namespace tav::edit
