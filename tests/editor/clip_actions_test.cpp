// SPDX-License-Identifier: GPL-3.0-or-later
// Copy, cut and paste of the selected events: what goes to the clipboard, where a paste lands,
// one undo step each, and the pastes that are refused.
#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "edit/clip_commands.h"
#include "editor/clip_actions.h"
#include "editor/document_fixture.h"

using namespace tav;
using namespace tav::editor;
using test::AddNote;

namespace {

// A clipboard slot; `unreadable` stands for data in our format that does not decode.
struct SlotClipboard : EventClipboard {
    // Empty until the first Put, which stands for a clipboard without any events of ours.
    std::optional<edit::EventClip> clip;
    bool unreadable = false;
    // Counts the writes, so a test can tell a refused copy from one that stored an empty clip.
    int puts = 0;
    void Put(const edit::EventClip& c) override {
        clip = c;
        ++puts;
    }
    // The flag hides the stored clip and is passed on as well, which lets a paste tell broken data
    // from an empty clipboard.
    ClipboardRead Get() const override { return {unreadable ? std::nullopt : clip, unreadable}; }
};

// Track 0 has notes at steps 2 and 10, and track 3 has one at step 5. The expected counts in the
// tests below rest on these positions.
struct ClipFixture : test::DocumentFixture {
    SlotClipboard board;
    ClipFixture() {
        AddNote(*ws.song, 0, 2, 40);
        AddNote(*ws.song, 0, 10, 42);
        AddNote(*ws.song, 3, 5, 50);
        // Drops calls recorded during the setup.
        host.calls.clear();
    }
    void Select(int track, int from, int to, int allTracks = 0) { ws.selection = {track, from, to, allTracks}; }
    // The position in the history: it rises by one per edit, so comparing two readings shows how
    // many undo steps an action made.
    int UndoSteps() const { return ws.history->current(); }
};

}  // namespace

TEST(ClipActions, copyTakesTheSelectionAndChangesNothing) {
    ClipFixture f;
    EXPECT_FALSE(CopySelectedEvents(f.ws, f.board));  // no selection
    EXPECT_EQ(f.board.puts, 0);
    f.Select(0, 0, 15);
    const int steps = f.UndoSteps();
    ASSERT_TRUE(CopySelectedEvents(f.ws, f.board));
    ASSERT_TRUE(f.board.clip);
    EXPECT_TRUE(f.board.clip->oneTrack);
    // Both ends of the selection are included: steps 0 to 15 make 16. The span is that of the
    // selection, not of the notes in it.
    EXPECT_EQ(f.board.clip->span, 16);
    // The note on track 3 also lies in these steps but is left out of a one-track copy.
    EXPECT_EQ(f.board.clip->EventCount(), 2);
    EXPECT_EQ(song::CountNotes(*f.ws.song, 0), 2);
    EXPECT_EQ(f.UndoSteps(), steps);
    EXPECT_FALSE(f.ws.document.songModified);
}

TEST(ClipActions, cutClearsInOneUndoStep) {
    ClipFixture f;
    EXPECT_FALSE(CutSelectedEvents(f.ws, f.host, f.board));
    EXPECT_EQ(f.board.puts, 0);
    // Ends before the note at 10, so only the one at 2 is cut.
    f.Select(0, 0, 7);
    const int steps = f.UndoSteps();
    ASSERT_TRUE(CutSelectedEvents(f.ws, f.host, f.board));
    ASSERT_TRUE(f.board.clip);
    EXPECT_EQ(f.board.clip->EventCount(), 1);
    EXPECT_EQ(song::CountNotes(*f.ws.song, 0), 1);  // the note at 10 stays
    EXPECT_EQ(f.UndoSteps(), steps + 1);
    EXPECT_TRUE(f.ws.document.songModified);
    // A single undo brings the note back, which shows that the cut is one step and not one per
    // event.
    song::UndoCommand(*f.ws.history, *f.ws.song, f.ws.document, f.host);
    EXPECT_EQ(song::CountNotes(*f.ws.song, 0), 2);
}

TEST(ClipActions, pasteLandsAtTheViewsLeftEdge) {
    ClipFixture f;
    // A one-track copy goes onto the current track.
    f.Select(0, 0, 15);
    ASSERT_TRUE(CopySelectedEvents(f.ws, f.board));
    // The paste position is the view's left edge, so the notes keep their distance from the start
    // of the selection: 2 lands at 34 and 10 at 42.
    f.ws.view.scrollX = 32;
    // Differs from the source track, so a paste onto the copied track would show up.
    f.ws.song->currentTrack = 5;
    const int steps = f.UndoSteps();
    const PasteOutcome one = PasteClipboardEvents(f.ws, f.host, f.board);
    EXPECT_TRUE(one.pasted);
    EXPECT_TRUE(one.refusal.empty());
    EXPECT_EQ(song::CountNotes(*f.ws.song, 5, 32, 47), 2);
    EXPECT_EQ(song::CountNotes(*f.ws.song, 5, 34, 34), 1);
    EXPECT_EQ(song::CountNotes(*f.ws.song, 0), 2);
    EXPECT_EQ(f.UndoSteps(), steps + 1);
    song::UndoCommand(*f.ws.history, *f.ws.song, f.ws.document, f.host);
    EXPECT_EQ(song::CountNotes(*f.ws.song, 5), 0);

    // An all-tracks copy keeps its tracks, whatever track is current.
    f.Select(0, 0, 15, 1);
    ASSERT_TRUE(CopySelectedEvents(f.ws, f.board));
    EXPECT_FALSE(f.board.clip->oneTrack);
    f.ws.view.scrollX = 64;
    EXPECT_TRUE(PasteClipboardEvents(f.ws, f.host, f.board).pasted);
    // The notes are now at 66 and 74 on track 0 and at 69 on track 3.
    EXPECT_EQ(song::CountNotes(*f.ws.song, 0, 64, 79), 2);
    EXPECT_EQ(song::CountNotes(*f.ws.song, 3, 64, 79), 1);
    // Track 5 is still the current one and was emptied by the undo above, so a note here could
    // only come from this paste.
    EXPECT_EQ(song::CountNotes(*f.ws.song, 5), 0);
}

TEST(ClipActions, refusedPastesChangeNothingAndSayWhy) {
    ClipFixture f;
    // Nothing of ours on the clipboard: nothing happens and nothing is said.
    const int steps = f.UndoSteps();
    const PasteOutcome nothing = PasteClipboardEvents(f.ws, f.host, f.board);
    EXPECT_FALSE(nothing.pasted);
    EXPECT_TRUE(nothing.refusal.empty());

    f.Select(0, 0, 15);
    ASSERT_TRUE(CopySelectedEvents(f.ws, f.board));
    struct Case {
        const char* what;
        int at;
        bool unreadable;
        edit::PasteRefusal refusal;
    };
    // In the first row the clip's 16 steps would run past the largest int from a start only 4
    // below it. The second row pastes at a valid position, leaving the unreadable data as the sole
    // reason to refuse.
    const Case cases[] = {
        {"beyond the largest step", std::numeric_limits<int>::max() - 4, false, edit::PasteRefusal::PastLastStep},
        {"data that does not decode", 0, true, edit::PasteRefusal::InvalidClip},
    };
    for (const Case& c : cases) {
        f.ws.view.scrollX = c.at;
        // Set for each row, so the flag does not carry over from one to another.
        f.board.unreadable = c.unreadable;
        const PasteOutcome out = PasteClipboardEvents(f.ws, f.host, f.board);
        EXPECT_FALSE(out.pasted) << c.what;
        EXPECT_EQ(out.refusal, edit::PasteRefusalText({c.refusal})) << c.what;
        // Needed besides the comparison above, which would also hold if both texts were empty.
        EXPECT_FALSE(out.refusal.empty()) << c.what;
        // The count was taken before the copy, which adds no undo step itself.
        EXPECT_EQ(f.UndoSteps(), steps) << c.what;
        EXPECT_FALSE(f.ws.document.songModified) << c.what;
        EXPECT_EQ(song::CountNotes(*f.ws.song, 0), 2) << c.what;
    }
}
