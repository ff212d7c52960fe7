// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the undo ring: depth, redo branch, menu states, modified mark, what is not undone.
#include "song/undo_history.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "song/document.h"
#include "song/drum_names.h"
#include "song_files_fixture.h"
#include "support/recording_host.h"

namespace {
// Counts allocations of this test program, to see that snapshots never allocate.
std::atomic<long> allocations{0};
}  // namespace

// Replaces the global operator new for the whole test program, so allocations outside the history
// are counted too. malloc may return null for size 0 without being out of memory, hence the one
// byte.
void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    // This form of operator new must not return null, so running out of memory ends the program
    // here.
    std::abort();
}
// Both forms of delete use free, to match the malloc above.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace tav::song {
namespace {

// A song with its history and document, as the workspace holds them.
struct Editor {
    std::unique_ptr<Song> song = std::make_unique<Song>();
    UndoHistory history;
    Document document;
    test::RecordingHost host;

    // Starts where a freshly loaded song stands: no history and the modified mark off. The calls
    // made by this setup are cleared, so the tests see only their own.
    Editor() {
        InitSong(*song, host);
        ClearUndoHistory(history, host);
        SetModified(document, false, host);
        host.calls.clear();
    }
    // One editing command: record, then change the wait and add an event.
    void Edit(int n) {
        // Recorded before the change, so that the snapshot holds the state to go back to. Recorded
        // afterwards, it would hold the edit itself.
        RecordUndo(history, *song, document, host);
        // The wait serves as a label for the state: it is n after Edit(n), and 128 in the song as
        // InitSong leaves it.
        song->wait = static_cast<std::uint16_t>(n);
        test::PlaceEvent(*song, 0, n, 36, 1, 200, 6);
    }
    // Undo/Redo commands until the history says it reached the end; returns the steps taken.
    int UndoAll() {
        int steps = 0;
        // Each UndoCommand has to move the history back one step, as canUndo turning false is the
        // only way out of this loop.
        while (history.canUndo()) {
            UndoCommand(history, *song, document, host);
            ++steps;
        }
        return steps;
    }
    int RedoAll() {
        int steps = 0;
        while (history.canRedo()) {
            RedoCommand(history, *song, document, host);
            ++steps;
        }
        return steps;
    }
    // The last state each menu item was put in ("on"/"off"), or "" if never.
    std::string MenuState(int command) const {
        // The closing space keeps a command number from matching a longer one that begins with the
        // same digits.
        const std::string prefix = "enable " + std::to_string(command) + " ";
        std::string state;
        // Goes through all calls without stopping at a match, so the latest state wins.
        for (const auto& c : host.calls)
            if (c.rfind(prefix, 0) == 0) state = c.substr(prefix.size());
        return state;
    }
};

TEST(UndoHistory, UndoBackToTheLoadedSong) {
    Editor e;
    e.Edit(1);
    EXPECT_EQ(e.MenuState(UndoCommandId), "on");
    EXPECT_EQ(e.MenuState(RedoCommandId), "off");
    EXPECT_EQ(e.host.calls.back(), "title *Untitled - Tavrelo 3");
    e.Edit(2);
    e.Edit(3);
    EXPECT_EQ(e.UndoAll(), 3);
    EXPECT_EQ(e.song->wait, 128);
    EXPECT_TRUE(test::Events(*e.song, 0).empty());
    EXPECT_FALSE(e.document.songModified);
    EXPECT_TRUE(e.host.Called("title Untitled - Tavrelo 3"));
    EXPECT_EQ(e.MenuState(UndoCommandId), "off");
    EXPECT_EQ(e.MenuState(RedoCommandId), "on");
    EXPECT_EQ(e.host.calls.back(), "control 1004 128");

    // Redo once from the loaded state: modified again.
    RedoCommand(e.history, *e.song, e.document, e.host);
    EXPECT_EQ(e.song->wait, 1);
    EXPECT_TRUE(e.document.songModified);
}

TEST(UndoHistory, DepthIsThirtyStepsAfterManyEdits) {
    Editor e;
    for (int i = 1; i <= 40; ++i) e.Edit(i);
    // Forty edits with thirty steps kept lead back to 40 - 30 = 10, the state after Edit(10). The
    // loaded state has dropped out of the ring, so the song still counts as modified.
    EXPECT_EQ(e.UndoAll(), 30);
    EXPECT_EQ(e.song->wait, 10);
    EXPECT_TRUE(e.document.songModified);
    EXPECT_EQ(e.RedoAll(), 30);
    EXPECT_EQ(e.song->wait, 40);
    // The first ten events were never undone, and redo brings back the other thirty.
    EXPECT_EQ(test::Events(*e.song, 0).size(), 40u);
    EXPECT_EQ(e.MenuState(UndoCommandId), "on");
    EXPECT_EQ(e.MenuState(RedoCommandId), "off");
}

TEST(UndoHistory, ThirtyOneEditsUndoToTheFirstEdit) {
    Editor e;
    // One edit more than the depth: 31 - 30 = 1, so the loaded state is the one that gets lost.
    for (int i = 1; i <= 31; ++i) e.Edit(i);
    e.UndoAll();
    EXPECT_EQ(e.song->wait, 1);
    EXPECT_TRUE(e.document.songModified);

    // With exactly thirty edits the loaded state is still within reach, and arriving there clears
    // the modified mark.
    Editor few;
    for (int i = 1; i <= 30; ++i) few.Edit(i);
    EXPECT_EQ(few.UndoAll(), 30);
    EXPECT_EQ(few.song->wait, 128);
    EXPECT_FALSE(few.document.songModified);
}

TEST(UndoHistory, EditAfterUndoDropsTheRedoBranch) {
    Editor e;
    for (int i = 1; i <= 4; ++i) e.Edit(i);
    UndoCommand(e.history, *e.song, e.document, e.host);
    UndoCommand(e.history, *e.song, e.document, e.host);
    // Two undos lead from wait 4 to wait 2. This edit replaces states 3 and 4, so the history
    // reads 128, 1, 2, 9, which makes three steps each way.
    e.Edit(9);
    EXPECT_EQ(e.MenuState(RedoCommandId), "off");
    // With no newer state, Redo returns 1 and leaves the song as it is.
    EXPECT_EQ(Redo(e.history, *e.song, e.host), 1);
    EXPECT_EQ(e.song->wait, 9);
    EXPECT_EQ(e.UndoAll(), 3);
    EXPECT_EQ(e.song->wait, 128);
    EXPECT_EQ(e.RedoAll(), 3);
    EXPECT_EQ(e.song->wait, 9);
}

TEST(UndoHistory, AnEditAfterUndoingToTheStartEndsTheRedoBranch) {
    // Open, edit A, undo back to the loaded state, edit B, then the Redo key.
    Editor e;
    e.Edit(1);
    UndoCommand(e.history, *e.song, e.document, e.host);
    EXPECT_EQ(e.song->wait, 128);
    EXPECT_FALSE(e.document.songModified);
    e.Edit(2);
    EXPECT_FALSE(e.history.canRedo());
    EXPECT_EQ(e.MenuState(RedoCommandId), "off");
    // The command is called although its menu item is off, so the history itself has to refuse the
    // step.
    RedoCommand(e.history, *e.song, e.document, e.host);
    EXPECT_EQ(e.song->wait, 2) << "edit B is kept";
    // The single event belongs to edit B. The one from edit A went with the undo and must not
    // return.
    EXPECT_EQ(test::Events(*e.song, 0).size(), 1u);
    EXPECT_TRUE(e.document.songModified);
    EXPECT_EQ(e.MenuState(RedoCommandId), "off");
    EXPECT_EQ(e.MenuState(UndoCommandId), "on");
    // Undo still goes back to the loaded state, and Redo brings B back.
    UndoCommand(e.history, *e.song, e.document, e.host);
    EXPECT_EQ(e.song->wait, 128);
    EXPECT_FALSE(e.document.songModified);
    RedoCommand(e.history, *e.song, e.document, e.host);
    EXPECT_EQ(e.song->wait, 2);
    EXPECT_TRUE(e.document.songModified);
}

TEST(UndoHistory, KeepsWhatIsNotInTheSnapshot) {
    Editor e;
    e.Edit(1);
    // Set after the snapshot was taken. Undo puts the wait back but must leave these four values,
    // so restoring by a copy of the whole song would fail here.
    e.song->currentTrack = 7;
    e.song->muted[2] = 1;
    e.song->defaultPan[3] = 0;
    e.song->defaultVolume[3] = 10;
    UndoCommand(e.history, *e.song, e.document, e.host);
    EXPECT_EQ(e.song->wait, 128);
    EXPECT_EQ(e.song->currentTrack, 7);
    EXPECT_EQ(e.song->muted[2], 1);
    EXPECT_EQ(e.song->defaultPan[3], 0);
    EXPECT_EQ(e.song->defaultVolume[3], 10);
}

TEST(UndoHistory, RestoredDrumSoundsAgain) {
    Editor e;
    RecordUndo(e.history, *e.song, e.document, e.host);
    // Track 8 is the first drum track. Undo has to load the drum for the restored wave number 0 as
    // well, or the sound would no longer match the song.
    e.song->track(8).waveNumber = 30;
    e.host.calls.clear();
    UndoCommand(e.history, *e.song, e.document, e.host);
    EXPECT_EQ(e.song->track(8).waveNumber, 0);
    EXPECT_TRUE(e.host.Called("drum " + std::string(DrumNameTable[0]) + " 0"));
    EXPECT_TRUE(e.host.Called("strips 4x4"));
    EXPECT_TRUE(e.host.Called("redraw"));
}

TEST(UndoHistory, DropForgetsAnUnchangedStep) {
    Editor e;
    e.Edit(1);
    RecordUndo(e.history, *e.song, e.document, e.host);
    DropUndo(e.history, e.host);
    // Both positions stand where Edit(1) left them: the dropped step leaves no redo branch behind.
    EXPECT_EQ(e.history.current(), 1);
    EXPECT_EQ(e.history.newest(), 1);
    EXPECT_TRUE(e.history.canUndo());

    Editor first;
    RecordUndo(first.history, *first.song, first.document, first.host);
    DropUndo(first.history, first.host);
    EXPECT_FALSE(first.history.canUndo());
    EXPECT_EQ(first.MenuState(UndoCommandId), "off");
    EXPECT_EQ(first.MenuState(RedoCommandId), "off");
    // DropUndo takes back only the history step. The modified mark that RecordUndo set stays on.
    EXPECT_TRUE(first.document.songModified);
}

TEST(UndoHistory, NothingToDoChangesNothing) {
    Editor e;
    e.Edit(1);
    // Empties the history but not the song, so the wait stays 1. The two commands further down may
    // change neither it nor the modified mark.
    ClearUndoHistory(e.history, e.host);
    EXPECT_EQ(e.MenuState(UndoCommandId), "off");
    EXPECT_EQ(e.MenuState(RedoCommandId), "off");
    SetModified(e.document, false, e.host);  // as after a save
    UndoCommand(e.history, *e.song, e.document, e.host);
    RedoCommand(e.history, *e.song, e.document, e.host);
    EXPECT_EQ(e.song->wait, 1);
    EXPECT_FALSE(e.document.songModified);
    EXPECT_EQ(e.MenuState(UndoCommandId), "off");
    EXPECT_EQ(e.MenuState(RedoCommandId), "off");
}

TEST(UndoHistory, SnapshotsDoNotAllocate) {
    Editor e;
    for (int i = 1; i <= 3; ++i) e.Edit(i);
    // Read after the edits, so that only the five history calls below are measured. They go to the
    // history directly because the host's log of strings can allocate.
    const long before = allocations.load();
    e.history.Record(*e.song);
    e.history.StepBack(*e.song);
    e.history.StepBack(*e.song);
    e.history.StepForward(*e.song);
    e.history.Drop();
    EXPECT_EQ(allocations.load(), before);
}

}  // namespace
}  // namespace tav::song
