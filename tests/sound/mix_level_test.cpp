// SPDX-License-Identifier: GPL-3.0-or-later
// The level of what the program plays, with the built-in instruments: a typical song's
// loudness, one note's peak, and the true-peak ceiling of the densest mixes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "sound/loudness.h"
#include "sound/song_fixture.h"
#include "sound/song_render.h"

namespace tav::sound {
namespace {

LoudnessFigures RenderAndMeasure(const song::Song& song, int rate = 48000) {
    const BuiltinInstruments instruments;
    RenderOptions options;
    options.sampleRate = rate;
    LoudnessMeter meter(rate);
    EXPECT_TRUE(RenderSong(song, instruments, options, [&](std::span<const float> f) { return meter.Add(f); }));
    return meter.Figures();
}

// Sixteen bars at 120 ms a step on the default instruments at the default volume and pan: a
// lead, a bass, two chord voices, bass drum, snare and closed hi-hat.
std::unique_ptr<song::Song> ReferenceSong() {
    auto song = test::MakeSong();
    song->wait = 120;
    song->repeatStart = 0;
    song->repeatEnd = 256;
    constexpr int V = 200;
    constexpr int P = 6;
    const int lead[8] = {60, 62, 64, 67, 69, 67, 64, 62};
    const int root[4] = {36, 41, 43, 38};
    for (int x = 0; x < 256; x += 2) test::AddEvent(*song, 0, x, 2, lead[(x / 2 + x / 32) % 8], V, P);
    for (int x = 0; x < 256; x += 4) test::AddEvent(*song, 1, x, 3, root[x / 64 % 4] - 12, V, P);
    for (int x = 0; x < 256; x += 16) {
        test::AddEvent(*song, 2, x, 16, root[x / 64 % 4] + 16, V, P);
        test::AddEvent(*song, 3, x, 16, root[x / 64 % 4] + 19, V, P);
    }
    for (int x = 0; x < 256; ++x) {
        if (x % 8 == 0) test::AddEvent(*song, 8, x, 1, 48, V, P);
        if (x % 8 == 4) test::AddEvent(*song, 9, x, 1, 48, V, P);
        if (x % 2 == 0) test::AddEvent(*song, 10, x, 1, 48, V, P);
    }
    return song;
}

TEST(MixLevel, ATypicalSongMeasuresAboutMinus16Lufs) {
    const LoudnessFigures f = RenderAndMeasure(*ReferenceSong());
    RecordProperty("lufs", std::to_string(f.integratedLufs));
    RecordProperty("true_peak_dbfs", std::to_string(f.truePeakDbfs()));
    EXPECT_NEAR(f.integratedLufs, -16.0, 2.0);
    EXPECT_LE(f.truePeakDbfs(), -0.5);
}

TEST(MixLevel, OneLoudNotePeaksNearMinus17Dbfs) {
    auto song = test::MakeSong();
    song->wait = 100;
    song->repeatStart = 0;
    song->repeatEnd = 20;
    test::AddEvent(*song, 0, 0, 20, 48, 254, 6);
    const LoudnessFigures f = RenderAndMeasure(*song);
    RecordProperty("peak_dbfs", std::to_string(20 * std::log10(f.samplePeak)));
    EXPECT_NEAR(20 * std::log10(f.samplePeak), -17.0, 1.5);
}

TEST(MixLevel, SixteenLoudTracksStayUnderTheTruePeakCeiling) {
    // Every track at volume 254 on every step, the melody tracks in unison an octave apart.
    auto song = test::MakeSong();
    song->wait = 90;
    song->repeatStart = 0;
    song->repeatEnd = 128;
    for (int t = 0; t < song::TrackCount; ++t) {
        for (int x = 0; x < 128; ++x) test::AddEvent(*song, t, x, 1, t < 8 ? 24 + 12 * (t % 4) + x % 5 : 40, 254, 6);
    }
    const LoudnessFigures f = RenderAndMeasure(*song);
    RecordProperty("true_peak_dbfs", std::to_string(f.truePeakDbfs()));
    EXPECT_GT(f.samplePeak, 0.7);
    EXPECT_LE(f.truePeakDbfs(), -0.5);
}

}  // namespace
}  // namespace tav::sound
