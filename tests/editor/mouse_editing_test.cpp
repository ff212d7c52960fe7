// SPDX-License-Identifier: GPL-3.0-or-later
// Mouse editing of the piano roll: presses and drags at pixel positions give the right events,
// selections and undo steps.
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "editor/mouse_editing.h"
#include "editor/mouse_fixture.h"
#include "editor/workspace.h"
#include "song/song.h"
#include "song/undo_history.h"
#include "sound/instrument_source.h"
#include "sound/sound_engine.h"
#include "support/recording_host.h"

using namespace tav;
using namespace tav::editor;

using test::Bench;
using test::H;
using test::NoInstruments;
using test::W;

class MouseEditingTest : public ::testing::Test {
protected:
    std::unique_ptr<Bench> b;
    void SetUp() override {
        b = std::make_unique<Bench>();
    }
    void TearDown() override {
        b->port.Detach();
        b.reset();
    }
};

TEST_F(MouseEditingTest, areasAndValuesAtTheirEdges) {
    const ViewState& v = b->ws.view;
    struct Case {
        int x, y;
        MouseArea area;
    };
    const Case cases[] = {
        {-1, 10, MouseArea::Outside},       {63, 0, MouseArea::PianoKeys},
        {63, H - 161, MouseArea::PianoKeys}, {10, H - 160, MouseArea::PanLabel},
        {10, H - 89, MouseArea::PanLabel},  {10, H - 88, MouseArea::VolumeLabel},
        {10, H - 17, MouseArea::VolumeLabel}, {10, H - 16, MouseArea::SelectLabel},
        {10, H - 1, MouseArea::SelectLabel}, {10, H, MouseArea::Outside},
        {64, 0, MouseArea::Notes},          {64, H - 161, MouseArea::Notes},
        {64, H - 160, MouseArea::Gap},      {64, H - 157, MouseArea::Gap},
        {64, H - 156, MouseArea::PanLane},  {64, H - 91, MouseArea::PanLane},
        {64, H - 90, MouseArea::Gap},       {64, H - 84, MouseArea::Gap},
        {64, H - 83, MouseArea::VolumeLane}, {64, H - 21, MouseArea::VolumeLane},
        {64, H - 20, MouseArea::Gap},       {64, H - 14, MouseArea::Gap},
        {64, H - 13, MouseArea::SelectLane}, {64, H - 2, MouseArea::SelectLane},
        {64, H - 1, MouseArea::Gap},        {64, -1, MouseArea::Gap},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AreaAt(v, c.x, c.y), c.area) << "area at " << c.x << "," << c.y;
    }
    EXPECT_EQ(PointerPan(v, H - 92), 0);
    EXPECT_EQ(PointerPan(v, H - 156), 12);
    EXPECT_EQ(PointerVolume(v, H - 83), 252);
    EXPECT_EQ(PointerVolume(v, H - 21), 4);
    EXPECT_EQ(PointerKey(v, 11), 62);
    EXPECT_EQ(PointerKey(v, 12), 61);
    EXPECT_EQ(PointerStep(v, 79), 0);
    EXPECT_EQ(PointerStep(v, 80), 1);
    b->ws.view.noteWidth = 4;
    EXPECT_EQ(PointerStep(v, 68), 1);
}

TEST_F(MouseEditingTest, notePressPlacesExtendsAndCuts) {
    b->LeftClick(b->X(10), b->KeyY(50));
    EXPECT_EQ(b->Events(), std::string("10/1/50/200/6"));
    EXPECT_TRUE(b->host.Called("preview 0 50 100"));
    EXPECT_EQ(b->Steps(), 1);
    EXPECT_TRUE(b->ws.document.songModified);
    // On the note's start with the same key it grows by a step.
    b->LeftClick(b->X(10), b->KeyY(50));
    EXPECT_EQ(b->Events(), std::string("10/2/50/200/6"));
    // One step further right a new note starts and cuts the first.
    b->LeftClick(b->X(11), b->KeyY(50));
    EXPECT_EQ(b->Events(), std::string("10/1/50/200/6 11/1/50/200/6"));
    EXPECT_EQ(b->Steps(), 3);
    // A press on a key row that does not exist places nothing and records nothing.
    b->ws.view.scrollY = 80;
    b->LeftClick(b->X(20), 12 * 20);
    EXPECT_EQ(b->Steps(), 3);
}

TEST_F(MouseEditingTest, pressOnAWideHeadActsOnTheNoteStart) {
    struct Case {
        int noteWidth, step;
        const char* left;   // after a left press (stretch on)
        const char* right;  // after a right press instead (stretch off)
    };
    const Case cases[] = {
        {8, 11, "10/5/50/200/6", ""},
        {8, 13, "10/3/50/200/6 13/1/50/200/6", "10/4/50/200/6"},
        {4, 13, "10/5/50/200/6", ""},
        {16, 11, "10/1/50/200/6 11/1/50/200/6", "10/4/50/200/6"},
    };
    for (const Case& c : cases) {
        for (int side = 0; side < 2; ++side) {
            SetUp();
            b->ws.view.noteWidth = c.noteWidth;
            b->Put(0, 10, 4, 50);
            if (side == 0) {
                b->LeftClick(b->X(c.step), b->KeyY(50));
                EXPECT_EQ(b->Events(), std::string(c.left));
            } else {
                b->ws.preferences.enablePressNoteStretch = 0;
                b->editor.OnRightPress(Bench::Right(b->X(c.step), b->KeyY(50)));
                EXPECT_EQ(b->Events(), std::string(c.right));
            }
        }
    }
}

TEST_F(MouseEditingTest, fullPoolPlacesNothingAndDropsTheSnapshot) {
    song::Track& t = b->ws.song->current();
    for (song::Note& n : t.pool) n.length = 1;  // every record taken, none linked
    b->LeftClick(b->X(3), b->KeyY(50));
    EXPECT_EQ(b->Events(), std::string());
    EXPECT_EQ(b->Steps(), 0);
    EXPECT_TRUE(!b->ws.history->canUndo());
}

TEST_F(MouseEditingTest, lanePressesCreateEventsAndSkipRepeatedSnapshots) {
    b->LeftClick(b->X(3), Bench::PanY(12));
    EXPECT_EQ(b->Events(), std::string("3/1/-/-/12"));
    EXPECT_EQ(b->Steps(), 1);
    b->LeftClick(b->X(3), Bench::PanY(12));  // the same press again
    EXPECT_EQ(b->Steps(), 1);
    b->LeftClick(b->X(3), Bench::PanY(4));
    EXPECT_EQ(b->Events(), std::string("3/1/-/-/4"));
    EXPECT_EQ(b->Steps(), 2);
    b->LeftClick(b->X(3), Bench::VolumeY(252));
    EXPECT_EQ(b->Events(), std::string("3/1/-/252/4"));
    EXPECT_EQ(b->Steps(), 3);
    b->LeftClick(b->X(3), Bench::VolumeY(252));
    EXPECT_EQ(b->Steps(), 3);
}

TEST_F(MouseEditingTest, leftDragIntoThePanLaneChangesOnlyExistingEvents) {
    b->Put(0, 5, 1, 40);
    b->Put(0, 7, 1, 41);
    b->editor.OnLeftPress(Bench::Left(b->X(20), b->KeyY(50)));
    for (int s = 20; s >= 4; --s) b->editor.OnMouseMove(Bench::Left(b->X(s), Bench::PanY(2)));
    b->editor.OnLeftRelease(Bench::At(b->X(4), Bench::PanY(2)));
    EXPECT_EQ(b->Events(), std::string("5/1/40/200/2 7/1/41/200/2 20/1/50/200/2"));
    EXPECT_EQ(b->Steps(), 1);  // the move belongs to the press's snapshot
}

TEST_F(MouseEditingTest, volumeStrokeFillsEveryStepBetween) {
    struct Case {
        int a, va, b, vb;
        std::vector<int> volumes;  // at steps min(a,b)..max(a,b)
    };
    std::vector<int> flat(20, 100);
    flat.push_back(112);
    const Case cases[] = {
        {10, 100, 14, 120, {100, 105, 110, 115, 120}},
        {14, 120, 10, 100, {100, 105, 110, 115, 120}},
        {10, 100, 30, 112, flat},
    };
    for (const Case& c : cases) {
        SetUp();
        b->editor.OnLeftPress(Bench::Left(b->X(c.a), Bench::VolumeY(c.va)));
        b->editor.OnMouseMove(Bench::Left(b->X(c.b), Bench::VolumeY(c.vb)));
        // Leaving the lane draws nothing.
        b->editor.OnMouseMove(Bench::Left(b->X(40), b->KeyY(50)));
        b->editor.OnLeftRelease(Bench::At(b->X(40), b->KeyY(50)));
        std::string expected;
        const int first = std::min(c.a, c.b);
        for (std::size_t i = 0; i < c.volumes.size(); ++i)
            expected += (i ? " " : "") + std::to_string(first + static_cast<int>(i)) + "/1/-/" +
                        std::to_string(c.volumes[i]) + "/-";
        EXPECT_EQ(b->Events(), expected);
        EXPECT_EQ(b->Steps(), 1);
    }
}

TEST_F(MouseEditingTest, dragToExtendSetsTheLengthUpTo254) {
    b->ws.preferences.dragMode = 1;
    const int y = b->KeyY(50);
    b->editor.OnLeftPress(Bench::Left(b->X(10), y));
    EXPECT_EQ(b->editor.gesture().extendAnchor, 10);
    b->editor.OnMouseMove(Bench::Left(b->X(10), y - 24));  // another row of the pressed step
    EXPECT_EQ(b->Events(), std::string("10/1/50/200/6"));
    b->editor.OnMouseMove(Bench::Left(b->X(20), y));
    EXPECT_EQ(b->Events(), std::string("10/11/50/200/6"));
    EXPECT_EQ(int(b->editor.lastDragLength().value), 11);
    b->editor.OnMouseMove(Bench::Left(b->X(5), y));  // left of the start
    EXPECT_EQ(b->Events(), std::string("10/1/50/200/6"));
    EXPECT_EQ(int(b->editor.lastDragLength().value), 1);
    b->editor.OnMouseMove(Bench::Left(b->X(263), y));
    EXPECT_EQ(b->Events(), std::string("10/254/50/200/6"));
    EXPECT_EQ(int(b->editor.lastDragLength().value), 254);
    for (int s : {264, 400}) {
        b->editor.OnMouseMove(Bench::Left(b->X(s), y));
        EXPECT_EQ(b->Events(), std::string("10/254/50/200/6"));
        EXPECT_EQ(int(b->editor.lastDragLength().value), 255);
    }
    b->editor.OnLeftRelease(Bench::At(b->X(400), y));
    EXPECT_EQ(b->editor.gesture().extendAnchor, Unset);
    EXPECT_EQ(b->Steps(), 1);
}

TEST_F(MouseEditingTest, aTremorOnAWideHeadKeepsTheLengthThePressGave) {
    // At 8 px per step the press on the head's second step lengthens the note; moving
    // within that step must not cut it back to the two steps from its start.
    b->ws.preferences.dragMode = 1;
    b->ws.view.noteWidth = 8;
    b->Put(0, 10, 4, 50);
    const int y = b->KeyY(50);
    b->editor.OnLeftPress(Bench::Left(b->X(11), y));
    EXPECT_EQ(b->Events(), std::string("10/5/50/200/6"));
    b->editor.OnMouseMove(Bench::Left(b->X(11) + 1, y));
    EXPECT_EQ(b->Events(), std::string("10/5/50/200/6"));
    b->editor.OnMouseMove(Bench::Left(b->X(12), y));
    EXPECT_EQ(b->Events(), std::string("10/3/50/200/6"));
}

TEST_F(MouseEditingTest, dragToExtendTrimsOverlapsAtItsEnd) {
    b->ws.preferences.dragMode = 1;
    b->Put(0, 14, 2, 60);
    const int y = b->KeyY(50);
    b->editor.OnLeftPress(Bench::Left(b->X(10), y));
    b->editor.OnMouseMove(Bench::Left(b->X(20), y));
    EXPECT_EQ(b->Events(), std::string("10/11/50/200/6 14/2/60/200/6"));
    b->editor.OnLeftRelease(Bench::At(b->X(20), y));
    EXPECT_EQ(b->Events(), std::string("10/4/50/200/6 14/2/60/200/6"));

    // A release that was never reported: the first move without the button ends the drag.
    b->editor.OnLeftPress(Bench::Left(b->X(30), y));
    b->editor.OnMouseMove(Bench::Left(b->X(33), y));
    b->editor.OnMouseMove(Bench::At(b->X(40), y));
    EXPECT_EQ(b->editor.gesture().extendAnchor, Unset);
    b->editor.OnMouseMove(Bench::Left(b->X(45), y));
    EXPECT_EQ(b->Events(), std::string("10/4/50/200/6 14/2/60/200/6 30/4/50/200/6"));

    // Drum tracks are not extended.
    SetUp();
    b->ws.preferences.dragMode = 1;
    b->ws.song->currentTrack = 8;
    b->editor.OnLeftPress(Bench::Left(b->X(10), y));
    b->editor.OnMouseMove(Bench::Left(b->X(20), y));
    EXPECT_EQ(b->Events(), std::string("10/1/50/200/6"));
}

TEST_F(MouseEditingTest, rightPressRemovesOrSelectsAnotherTrack) {
    const int y = b->KeyY(50);
    b->ws.preferences.enablePressNoteStretch = 0;
    b->Put(0, 10, 3, 50);
    b->editor.OnRightPress(Bench::Right(b->X(10), y));
    EXPECT_EQ(b->Events(), std::string());
    EXPECT_EQ(b->Steps(), 1);

    // With "Click Note to Extend" a right press shortens by one step.
    b->ws.preferences.enablePressNoteStretch = 1;
    b->Put(0, 20, 3, 50);
    b->editor.OnRightPress(Bench::Right(b->X(20), y));
    EXPECT_EQ(b->Events(), std::string("20/2/50/200/6"));
    EXPECT_EQ(b->Steps(), 2);

    // Nothing there: the snapshot is dropped.
    b->editor.OnRightPress(Bench::Right(b->X(40), y));
    EXPECT_EQ(b->Steps(), 2);
    EXPECT_TRUE(b->windowCalls.empty());

    // A note of another track of the group becomes current instead of being removed.
    b->Put(3, 50, 4, 50);
    b->editor.OnRightPress(Bench::Right(b->X(52), y));
    EXPECT_EQ(b->windowCalls, std::vector<std::string>{"select track 3"});
    EXPECT_EQ(b->Events(3), std::string("50/4/50/200/6"));
    EXPECT_EQ(b->Steps(), 2);
}

TEST_F(MouseEditingTest, rightPressOutsideTheNotesKeepsOrDropsItsSnapshot) {
    b->Put(0, 10, 3, 50);
    // A gap row and the key column still add an undo step.
    b->editor.OnRightPress(Bench::Right(b->X(10), H - 158));
    EXPECT_EQ(b->Steps(), 1);
    b->editor.OnRightPress(Bench::Right(20, b->KeyY(50)));
    EXPECT_EQ(b->Steps(), 2);
    // In the pan lane the event starting there goes, note and all.
    b->editor.OnRightPress(Bench::Right(b->X(10), Bench::PanY(6)));
    EXPECT_EQ(b->Events(), std::string());
    EXPECT_EQ(b->Steps(), 3);
    b->editor.OnRightPress(Bench::Right(b->X(11), Bench::PanY(6)));
    EXPECT_EQ(b->Steps(), 3);
}

TEST_F(MouseEditingTest, rightDragAcrossTheVolumeLaneErasesEverything) {
    b->Put(0, 8, 1, 40);
    b->Put(0, 10, 2, 50);
    b->Put(0, 12, 1, 51);
    b->Put(0, 14, 1, song::NoValue, 100, song::NoValue);
    b->Put(0, 16, 1, song::NoValue, song::NoValue, 3);
    b->editor.OnRightPress(Bench::Right(b->X(9), Bench::VolumeY(100)));
    EXPECT_EQ(b->Steps(), 1);
    b->editor.OnMouseMove(Bench::Right(b->X(15), Bench::VolumeY(40)));
    EXPECT_EQ(b->Events(), std::string("8/1/40/200/6 16/1/-/-/3"));
    // Backwards from the stroke's last point.
    b->editor.OnMouseMove(Bench::Right(b->X(8), Bench::VolumeY(40)));
    EXPECT_EQ(b->Events(), std::string("16/1/-/-/3"));
    b->editor.OnRightRelease(Bench::At(b->X(8), Bench::VolumeY(40)));
    EXPECT_EQ(b->editor.gesture().strokeStep, Unset);
    b->editor.OnMouseMove(Bench::Right(b->X(17), Bench::VolumeY(40)));
    EXPECT_EQ(b->Events(), std::string("16/1/-/-/3"));
    EXPECT_EQ(b->Steps(), 1);

    // A right drag that enters the lane from elsewhere erases nothing, even after a left
    // stroke left its last point behind.
    b->LeftClick(b->X(2), Bench::VolumeY(100));
    b->Put(0, 30, 1, 50);
    b->editor.OnRightPress(Bench::Right(b->X(40), Bench::PanY(6)));
    b->editor.OnMouseMove(Bench::Right(b->X(40), Bench::VolumeY(40)));
    EXPECT_EQ(b->Events(), std::string("2/1/-/100/- 16/1/-/-/3 30/1/50/200/6"));
}

TEST_F(MouseEditingTest, selectLanePressDragAndRelease) {
    b->editor.OnLeftPress(Bench::Left(b->X(5), Bench::SelectY()));
    const edit::Selection& sel = b->ws.selection;
    EXPECT_EQ(sel.track, 0);
    EXPECT_EQ(sel.from, 5);
    EXPECT_EQ(sel.to, 5);
    EXPECT_EQ(sel.allTracks, 0);
    b->editor.OnMouseMove(Bench::Left(b->X(9), b->KeyY(50)));  // the drag may leave the lane
    EXPECT_EQ(sel.to, 9);
    EXPECT_EQ(b->windowCalls, std::vector<std::string>{"selection row"});
    b->editor.OnMouseMove(Bench::Left(b->X(2), Bench::SelectY()));
    EXPECT_EQ(sel.from, 2);
    EXPECT_EQ(sel.to, 5);
    EXPECT_EQ(b->Events(), std::string());
    b->editor.OnLeftRelease(Bench::At(b->X(2), Bench::SelectY()));
    EXPECT_EQ(b->ws.status.text, std::string("Track 1 selection"));
    EXPECT_TRUE(b->host.Called("indicators 000"));
    EXPECT_EQ(b->editor.gesture().selectStartX, Unset);
    EXPECT_EQ(b->Steps(), 0);

    // Shift extends the selection; Ctrl makes a new one for all tracks.
    PointerState shifted = Bench::Left(b->X(12), Bench::SelectY());
    shifted.shift = true;
    b->editor.OnLeftPress(shifted);
    EXPECT_EQ(sel.from, 2);
    EXPECT_EQ(sel.to, 12);
    PointerState ctrl = Bench::Left(b->X(7), Bench::SelectY());
    ctrl.ctrl = true;
    b->editor.OnLeftPress(ctrl);
    b->editor.OnLeftRelease(Bench::At(b->X(7), Bench::SelectY()));
    EXPECT_EQ(sel.allTracks, 1);
    EXPECT_EQ(b->ws.status.text, std::string("Selection of all tracks"));

    // A right press in the lane drops it.
    b->editor.OnRightPress(Bench::Right(b->X(7), Bench::SelectY()));
    EXPECT_EQ(sel.track, edit::NoSelection);
    EXPECT_EQ(b->ws.status.text, std::string());
}

TEST_F(MouseEditingTest, selectLaneSnapsToBeatsAndMeasures) {
    struct Case {
        int gridMode, snapKeys, from, to, dragFrom, dragTo;
    };
    const Case cases[] = {
        {0, edit::SnapKeysNone, 5, 5, 2, 5},
        {1, edit::SnapKeysNone, 4, 7, 0, 7},
        {0, edit::SnapKeysAlt, 4, 7, 0, 7},
        {0, edit::SnapKeysApps, 0, 15, 0, 15},
    };
    for (const Case& c : cases) {
        SetUp();
        b->ws.preferences.gridMode = c.gridMode;
        PointerState p = Bench::Left(b->X(5), Bench::SelectY());
        p.snapKeys = c.snapKeys;
        b->editor.OnLeftPress(p);
        EXPECT_EQ(b->ws.selection.from, c.from);
        EXPECT_EQ(b->ws.selection.to, c.to);
        b->editor.OnMouseMove(Bench::Left(b->X(2), Bench::SelectY()));
        EXPECT_EQ(b->ws.selection.from, c.dragFrom);
        EXPECT_EQ(b->ws.selection.to, c.dragTo);
        // The snap keys last until a right release.
        b->editor.OnRightRelease(Bench::At(0, 0));
        EXPECT_EQ(b->editor.snapKeys(), 0);
    }
}

TEST_F(MouseEditingTest, tabMakesPressesActOnTheSelectLane) {
    PointerState p = Bench::Left(b->X(6), b->KeyY(50));
    p.tabDown = true;
    b->editor.OnLeftPress(p);
    b->editor.OnMouseMove(Bench::Left(b->X(8), b->KeyY(50)));
    b->editor.OnLeftRelease(Bench::At(b->X(8), b->KeyY(50)));
    EXPECT_EQ(b->Events(), std::string());
    EXPECT_EQ(b->ws.selection.track, 0);
    EXPECT_EQ(b->ws.selection.from, 6);
    EXPECT_EQ(b->ws.selection.to, 8);
    // Within the bottom 16 px the press stays where it is.
    p = Bench::Left(b->X(6), H - 1);
    p.tabDown = true;
    b->editor.OnLeftPress(p);
    EXPECT_EQ(b->ws.selection.from, 6);
    // Tab with the right button drops the selection, from anywhere.
    p = Bench::Right(b->X(6), b->KeyY(50));
    p.tabDown = true;
    b->editor.OnRightPress(p);
    EXPECT_EQ(b->ws.selection.track, edit::NoSelection);
    EXPECT_EQ(b->Steps(), 1);
}

TEST_F(MouseEditingTest, middlePressSelectsTheNoteUnderThePointer) {
    b->Put(0, 10, 4, 50);
    b->Put(2, 30, 3, 40);
    const edit::Selection& sel = b->ws.selection;
    b->editor.OnMiddlePress(Bench::At(b->X(12), b->KeyY(50)));
    EXPECT_EQ(sel.track, 0);
    EXPECT_EQ(sel.from, 10);
    EXPECT_EQ(sel.to, 13);
    EXPECT_EQ(b->ws.status.text, std::string("Track 1 selection"));
    EXPECT_EQ(b->windowCalls, std::vector<std::string>{"selection row"});
    // On the current track any key of a covering note counts.
    PointerState ctrl = Bench::At(b->X(13), b->KeyY(52));
    ctrl.ctrl = true;
    b->editor.OnMiddlePress(ctrl);
    EXPECT_EQ(sel.from, 10);
    EXPECT_EQ(sel.allTracks, 1);
    // Another track's note with that key selects on that track.
    b->editor.OnMiddlePress(Bench::At(b->X(31), b->KeyY(40)));
    EXPECT_EQ(sel.track, 2);
    EXPECT_EQ(sel.from, 30);
    EXPECT_EQ(sel.to, 32);
    EXPECT_EQ(b->ws.status.text, std::string("Track 3 selection"));
    // An empty spot drops the selection; the lanes are not the middle button's.
    b->editor.OnMiddlePress(Bench::At(b->X(60), b->KeyY(50)));
    EXPECT_EQ(sel.track, edit::NoSelection);
    b->Put(0, 70, 1, 50);
    b->editor.OnMiddlePress(Bench::At(b->X(70), Bench::PanY(3)));
    EXPECT_EQ(sel.track, edit::NoSelection);
    EXPECT_EQ(b->Steps(), 0);
}

TEST_F(MouseEditingTest, keyColumnAuditionsAndToggles) {
    b->editor.OnLeftPress(Bench::Left(10, b->KeyY(60)));
    EXPECT_TRUE(b->host.Called("start preview 0 60"));
    EXPECT_EQ(int(b->ws.heldKeys[60]), 1);
    EXPECT_EQ(b->editor.gesture().lastStep, Unset);
    // The audition follows the rows outside the column too.
    b->host.calls.clear();
    b->editor.OnMouseMove(Bench::Left(300, b->KeyY(58)));
    EXPECT_EQ(b->host.calls[0], std::string("stop preview"));
    EXPECT_EQ(b->host.calls[1], std::string("start preview 0 58"));
    EXPECT_EQ(int(b->ws.heldKeys[60]), 0);
    EXPECT_EQ(int(b->ws.heldKeys[58]), 1);
    b->editor.OnLeftRelease(Bench::At(300, b->KeyY(58)));
    EXPECT_TRUE(b->host.Called("stop preview"));
    EXPECT_EQ(int(b->ws.heldKeys[58]), 0);
    EXPECT_EQ(b->editor.gesture().previewKey, Unset);
    EXPECT_EQ(b->Events(), std::string());

    // Key P over the column starts an audition with no release; the next press ends it.
    b->editor.OnLeftPress(Bench::At(10, b->KeyY(60)));
    EXPECT_EQ(int(b->ws.heldKeys[60]), 1);
    b->host.calls.clear();
    b->LeftClick(b->X(3), H - 158);
    EXPECT_EQ(b->host.calls[0], std::string("stop preview"));
    EXPECT_EQ(int(b->ws.heldKeys[60]), 0);

    b->LeftClick(10, H - 100);
    EXPECT_TRUE(b->ws.panLabelLit);
    b->LeftClick(10, H - 100);
    EXPECT_TRUE(!b->ws.panLabelLit);
    b->LeftClick(10, H - 50);
    EXPECT_TRUE(b->ws.volumeLabelLit);
    b->LeftClick(10, H - 8);
    EXPECT_EQ(b->ws.preferences.alwaysCurrent, 1);
    EXPECT_TRUE(b->host.Called("check 40118 on"));
    EXPECT_EQ(b->Steps(), 0);
}

TEST_F(MouseEditingTest, pressesAndMovesAreRefusedWhilePlaying) {
    NoInstruments none;
    sound::SoundEngine engine(*b->ws.song, none);
    b->editor.OnLeftPress(Bench::Left(10, b->KeyY(60)));  // a preview started before playing
    b->port.Attach(engine);
    engine.StartPlayback(0);
    EXPECT_TRUE(b->ws.Playing());
    b->LeftClick(b->X(3), b->KeyY(50));
    b->Put(0, 8, 1, 50);
    b->editor.OnRightPress(Bench::Right(b->X(8), b->KeyY(50)));
    b->editor.OnMiddlePress(Bench::At(b->X(8), b->KeyY(50)));
    b->editor.OnLeftPress(Bench::Left(b->X(1), Bench::SelectY()));
    EXPECT_EQ(b->Events(), std::string("8/1/50/200/6"));
    EXPECT_EQ(b->Steps(), 0);
    EXPECT_EQ(b->ws.selection.track, edit::NoSelection);
    // The release still ends the audition.
    b->editor.OnLeftRelease(Bench::At(10, b->KeyY(60)));
    EXPECT_EQ(int(b->ws.heldKeys[60]), 0);
    engine.StopPlayback();
    b->port.Detach();
}

TEST_F(MouseEditingTest, aDragReleasedDuringPlaybackTrimsUnderThePlayGuard) {
    // Playback started (F5) while a note was being lengthened: the release still trims the
    // overlap, and does it only while holding the guard the audio thread's tick takes.
    NoInstruments none;
    sound::SoundEngine engine(*b->ws.song, none);
    b->ws.preferences.dragMode = 1;
    b->Put(0, 20, 2, 60);
    b->editor.OnLeftPress(Bench::Left(b->X(10), b->KeyY(50)));
    b->editor.OnMouseMove(Bench::Left(b->X(25), b->KeyY(50)));
    EXPECT_EQ(b->Events(), std::string("10/16/50/200/6 20/2/60/200/6"));
    b->port.Attach(engine);
    engine.StartPlayback(0);
    EXPECT_TRUE(b->ws.Playing());

    std::atomic<bool> held{false};
    std::atomic<bool> freed{false};
    std::thread tick([&] {
        const std::lock_guard<std::mutex> lock(b->ws.song->playGuard);
        held = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        freed = true;
    });
    while (!held) std::this_thread::yield();
    b->editor.OnLeftRelease(Bench::At(b->X(25), b->KeyY(50)));
    EXPECT_TRUE(freed);
    tick.join();
    EXPECT_EQ(b->Events(), std::string("10/10/50/200/6 20/2/60/200/6"));
    EXPECT_EQ(b->editor.gesture().extendAnchor, Unset);
    engine.StopPlayback();
    b->port.Detach();
}
