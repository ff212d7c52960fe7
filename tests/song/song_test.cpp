// SPDX-License-Identifier: GPL-3.0-or-later
// New-song defaults, settings groups and the list searches of the track pools.
#include "song/song.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/recording_host.h"

namespace tav::song {
namespace {

// Puts an event into track t's list in time order (test helper; editing has its own).
void Add(Song& song, int t, int x, int length, int key) {
    Track& track = song.track(t);
    const int r = FindFreeNote(song, t);
    // On a full pool this leaves only the helper, not the test that called it.
    ASSERT_NE(r, NoLink);
    track.pool[r] = Note{NoLink, NoLink, x, static_cast<std::uint8_t>(length),
                         static_cast<std::uint8_t>(key), 200, 6};
    int after = NoLink;
    // Stops before the first event at x or later, so a new event goes in front of one at the same
    // step. after stays NoLink when the event belongs at the head of the list.
    for (int e = track.first; e != NoLink && track.pool[e].x < x; e = track.pool[e].next) after = e;
    LinkNoteAfter(track, r, after);
}

struct SongTest : ::testing::Test {
    std::unique_ptr<Song> song = std::make_unique<Song>();
    test::RecordingHost host;
    void SetUp() override { InitSong(*song, host); }
};

TEST_F(SongTest, NewSongDefaultsAndInstrumentLoads) {
    // The song is dirtied first: InitSong has to drop this event and put the pan back to 6, but
    // leave the mute flag alone.
    Add(*song, 3, 5, 2, 40);
    song->muted[2] = 1;
    song->defaultPan[1] = 0;
    // SetUp has already recorded one InitSong. Clearing leaves only the second run's calls for the
    // checks below.
    host.calls.clear();
    InitSong(*song, host);
    for (int t = 0; t < 8; ++t) EXPECT_EQ(song->track(t).waveNumber, 11 * t);
    const int drums[8] = {0, 2, 5, 6, 4, 8, 0, 0};
    for (int t = 8; t < 16; ++t) EXPECT_EQ(song->track(t).waveNumber, drums[t - 8]);
    for (int t = 0; t < 16; ++t) {
        EXPECT_EQ(CountNotes(*song, t), 0);
        EXPECT_EQ(song->defaultPan[t], 6);
        EXPECT_EQ(song->defaultVolume[t], 200);
    }
    EXPECT_EQ(song->muted[2], 1);
    EXPECT_TRUE(host.Called("extent 15984"));
    EXPECT_TRUE(host.Called("strips 4x4"));
    EXPECT_TRUE(host.Called("control 1004 128"));
    // Track 7 loads wave 11 * 7 = 77.
    EXPECT_TRUE(host.Called("wave 7 77 0"));
    EXPECT_TRUE(host.Called("drum HiClose 2"));
    EXPECT_EQ(host.calls.back(), "drum Bass01 7");
}

TEST_F(SongTest, FrequencyGroupLeavesDrumTracks) {
    SongInfo info = GetSongInfo(*song);
    for (auto& ti : info.trackInfo) ti.frequency = 1500;
    // All entries of info carry 1500, but this group reaches only tracks 0 to 7. The checks at 7
    // and 8 stand on both sides of that limit.
    SetSongInfo(*song, info, SongInfoFrequency, host);
    EXPECT_EQ(song->track(0).frequency, 1500);
    EXPECT_EQ(song->track(7).frequency, 1500);
    EXPECT_EQ(song->track(8).frequency, 1000);
    EXPECT_EQ(song->track(15).frequency, 1000);
}

// The searches report a miss as -1, while removal and the used count report 0, so callers can't
// test both kinds the same way.
TEST_F(SongTest, EmptyTrackSearchesMiss) {
    int from = 0, to = 0;
    EXPECT_EQ(FindTrackWithNoteAt(*song, 0, 36, 0), -1);
    EXPECT_EQ(FindNoteSpanAt(*song, 0, 36, 0, from, to), -1);
    EXPECT_EQ(NoteHeadOffset(*song, 0, 4), -1);
    EXPECT_EQ(RemoveEventAt(*song, 0), 0);
    EXPECT_EQ(CountPoolUsage(*song, 0).used, 0);
    EXPECT_EQ(CountPoolUsage(*song, 0).free, 4096);
}

TEST_F(SongTest, RemovalRules) {
    Add(*song, 0, 10, 3, 40);
    Add(*song, 0, 20, 1, 41);
    Add(*song, 0, 30, 2, NoValue);
    EXPECT_EQ(RemoveEventAt(*song, 15), 0);  // a later event exists but none starts here
    EXPECT_EQ(CountNotes(*song, 0), 3);
    // Shortening takes one step off and keeps the event: length 3 becomes 2.
    EXPECT_EQ(RemoveOrShortenNote(*song, 10, 40, true), 1);
    EXPECT_EQ(song->track(0).pool[0].length, 2);
    // A note of one step has nothing left after shortening, so it leaves the list: its length
    // reads 0 and the count falls from 3 to 2.
    EXPECT_EQ(RemoveOrShortenNote(*song, 20, 41, true), 1);
    EXPECT_EQ(song->track(0).pool[1].length, 0);
    EXPECT_EQ(CountNotes(*song, 0), 2);
    EXPECT_EQ(RemoveOrShortenNote(*song, 30, 40, false), 0);  // pan/volume event: key must be NoValue
    EXPECT_EQ(RemoveOrShortenNote(*song, 30, NoValue, false), 1);
    EXPECT_EQ(CountNotes(*song, 0), 1);
    // The range counts events by their start, both ends included: 0 to 9 misses the note at step
    // 10, while 10 to 10 finds it.
    EXPECT_EQ(CountNotes(*song, 0, 0, 9), 0);
    EXPECT_EQ(CountNotes(*song, 0, 10, 10), 1);
    // The removals freed slots 1 and 2, and the search gives the lower one.
    EXPECT_EQ(FindFreeNote(*song, 0), 1);
}

TEST_F(SongTest, GroupSearchFollowsCurrentTrack) {
    Add(*song, 9, 4, 4, 30);
    Add(*song, 2, 4, 4, 30);
    song->currentTrack = 12;
    // Preferred melody track 0 has nothing; the drum group is searched from 15 down.
    EXPECT_EQ(FindTrackWithNoteAt(*song, 6, 30, 0), 9);
    song->currentTrack = 1;
    // Both notes cover steps 4 to 7, so step 6 lies in each of them. The group of the current
    // track decides between track 9 and track 2.
    EXPECT_EQ(FindTrackWithNoteAt(*song, 6, 30, 0), 2);
    EXPECT_EQ(FindTrackWithNoteAt(*song, 8, 30, 0), -1);
}

TEST_F(SongTest, NoteSpanIgnoresKeyOnPreferredTrackOnly) {
    Add(*song, 0, 4, 4, 30);
    Add(*song, 1, 6, 1, NoValue);
    Add(*song, 3, 2, 8, 50);
    int from = -1, to = -1;
    // No event has key 99, yet preferred track 0 answers because only its steps are compared. The
    // span runs from 4 to 4 + 4 - 1 = 7.
    EXPECT_EQ(FindNoteSpanAt(*song, 5, 99, 0, from, to), 0);
    EXPECT_EQ(from, 4);
    EXPECT_EQ(to, 7);
    // The event covering step 6 on track 1 has no key: the group search needs key 50.
    EXPECT_EQ(FindNoteSpanAt(*song, 6, 50, 1, from, to), 3);
    EXPECT_EQ(from, 2);
    EXPECT_EQ(to, 9);
    EXPECT_EQ(FindNoteSpanAt(*song, 6, 51, 1, from, to), -1);
}

TEST_F(SongTest, HeadOffset) {
    Add(*song, 0, 10, 5, 30);
    EXPECT_EQ(NoteHeadOffset(*song, 10, 3), 0);
    // Step 13 is exactly 3 behind the head, the largest distance that n = 3 accepts.
    EXPECT_EQ(NoteHeadOffset(*song, 13, 3), 3);
    EXPECT_EQ(NoteHeadOffset(*song, 14, 3), -1);  // behind the head by more than n
    EXPECT_EQ(NoteHeadOffset(*song, 15, 8), -1);  // past the note's end
}

}  // namespace
}  // namespace tav::song
