// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the song-properties dialog's field logic: opening, grid, BPM, repeat range, OK checks.
#include "edit/song_properties_fields.h"

#include <gtest/gtest.h>

#include "support/recording_host.h"

namespace tav::edit {
namespace {

// These tests feed text-box contents and song settings through the dialog's field logic and
// compare the resulting numbers, messages and song state. OpenSongProperties turns stored settings
// into box texts, CheckSongProperties turns box texts back into a SongInfo or an error, and
// ApplySongProperties writes that SongInfo into the song and informs the host. GoodFields supplies
// input that passes the checks without a notice, so a test changes just the boxes it is about.
// Messages are compared by their text and caption numbers.
SongPropertiesFields GoodFields() {
    SongPropertiesFields f;
    f.wait = "128";
    f.gridItem = 1;
    f.startMeasure = "0";
    f.startStep = "0";
    f.endMeasure = "999";
    f.endStep = "0";
    f.frequencies = {"1000", "1000", "1000", "1000", "1000", "1000", "1000", "1000"};
    return f;
}

TEST(SongProperties, OpeningShowsTheSongsSettings) {
    song::SongInfo info;
    info.wait = 100;
    // In the 4 by 4 grid a measure has 16 steps, so 36 = 2 x 16 + 4 opens as measure 2, step 4.
    // The BPM is 60000 / (4 steps per beat x 100 ms) = 150.
    info.repeatStart = 36;
    info.trackInfo[3].frequency = 1200;
    info.trackInfo[3].pipi = 1;
    const SongPropertiesOpening open = OpenSongProperties(info);
    EXPECT_EQ(open.wait, "100");
    EXPECT_EQ(open.bpm, "150");
    EXPECT_EQ(open.gridItem, 1);
    EXPECT_EQ(open.customBeats, "4");
    EXPECT_EQ(open.startMeasure, "2");
    EXPECT_EQ(open.startStep, "4");
    EXPECT_EQ(open.endMeasure, "999");
    EXPECT_EQ(open.endStep, "0");
    EXPECT_EQ(open.frequencies[3], "1200");
    EXPECT_TRUE(open.pipi[3]);

    // No preset has 7 beats by 5 steps, so the list falls back to item 0 and the custom boxes
    // carry the grid. The wait and repeat start are unchanged, yet their BPM and measure texts
    // differ because both are derived from the grid.
    info.beatsPerMeasure = 7;
    info.stepsPerBeat = 5;
    const SongPropertiesOpening custom = OpenSongProperties(info);
    EXPECT_EQ(custom.gridItem, 0);
    EXPECT_EQ(custom.customBeats, "7");
    EXPECT_EQ(custom.customSteps, "5");
    EXPECT_EQ(custom.bpm, "120");  // 60000 / (5 steps per beat x 100 ms)
    EXPECT_EQ(custom.startMeasure, "1");  // 36 steps in measures of 35
    EXPECT_EQ(custom.startStep, "1");
}

TEST(SongProperties, GridPresetsInListOrder) {
    // Each pair is beats, then steps, and the order matters: {4, 3} is item 2 while {3, 4} is item
    // 3. The last pair matches no preset and gives 0, the custom item.
    const std::vector<std::pair<GridPair, int>> cases{{{4, 4}, 1}, {{4, 3}, 2}, {{3, 4}, 3}, {{3, 3}, 4},
                                                      {{4, 6}, 5}, {{3, 6}, 6}, {{4, 2}, 7}, {{4, 8}, 8},
                                                      {{4, 12}, 9}, {{5, 4}, 10}, {{7, 5}, 0}};
    for (const auto& [pair, item] : cases) EXPECT_EQ(GridPresetItem(pair.beats, pair.steps), item);
}

TEST(SongProperties, CustomGridReadsTwoCharactersAndChecksBeatsFirst) {
    // Just the first two characters count, so "120" is read as 12.
    EXPECT_EQ(ReadGrid(0, "120", "4").beats, 12);
    // Both boxes are wrong here, and the beats message wins. The steps message, 47 with caption 9,
    // appears once the beats are valid.
    EXPECT_EQ(ReadGrid(0, "0", "0").error.text, 54);
    EXPECT_EQ(ReadGrid(0, "0", "0").error.caption, 13);
    EXPECT_EQ(ReadGrid(0, "-1", "4").error.text, 54);
    EXPECT_EQ(ReadGrid(0, "4", "").error.text, 47);
    EXPECT_EQ(ReadGrid(0, "4", "").error.caption, 9);
    EXPECT_EQ(ReadGrid(3, "x", "x").steps, 4);  // a preset ignores the boxes
}

TEST(SongProperties, BpmConversions) {
    // 60000 / (120 BPM x 4 steps per beat) = 125 ms.
    const Conversion wait = WaitFromBpm("120", 1, "", "");
    EXPECT_TRUE(wait.changed);
    EXPECT_EQ(wait.value, 125);
    EXPECT_EQ(BpmFromWait("100", 1, "", "").value, 150);
    EXPECT_FALSE(WaitFromBpm("0", 0, "0", "0").changed);
    EXPECT_FALSE(WaitFromBpm("0", 0, "0", "0").error.Failed());  // below 1: no grid is read
    // A usable wait does make the grid get read, so zero beats now surface as an error and the
    // value stays unchanged.
    const Conversion bad = BpmFromWait("100", 0, "0", "4");
    EXPECT_FALSE(bad.changed);
    EXPECT_EQ(bad.error.text, 54);
    // With 99 steps per beat, a wait above 606 ms makes the quotient less than 1, which is cut to
    // 0.
    EXPECT_EQ(BpmFromWait("999999", 0, "99", "99").value, 0);
    // Grids whose beats and steps differ: only the steps per beat enter the conversion.
    EXPECT_EQ(BpmFromWait("100", 2, "", "").value, 200);  // "4 Beat:3 Step"
    // 60000 / (120 x 6) = 83.3, cut to 83.
    EXPECT_EQ(WaitFromBpm("120", 6, "", "").value, 83);   // "3 Beat:6 Step"
    // The 5 steps give 60000 / (120 x 5) = 100; using the 7 beats by mistake would give 71.
    EXPECT_EQ(WaitFromBpm("120", 0, "7", "5").value, 100);
}

TEST(SongProperties, OkChecksInOrder) {
    struct Case {
        const char* name;
        // Edits an otherwise good set of fields. A plain function pointer is enough because the
        // lambdas capture nothing.
        void (*change)(SongPropertiesFields&);
        int text;
        int caption;
    };
    // Some rows break two things at once to pin the order of the checks. The custom beats row also
    // sets the end measure to 0, which would empty the repeat range, but the grid message is
    // expected first. The empty repeat row starts and ends at measure 2, step 0, so an end equal
    // to the start is refused too.
    const std::vector<Case> cases{
        {"wait 0", [](SongPropertiesFields& f) { f.wait = "0"; f.gridItem = 0; }, 45, 24},
        {"wait 2001", [](SongPropertiesFields& f) { f.wait = "2001"; }, 45, 24},
        {"custom beats", [](SongPropertiesFields& f) { f.gridItem = 0; f.customBeats = "0"; f.endMeasure = "0"; }, 54, 13},
        {"custom steps", [](SongPropertiesFields& f) { f.gridItem = 0; f.customBeats = "4"; f.customSteps = "x"; }, 47, 9},
        {"empty repeat", [](SongPropertiesFields& f) { f.startMeasure = f.endMeasure = "2"; f.endStep = "0"; }, 51, 17},
        {"negative start", [](SongPropertiesFields& f) { f.startStep = "-5"; }, 51, 17},
    };
    const song::SongInfo current;
    for (const Case& c : cases) {
        // Fresh fields for each row keep one row's damage out of the next.
        SongPropertiesFields f = GoodFields();
        c.change(f);
        const SongPropertiesResult r = CheckSongProperties(f, current);
        EXPECT_EQ(r.error.text, c.text) << c.name;
        EXPECT_EQ(r.error.caption, c.caption) << c.name;
    }
}

TEST(SongProperties, OkBuildsTheNewSettings) {
    SongPropertiesFields f = GoodFields();
    // The largest wait accepted; 2001 is refused in the table above.
    f.wait = "2000";
    f.gridItem = 0;
    f.customBeats = "4";
    f.customSteps = "4";
    f.startMeasure = "1";
    // Measure 1 and step 20 add up to 16 + 20 = 36.
    f.startStep = "20";  // not limited to one measure
    // -1 becomes 65535, so the end is 65535 x 16 = 1048560 and still lies after the start.
    f.endMeasure = "-1";  // taken modulo 65536
    f.frequencies[2] = "2500";
    f.frequencies[5] = "50";
    f.pipi[1] = true;
    song::SongInfo current;
    // There are eight frequency boxes, for tracks 0 to 7. Track 9 has none, so its value has to
    // come through from the current settings.
    current.trackInfo[9].frequency = 777;
    const SongPropertiesResult r = CheckSongProperties(f, current);
    ASSERT_FALSE(r.error.Failed());
    // A notice does not block OK: the frequencies 2500 and 50 are stored as typed even though the
    // message is set.
    EXPECT_EQ(r.notice.text, 44);
    EXPECT_EQ(r.notice.caption, 30);
    EXPECT_EQ(r.info.wait, 2000);
    EXPECT_EQ(r.info.repeatStart, 36);
    EXPECT_EQ(r.info.repeatEnd, 65535 * 16);
    EXPECT_EQ(r.info.trackInfo[2].frequency, 2500);
    EXPECT_EQ(r.info.trackInfo[5].frequency, 50);
    EXPECT_EQ(r.info.trackInfo[1].pipi, 1);
    EXPECT_EQ(r.info.trackInfo[9].frequency, 777);

    EXPECT_FALSE(CheckSongProperties(GoodFields(), current).notice.Failed());

    // A grid of 7 beats by 5 steps is stored the right way round and measures the repeat range.
    SongPropertiesFields odd = GoodFields();
    odd.gridItem = 0;
    odd.customBeats = "7";
    odd.customSteps = "5";
    // Measures are now 7 x 5 = 35 steps long: the start is 35 + 3 = 38 and the end 2 x 35 = 70.
    odd.startMeasure = "1";
    odd.startStep = "3";
    odd.endMeasure = "2";
    const SongPropertiesResult grid = CheckSongProperties(odd, current);
    ASSERT_FALSE(grid.error.Failed());
    EXPECT_EQ(grid.info.beatsPerMeasure, 7);
    EXPECT_EQ(grid.info.stepsPerBeat, 5);
    EXPECT_EQ(grid.info.repeatStart, 38);
    EXPECT_EQ(grid.info.repeatEnd, 70);
    // The same repeat boxes now count measures of 3 x 6 = 18 steps, which moves the start to 18 +
    // 3 = 21.
    odd.gridItem = 6;  // "3 Beat:6 Step": a preset ignores the custom boxes
    const SongPropertiesResult preset = CheckSongProperties(odd, current);
    EXPECT_EQ(preset.info.beatsPerMeasure, 3);
    EXPECT_EQ(preset.info.stepsPerBeat, 6);
    EXPECT_EQ(preset.info.repeatStart, 21);
}

TEST(SongProperties, ApplyStoresTheGroupsAndRebuildsMelodyChannels) {
    auto song = std::make_unique<song::Song>();
    test::RecordingHost host;
    // Starting from the song's own settings means that only the values changed below can differ
    // after the apply.
    song::SongInfo info = song::GetSongInfo(*song);
    info.wait = 90;
    info.stepsPerBeat = 3;
    info.repeatEnd = 480;
    info.trackInfo[0].pipi = 1;
    info.trackInfo[1].frequency = 1100;
    info.trackInfo[1].waveNumber = 50;  // not a group of this dialog
    ApplySongProperties(*song, info, host);
    EXPECT_EQ(song->wait, 90);
    EXPECT_EQ(song->stepsPerBeat, 3);
    EXPECT_EQ(song->repeatEnd, 480);
    EXPECT_EQ(song->track(1).frequency, 1100);
    // The frequency of this same track was stored, so groups are picked one by one and not by
    // copying the whole track record.
    EXPECT_EQ(song->track(1).waveNumber, 0);
    EXPECT_TRUE(host.Called("control 1004 90"));
    // The last number follows pipi: 1 for track 0, 0 for track 7. Track 7 was not changed, yet its
    // channel is rebuilt too.
    EXPECT_TRUE(host.Called("wave 0 0 1"));
    EXPECT_TRUE(host.Called("wave 7 0 0"));
}

// The stores take the song's lock; the window and sound follow-ups come after it is released,
// so a tick of the playing song is never held up by a strip rebuild.
TEST(SongProperties, ApplyRunsItsFollowUpsWithTheLockFree) {
    struct LockProbe : test::RecordingHost {
        // Must be set before the apply, because Probe dereferences it on the first follow-up.
        song::Song* song = nullptr;
        int followUps = 0;
        int lockFree = 0;
        void Probe() {
            ++followUps;
            // A lock that was obtained is given back at once, so code running after the follow-up
            // can take it again.
            if (song->playGuard.try_lock()) {
                ++lockFree;
                song->playGuard.unlock();
            }
        }
        void SetHorizontalExtent(int) override { Probe(); }
        void RebuildStrips(int, int) override { Probe(); }
        void WriteControl(song::ToolWindow, int, std::string_view) override { Probe(); }
        int SetMelodyWave(int, int, int) override {
            Probe();
            return 1;
        }
    } probe;
    auto song = std::make_unique<song::Song>();
    probe.song = song.get();
    song::SongInfo info = song::GetSongInfo(*song);
    // Both a grid change and a wait change are made, so that more follow-ups run than the melody
    // rebuild alone.
    info.beatsPerMeasure = 3;
    info.wait = 90;
    ApplySongProperties(*song, info, probe);
    EXPECT_EQ(song->beatsPerMeasure, 3);
    EXPECT_EQ(song->wait, 90);
    // Eight melody channels and at least two window updates. The lower bound keeps the next check
    // from passing with no follow-ups at all.
    EXPECT_GE(probe.followUps, 2 + 8);
    EXPECT_EQ(probe.lockFree, probe.followUps);
}

}  // namespace
}  // namespace tav::edit
