// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the volume curves, volume events inside notes and the Note Volume command numbers.
#include "edit/volume_shape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "edit/range_edit.h"
#include "event_list_helpers.h"
#include "song_fixture.h"
#include "song/random.h"

namespace tav::edit {
namespace {

using namespace test::list_names;

// Runs a curve over volumes at steps 0, 1, 2, ...
std::vector<int> Curve(std::uint8_t mode, std::vector<int> in, std::uint8_t defaultVolume = 200) {
    // The volumes are narrowed to bytes, the form the curve works on in place. They are widened to
    // int again on return so that a failed comparison prints numbers and not characters.
    std::vector<std::uint8_t> v(in.begin(), in.end());
    std::vector<std::int32_t> steps(in.size());
    std::iota(steps.begin(), steps.end(), 0);
    song::RandomGenerator random;
    ApplyVolumeCurve(v, steps, mode, defaultVolume, random);
    return {v.begin(), v.end()};
}

// One row of the table: the volumes going in and those expected back, with events on consecutive
// steps and a default volume of 200.
struct CurveCase {
    const char* name;
    std::uint8_t mode;
    std::vector<int> in;
    std::vector<int> out;
};

class CurveTable : public ::testing::TestWithParam<CurveCase> {};

TEST_P(CurveTable, GivesTheWorkedValues) {
    const CurveCase& c = GetParam();
    EXPECT_EQ(Curve(c.mode, c.in), c.out) << c.name;
}

// These globals have to stay above the table that copies them, since globals in one source file
// are initialised in order of definition.
const std::vector<int> Four(4, 200);
const std::vector<int> Five(5, 200);

// Results are cut to whole numbers, not rounded: start to end goes from 200 to 100 in three parts,
// and 166.7 becomes 166. The linear fade-out divides by the number of events, 200 x (1 - i / 4),
// so its last event is still at 50. In the pan row the event at index 1 keeps its place in the
// count, which is why the next one gets 200 x (1 - 2 / 4) = 100.
INSTANTIATE_TEST_SUITE_P(
    Curves, CurveTable,
    ::testing::Values(
        CurveCase{"very slow 4", CurveFadeOutVerySlow, Four, {200, 199, 186, 116}},
        CurveCase{"very slow 5", CurveFadeOutVerySlow, Five, {200, 199, 193, 165, 51}},
        CurveCase{"slow 4", CurveFadeOutSlow, Four, {200, 190, 155, 73}},
        CurveCase{"slow 5", CurveFadeOutSlow, Five, {200, 192, 166, 112, 0}},
        CurveCase{"linear", CurveFadeOutLinear, Four, {200, 150, 100, 50}},
        CurveCase{"fast", CurveFadeOutFast, Four, {200, 87, 33, 7}},
        CurveCase{"very fast", CurveFadeOutVeryFast, Four, {200, 43, 7, 0}},
        CurveCase{"s-curve", CurveFadeOutSCurve, Four, {200, 183, 100, 16}},
        CurveCase{"tremolo decay", CurveTremoloDecay, Four, {205, 181, 150, 34}},
        CurveCase{"tremolo of one event", CurveTremoloDecay, {200}, {200}},
        CurveCase{"start to end", CurveFadeStartToEnd, {200, 10, 10, 100}, {200, 166, 133, 100}},
        CurveCase{"start to end of one", CurveFadeStartToEnd, {90}, {90}},
        CurveCase{"fade in linear", CurveFadeInLinear, {10, 200, 30, 40, 50}, {0, 50, 100, 150, 200}},
        CurveCase{"fade in linear of one", CurveFadeInLinear, {77}, {77}},
        CurveCase{"fade in slow", CurveFadeInSlow, {200, 200, 200}, {0, 50, 200}},
        CurveCase{"fade in slow of one", CurveFadeInSlow, {77}, {77}},
        // With one event every fade-out keeps the note at its own volume.
        CurveCase{"very slow of one", CurveFadeOutVerySlow, {123}, {123}},
        CurveCase{"slow of one", CurveFadeOutSlow, {123}, {123}},
        CurveCase{"fast of one", CurveFadeOutFast, {123}, {123}},
        CurveCase{"s-curve of one", CurveFadeOutSCurve, {123}, {123}},
        // Events without a volume keep NoValue but count in i and c.
        CurveCase{"linear around a pan event", CurveFadeOutLinear, {200, NV, 200, 200}, {200, NV, 100, 50}},
        CurveCase{"no curve", 78, {1, 2, 3}, {1, 2, 3}},
        CurveCase{"not a curve", 64, {1, 2, 3}, {1, 2, 3}}),
    [](const auto& p) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "slow 4"
        // becomes "slow_4". Names must also stay distinct after the replacement.
        std::string n = p.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(CurveDetails, DefaultValueGivesTheTracksDefaultToEventsWithAVolume) {
    // The old volumes, 10 and 254, have no influence; the event without a volume does not gain
    // one.
    EXPECT_EQ(Curve(CurveDefaultValue, {10, NV, 254}, 120), (std::vector<int>{120, NV, 120}));
}

TEST(CurveDetails, TremoloAlternatesAroundTheFade) {
    const std::vector<int> out = Curve(CurveTremoloDecay, {100, 100, 100, 100, 100, 100});
    // The fade is stretched over slightly less than the six events, here 5.2.
    const double n = 6 - 0.800000011920929;
    // Falls from 100 at i = 0 to 0 at i = n, because the divisor is e - 1.
    auto fade = [&](int i) { return 100 * (1 - (std::exp((i / n) * (i / n)) - 1) / 1.718281828459045); };
    // Even events are multiplied and odd ones divided by a factor that grows by 0.0075 per event:
    // 1.0275, 1.035, 1.0425. The first gives 102.75, cut to 102.
    EXPECT_EQ(out[0], static_cast<int>(100 * 1.0275));
    EXPECT_EQ(out[1], static_cast<int>(fade(1) / 1.035));
    EXPECT_EQ(out[2], static_cast<int>(fade(2) * 1.0425));
}

TEST(CurveDetails, SmallAtEndLowersOnlyTheLastSteps) {
    // Events at steps 0, 5, 6, 7 (a note of length 8 and its last three volume events).
    std::vector<std::uint8_t> v{200, 200, 200, 200};
    // The gap after step 0 matters: the curve gets real step positions, and these differ from the
    // indices in the list.
    const std::vector<std::int32_t> steps{0, 5, 6, 7};
    song::RandomGenerator random;
    ApplyVolumeCurve(v, steps, CurveFadeOutSmallAtEnd, 200, random);
    // The last three steps get 0.92, 0.87 and 0.55 of the base 200.
    EXPECT_EQ(std::vector<int>(v.begin(), v.end()), (std::vector<int>{200, 184, 174, 110}));

    // Short spans use their own factors; the first event's byte is the base.
    EXPECT_EQ(Curve(CurveFadeOutSmallAtEnd, {100, 50}), (std::vector<int>{100, 92}));
    // The factors depend on the span: a middle event at 95 and a last one at 87 for three steps,
    // but 95, 90 and 75 for four.
    EXPECT_EQ(Curve(CurveFadeOutSmallAtEnd, {100, 50, 50}), (std::vector<int>{100, 95, 87}));
    EXPECT_EQ(Curve(CurveFadeOutSmallAtEnd, {100, 1, 1, 1}), (std::vector<int>{100, 95, 90, 75}));
    // A first event without volume gives the base 255, limited to 254.
    EXPECT_EQ(Curve(CurveFadeOutSmallAtEnd, {NV, 10, 10, 10, 10, 10}),
              (std::vector<int>{NV, 254, 254, 234, 221, 140}));
}

TEST(CurveDetails, RandomAddsNoiseFromTheProgramsGenerator) {
    // The 254s start above the curve's ceiling of 250, and the third event has no volume to add
    // noise to.
    std::vector<std::uint8_t> v{100, 100, NV, 254, 254, 254, 254, 254};
    std::vector<std::int32_t> steps{0, 1, 2, 3, 4, 5, 6, 7};
    song::RandomGenerator random;
    ApplyVolumeCurve(v, steps, CurveRandom, 200, random);

    // A second default-constructed generator yields the same sequence, so the expected noise can
    // be computed by repeating the draws in the same order.
    song::RandomGenerator replay;
    // The Box-Muller method: two uniform values become one normally distributed value with a
    // standard deviation of 12.
    auto draw = [&](bool odd) {
        double u1 = 0;
        // Zero is drawn again because its logarithm is not finite. A repeated draw uses up a
        // generator value, so the replay has to do the same.
        do u1 = replay.Next() / 32767.0;
        while (u1 == 0);
        const double rho = std::sqrt(-2 * std::log(u1));
        const double theta = replay.Next() / 32767.0 * 6.283185307179586;
        return (odd ? std::cos(theta) : std::sin(theta)) * rho * 12;
    };
    // The order of these two calls is essential, since each one advances the generator; the first
    // event uses the sine and the second the cosine.
    const double first = draw(false) + 100;
    const double second = draw(true) + 100;
    EXPECT_EQ(v[0], static_cast<int>(std::clamp(first, 0.0, 250.0)));
    EXPECT_EQ(v[1], static_cast<int>(std::clamp(second, 0.0, 250.0)));
    EXPECT_EQ(v[2], NV);
    // For the remaining events only the ceiling is checked, not the exact noise.
    for (int i = 3; i < 8; ++i) EXPECT_LE(v[i], 250);
}

// Inherits the song and the list check after each test, so every edit here must also leave the
// track lists consistent.
class AddVolumeEventsTest : public test::SongTest {
protected:
    song::RandomGenerator random;
    // Both ends of the range are inclusive. The result is 1 when the edit went through and 0 when
    // it found nothing to do or ran out of records.
    int Run(int track, int from, int to, int kind) {
        RangeEdit e;
        e.track = static_cast<std::uint8_t>(track);
        e.from = from;
        e.to = to;
        e.amount = 1;
        return AddVolumeEvents(*song, e, kind, random);
    }
};

TEST_F(AddVolumeEventsTest, SmallAtEndFillsTheLastThreeStepsOfANote) {
    AddEvents(*song, 0, {NoteAt(0, 8, 30)});
    // A note of length 8 at step 0 covers steps 0 to 7, so events are added at 5, 6 and 7, with
    // the same values as the curve test above.
    EXPECT_EQ(Run(0, 0, 100, VolumeKindSmallAtEnd), 1);
    EXPECT_EQ(Events(*song, 0), (V{NoteAt(0, 8, 30), {5, 1, NV, 184, NV}, {6, 1, NV, 174, NV}, {7, 1, NV, 110, NV}}));
}

TEST_F(AddVolumeEventsTest, FillsEveryFreeStepAndFadesEachNoteAlone) {
    // A pan event inside the first note keeps its step; a note of length 1 gets nothing added.
    AddEvents(*song, 0, {{0, 4, 30, 200, 6}, {2, 1, NV, NV, 3}, {10, 1, 31, 80, 6}, {20, 2, 32, 100, 6}});
    EXPECT_EQ(Run(0, 0, 100, 3), 1);  // linear
    EXPECT_EQ(Events(*song, 0), (V{{0, 4, 30, 200, 6},
                                   {1, 1, NV, 150, NV},
                                   {2, 1, NV, NV, 3},
                                   {3, 1, NV, 50, NV},
                                   {10, 1, 31, 80, 6},
                                   {20, 2, 32, 100, 6},
                                   {21, 1, NV, 50, NV}}));
}

TEST_F(AddVolumeEventsTest, StaysInsideTheRange) {
    AddEvents(*song, 0, {NoteAt(0, 8, 30)});
    // The note reaches to step 7, but the fill stops at 3, the last step of the range.
    EXPECT_EQ(Run(0, 0, 3, 14), 1);  // no curve: only the fill
    EXPECT_EQ(Events(*song, 0),
              (V{NoteAt(0, 8, 30), {1, 1, NV, 200, NV}, {2, 1, NV, 200, NV}, {3, 1, NV, 200, NV}}));
}

TEST_F(AddVolumeEventsTest, ClearRemovesEventsStrictlyInsideNotes) {
    // Steps 1, 3 and 5 lie inside the first note and go, including the one that holds only a pan.
    // Step 7 comes after the one-step note at 6 has ended, so it stays.
    AddEvents(*song, 0, {NoteAt(0, 6, 30), {1, 1, NV, 100, NV}, {3, 1, NV, NV, 2}, {5, 1, NV, 90, NV},
                         NoteAt(6, 1, 31), {7, 1, NV, 10, NV}});
    EXPECT_EQ(Run(0, 0, 100, VolumeKindClear), 1);
    EXPECT_EQ(Events(*song, 0), (V{NoteAt(0, 6, 30), NoteAt(6, 1, 31), {7, 1, NV, 10, NV}}));
    // The three removed events have returned to the pool, leaving the records of the three listed
    // ones.
    EXPECT_EQ(song::CountPoolUsage(*song, 0).used, 3);
}

TEST_F(AddVolumeEventsTest, EmptyOrMissedRangesReportZero) {
    EXPECT_EQ(Run(0, 0, 100, 1), 0);
    AddEvents(*song, 0, {NoteAt(50, 4, 30)});
    // The range ends one step before the note starts.
    EXPECT_EQ(Run(0, 0, 49, 1), 0);
    EXPECT_EQ(Events(*song, 0), V{NoteAt(50, 4, 30)});
}

TEST_F(AddVolumeEventsTest, AFullPoolStopsAtTheFirstPlacementAndKeepsWhatWasDone) {
    AddEvents(*song, 0, {NoteAt(0, 3, 30), NoteAt(10, 3, 31)});
    // Leave exactly two free records: enough for the first note only.
    for (int x = 100000; song::CountPoolUsage(*song, 0).free > 2; ++x) test::AddEvent(*song, 0, NoteAt(x, 1, 1));
    // The first note takes both free records, for 200 x 2/3 = 133 and 200 x 1/3 = 66. The second
    // note then finds none, and 0 is returned although the first note's events remain.
    EXPECT_EQ(Run(0, 0, 20, 3), 0);
    const V events = Events(*song, 0);
    // Only the first four events are compared, because the filler notes from step 100000 on follow
    // them.
    EXPECT_EQ(V(events.begin(), events.begin() + 4),
              (V{NoteAt(0, 3, 30), {1, 1, NV, 133, NV}, {2, 1, NV, 66, NV}, NoteAt(10, 3, 31)}));
}

TEST(ShapeVolumeCommands, MapCommandNumbersToN) {
    // The main run is the command number less 40190, so 40230 gives 40, but 40210 within it is
    // rejected. Two further runs repeat N under other numbers: 40241 to 40249 give 21 to 29, and
    // 40270 to 40273 give 30 to 33. 40240 gives 40 again, and the neighbours just outside the runs
    // give -1.
    const std::vector<std::pair<int, int>> cases{
        {40191, 1},  {40199, 9},  {40203, 13}, {40204, 14}, {40208, 18}, {40211, 21},
        {40219, 29}, {40220, 30}, {40223, 33}, {40228, 38}, {40230, 40}, {40241, 21},
        {40249, 29}, {40270, 30}, {40273, 33}, {40240, 40}, {40190, -1}, {40210, -1},
        {40274, -1}, {40250, -1}};
    for (const auto& [command, n] : cases) EXPECT_EQ(ShapeVolumeN(command), n) << command;
}

}  // namespace
}  // namespace tav::edit
