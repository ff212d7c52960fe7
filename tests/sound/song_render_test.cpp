// SPDX-License-Identifier: GPL-3.0-or-later
// Offline render: its length, passes, tail release and stems.
#include "sound/song_render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

#include "sound/song_audio_file.h"
#include "sound/render_fixture.h"
#include "sound/song_fixture.h"
#include "sound/sound_engine.h"
#include "sound/test_instruments.h"

namespace tav::sound {
namespace {

struct RenderFixture : test::SongRenderFixture {

    void SetUp() override {
        song->wait = 10;
        song->repeatStart = 2;
        song->repeatEnd = 6;
        options.sampleRate = 8000;
        options.tailMs = 100;
        // Every drum is Bass01 (a constant full-scale hit) so the stems can be told apart.
        for (int t = 8; t < 16; ++t) song->track(t).waveNumber = 0;
    }
};

TEST_F(RenderFixture, LengthFollowsPassesAndTail) {
    // Pass 0: 6 steps, each further pass 4 steps, 80 frames a step, then 800 frames of tail.
    options.passes = 3;
    EXPECT_EQ(RenderFrameCount(*song, options), (6 + 2 * 4) * 80 + 800);
    EXPECT_EQ(Render().size(), static_cast<std::size_t>((6 + 2 * 4) * 80 + 800) * 2);
    options.passes = 0;
    EXPECT_EQ(RenderFrameCount(*song, options), 0);
    EXPECT_FALSE(RenderSong(*song, data, options, [](std::span<const float>) { return true; }));
}

TEST_F(RenderFixture, AnAbsurdSongIsTooLongForAWavFileNotANegativeLength) {
    // The largest repeat range, wait, rate and passes overflow 64 bits when multiplied out.
    song->wait = 65535;
    song->repeatStart = std::numeric_limits<std::int32_t>::min();
    song->repeatEnd = std::numeric_limits<std::int32_t>::max();
    options.sampleRate = 384000;
    options.passes = 65535;
    EXPECT_GT(RenderFrameCount(*song, options), std::int64_t{0xFFFFFFFF});
    options.passes = 1;
    EXPECT_GT(RenderFrameCount(*song, options), std::int64_t{0xFFFFFFFF});
    // With an event, so the render is refused for its length and not for having nothing.
    test::AddEvent(*song, 8, 0, 1, 27);
    options.until = RenderUntil::RepeatEnd;
    EXPECT_EQ(CheckRender(*song, options, {}).check, AudioWriteResult::TooLong);
    const std::string path = ::testing::TempDir() + "render_absurd.wav";
    EXPECT_EQ(WriteSongAudio(*song, data, options, {}, path), AudioWriteResult::TooLong);
    EXPECT_FALSE(std::ifstream(path).good());
}

TEST_F(RenderFixture, RepeatPassesReplayTheRangeAndTheTailReleasesNotes) {
    test::AddEvent(*song, 8, 3, 1, 27);
    test::AddEvent(*song, 0, 5, 200, 36, 254, 6);  // still sounding when the last step ends
    options.passes = 2;
    const std::vector<float> all = Render();
    const auto at = [&](int frame) { return all[static_cast<std::size_t>(2 * frame)]; };
    // The drum hit at step 3 of both passes: frames 240 and (6 + 1) x 80 = 560.
    EXPECT_EQ(at(239), 0.0f);
    EXPECT_NE(at(240), 0.0f);
    EXPECT_NE(at(560), 0.0f);
    // After the tail the released note has ended: the last frames are silent.
    EXPECT_EQ(at(static_cast<int>(all.size() / 2) - 1), 0.0f);
}

TEST_F(RenderFixture, StemsKeepOnlyTheirTracks) {
    test::AddEvent(*song, 8, 0, 1, 27);
    test::AddEvent(*song, 9, 1, 1, 27);
    song->muted[8] = 1;  // the song's mute flags do not reach a render
    options.audibleTracks = 1u << 9;
    const std::vector<float> all = Render();
    EXPECT_EQ(all[0], 0.0f);
    EXPECT_NE(all[2 * 80], 0.0f);
}

TEST_F(RenderFixture, OnePassEndsAtTheMeasureOfTheLastEventUnlessTheRepeatEndComesFirst) {
    // Two measures of 4 steps; the repeat end at step 20.
    song->beatsPerMeasure = 2;
    song->stepsPerBeat = 2;
    song->repeatStart = 4;
    song->repeatEnd = 20;
    test::AddEvent(*song, 0, 5, 2, 36, 254, 6);  // ends at step 7: measure line 8
    EXPECT_EQ(LastEventEnd(*song), 7);
    EXPECT_EQ(RenderSteps(*song, options), 8);
    EXPECT_EQ(RenderFrameCount(*song, options), 8 * 80 + 800);
    options.until = RenderUntil::RepeatEnd;
    EXPECT_EQ(RenderSteps(*song, options), 20);
    options.until = RenderUntil::Auto;
    options.passes = 2;  // more passes keep the repeat range
    EXPECT_EQ(RenderSteps(*song, options), 20 + 16);
    // The render stops there and the tail follows: the note is released, the end is silent.
    options.passes = 1;
    const std::vector<float> all = Render();
    ASSERT_EQ(all.size(), static_cast<std::size_t>(8 * 80 + 800) * 2);
    EXPECT_TRUE(std::any_of(all.begin() + 2 * 5 * 80, all.begin() + 2 * 7 * 80, [](float v) { return v != 0.0f; }));
    EXPECT_EQ(all.back(), 0.0f);
}

}  // namespace
}  // namespace tav::sound
