// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the pool usage counts and the note-memory rebuild and its command.
#include "song/note_memory.h"

#include <gtest/gtest.h>

#include "song/document.h"
#include "song/undo_history.h"
#include "song_files_fixture.h"
#include "support/recording_host.h"

namespace tav::song {
namespace {

using test::PlaceEvent;

// Checks how a track's event records are counted and how a rebuild rearranges them. A track is a
// pool of records joined by prev and next links, so a record's index and its place in time can
// differ; the tests place events out of time order and then look at both. The rebuild is tried
// directly and through its command, which asks first and adds an undo step. RecordingHost stands
// in for the user interface, logging the calls made to it and handing back queued answers.
std::unique_ptr<Song> NewSong() {
    auto song = std::make_unique<Song>();
    test::RecordingHost host;
    InitSong(*song, host);
    return song;
}

TEST(NoteMemory, UsageCountsEveryEvent) {
    auto song = NewSong();
    for (const PoolUsage& u : NoteMemoryUsage(*song)) {
        EXPECT_EQ(u.used, 0);
        EXPECT_EQ(u.free, 4096);
    }
    PlaceEvent(*song, 0, 0, 36, 4, 200, 6);
    // An event with NoValue in two places still takes up a record, so used goes from 0 to 2 and
    // free from 4096 to 4094.
    PlaceEvent(*song, 0, 2, NoValue, 1, 100, NoValue);
    const auto usage = NoteMemoryUsage(*song);
    EXPECT_EQ(usage[0].used, 2);
    EXPECT_EQ(usage[0].free, 4094);
    EXPECT_EQ(usage[1].used, 0);
}

TEST(NoteMemory, RebuildPacksEventsInTimeOrder) {
    auto song = NewSong();
    PlaceEvent(*song, 2, 30, 40, 2, 100, 6);
    PlaceEvent(*song, 2, 10, 41, 3, 110, 7);
    PlaceEvent(*song, 2, 20, 42, 4, 120, 8);
    PlaceEvent(*song, 2, 40, 43, 5, 130, 9);
    song->currentTrack = 2;
    RemoveEventAt(*song, 30);  // leaves record 0 free between used ones
    // A second track with a single event shows that the rebuild keeps the other pools' events too.
    PlaceEvent(*song, 5, 7, 1, 1, 1, 1);
    const auto before = test::Events(*song, 2);
    // Records are handed out in placing order: x 10 was placed second, so it sits in record 1
    // although it comes first in time.
    EXPECT_EQ(song->track(2).pool[1].x, 10);

    test::RecordingHost host;
    RebuildNoteMemory(*song, host);
    EXPECT_EQ(test::Events(*song, 2), before);
    const Track& track = song->track(2);
    EXPECT_EQ(track.first, 0);
    const int xs[] = {10, 20, 40};
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(track.pool[j].x, xs[j]);
        EXPECT_EQ(track.pool[j].prev, j == 0 ? NoLink : j - 1);
        EXPECT_EQ(track.pool[j].next, j == 2 ? NoLink : j + 1);
    }
    // Record 3 held x 40 before the rebuild; that event is now in record 2, and length 0 shows the
    // old place was emptied.
    EXPECT_EQ(track.pool[3].length, 0);
    EXPECT_EQ(CountPoolUsage(*song, 2).used, 3);
    EXPECT_EQ(CountPoolUsage(*song, 5).used, 1);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"seek 0", "scroll 0", "control 1006 0", "control 1005 0",
                                                    "strips 4x4"}));
}

TEST(NoteMemory, CommandKeepsItsUndoStepEitherWay) {
    for (const MessageAnswer answer : {AnswerOk, AnswerCancel}) {
        auto song = NewSong();
        UndoHistory history;
        Document document;
        PlaceEvent(*song, 0, 30, 40, 2, 100, 6);
        PlaceEvent(*song, 0, 10, 41, 3, 110, 7);
        test::RecordingHost host;
        host.answers.push_back(answer);
        RebuildNoteMemoryCommand(history, *song, document, host);
        EXPECT_TRUE(history.canUndo());
        EXPECT_TRUE(document.songModified);
        if (answer == AnswerOk) {
            EXPECT_EQ(host.Messages(), (std::vector<std::string>{"27/41", "28/36"}));
            // The question defaults to Cancel.
            EXPECT_EQ(host.styles[0], MessageOkCancel | MessageQuestion | MessageDefaultButton2);
            EXPECT_EQ(song->track(0).pool[0].x, 10);
            // Undo gives back the earlier arrangement of the records.
            Undo(history, *song, host);
            // x 30 was placed first, so undo puts it back in record 0, and the track starts again
            // at record 1, which holds x 10.
            EXPECT_EQ(song->track(0).pool[0].x, 30);
            EXPECT_EQ(song->track(0).first, 1);
        } else {
            EXPECT_EQ(host.Messages(), (std::vector<std::string>{"27/41", "3/36"}));
            EXPECT_EQ(song->track(0).pool[0].x, 30);
        }
    }
}

}  // namespace
}  // namespace tav::song
