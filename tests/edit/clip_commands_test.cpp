// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the Cut and Paste commands: one undo step each, none for a refused paste.
#include "edit/clip_commands.h"

#include <gtest/gtest.h>

#include "event_list_helpers.h"
#include "song/document.h"
#include "song/undo_history.h"
#include "song_fixture.h"
#include "support/recording_host.h"

namespace tav::edit {
namespace {

using namespace test::list_names;

class ClipCommandsTest : public test::SongTest {
protected:
    song::UndoHistory history;
    song::Document document;
    test::RecordingHost host;

    // Gives each test an empty history. AddEvents changes the song directly and records nothing,
    // so canUndo stays false until a command has run.
    void SetUp() override { song::ClearUndoHistory(history, host); }
};

TEST_F(ClipCommandsTest, CutAndPasteAreOneUndoStepEach) {
    const V original{NoteAt(0, 2, 30), NoteAt(4, 1, 31), NoteAt(40, 1, 32)};
    AddEvents(*song, 1, original);
    // The selection is track 1, steps 0 to 15 inclusive, that track only. Steps 0 and 4 fall
    // inside it and step 40 stays.
    const auto clip = CutCommand(*song, history, document, host, {1, 0, 15, 0}, false);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->EventCount(), 2);
    EXPECT_EQ(Events(*song, 1), (V{NoteAt(40, 1, 32)}));
    EXPECT_TRUE(document.songModified);
    EXPECT_TRUE(host.Called("redraw"));

    // Offsets count from the start of the selection, so 0 and 4 land at 64 and 68 on track 3,
    // though they were cut from track 1.
    EXPECT_TRUE(PasteCommand(*song, history, document, host, *clip, 64, 3).ok());
    EXPECT_EQ(Events(*song, 3), (V{NoteAt(64, 2, 30), NoteAt(68, 1, 31)}));

    song::UndoCommand(history, *song, document, host);
    EXPECT_TRUE(Events(*song, 3).empty()) << "the paste undone in one step";
    EXPECT_EQ(Events(*song, 1), (V{NoteAt(40, 1, 32)}));
    song::UndoCommand(history, *song, document, host);
    EXPECT_EQ(Events(*song, 1), original) << "the cut undone in one step";
    EXPECT_FALSE(history.canUndo());
    // Undoing back to the start also clears the modified mark that the cut had set.
    EXPECT_FALSE(document.songModified);
}

TEST_F(ClipCommandsTest, NothingIsRecordedWithoutASelectionOrForARefusedPaste) {
    AddEvents(*song, 0, {NoteAt(0, 1, 30)});
    EXPECT_FALSE(CutCommand(*song, history, document, host, Selection{}, false));
    const auto clip = CopyEvents(*song, {0, 0, 3, 0}, false);
    ASSERT_TRUE(clip);
    // Filled only after the copy, so the clip is good and the lack of room on track 2 is the only
    // reason for the refusal.
    test::FillPool(*song, 2);
    const PasteResult refused = PasteCommand(*song, history, document, host, *clip, 8, 2);
    EXPECT_EQ(refused.refusal, PasteRefusal::PoolFull);
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(document.songModified);
    // The message counts tracks from 1, so index 2 is shown as track 3.
    EXPECT_EQ(PasteRefusalText(refused), "Nothing was pasted: track 3 has room for 0 more events, the paste needs 1.");
    EXPECT_EQ(PasteRefusalText(PasteResult{}), "");
}

}  // namespace
}  // namespace tav::edit
