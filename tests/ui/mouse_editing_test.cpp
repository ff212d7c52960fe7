// SPDX-License-Identifier: GPL-3.0-or-later
// Mouse editing of the piano roll: clicks and drags at pixel positions give the right events, selections and undo steps.
#include <QCursor>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "song/song.h"
#include "song/undo_history.h"
#include "sound/instrument_source.h"
#include "sound/sound_engine.h"
#include "support/recording_host.h"
#include "ui/mouse_editing.h"
#include "ui/piano_roll_input.h"
#include "ui/workspace.h"

using namespace tav;
using namespace tav::ui;

namespace {

constexpr int W = 640;
constexpr int H = 500;

struct NoInstruments : sound::InstrumentSource {
    std::span<const std::uint8_t> Find(std::string_view) const override { return {}; }
};

// One workspace with a recording host and the window calls the handlers make.
struct Bench {
    Workspace ws;
    test::RecordingHost host;
    std::vector<std::string> windowCalls;
    // Records the window calls; selecting a track also makes it current.
    struct Window : PianoRollWindow {
        Bench& b;
        explicit Window(Bench& bench) : b(bench) {}
        void RedrawSelectionRow() override { b.windowCalls.push_back("selection row"); }
        void SelectTrack(int t) override {
            b.windowCalls.push_back("select track " + std::to_string(t));
            b.ws.song->currentTrack = static_cast<std::int8_t>(t);
        }
    } window{*this};
    MouseEditor editor;

    Bench() : editor(ws, host, window) {
        ws.view.clientWidth = W;
        ws.view.clientHeight = H;
        ws.view.noteWidth = 16;
        ws.view.scrollX = 0;
        ws.view.scrollY = 33;
        ws.preferences.dragMode.store(0);
        ws.preferences.enablePressNoteStretch.store(1);
        ws.preferences.gridMode.store(0);
        ws.preferences.alwaysCurrent.store(0);
    }

    // Pixel positions: the middle of a step's column, of a key's row, and the lanes' values.
    int X(int step) const { return 64 + (step - ws.view.scrollX) * ws.view.noteWidth + ws.view.noteWidth / 2; }
    int KeyY(int key) const { return (95 - key - ws.view.scrollY) * 12 + 6; }
    static int PanY(int pan) { return H - 92 - 5 * pan; }
    static int VolumeY(int volume) { return H - (volume + 80) / 4; }
    static int SelectY() { return H - 8; }

    static PointerState At(int x, int y) {
        PointerState p;
        p.x = x;
        p.y = y;
        return p;
    }
    static PointerState Left(int x, int y) {
        PointerState p = At(x, y);
        p.leftDown = true;
        return p;
    }
    static PointerState Right(int x, int y) {
        PointerState p = At(x, y);
        p.rightDown = true;
        return p;
    }
    void LeftClick(int x, int y) {
        editor.OnLeftPress(Left(x, y));
        editor.OnLeftRelease(At(x, y));
    }

    int Steps() const { return ws.history->current(); }

    // The events of a track as "x/length/key/volume/pan" with "-" for no value.
    std::string Events(int track = -1) const {
        const song::Track& t = ws.song->track(track < 0 ? ws.song->currentTrack : track);
        std::string out;
        for (int r = t.first; r != song::NoLink; r = t.pool[r].next) {
            const song::Note& e = t.pool[r];
            auto v = [](int value) { return value == song::NoValue ? std::string("-") : std::to_string(value); };
            if (!out.empty()) out += ' ';
            out += std::to_string(e.x) + "/" + std::to_string(e.length) + "/" + v(e.key) + "/" + v(e.volume) +
                   "/" + v(e.pan);
        }
        return out;
    }
    // Puts an event straight into a track, keeping the list sorted.
    void Put(int track, int x, int length, int key, int volume = 200, int pan = 6) {
        song::Track& t = ws.song->track(track);
        const int r = song::FindFreeNote(*ws.song, track);
        song::Note& e = t.pool[r];
        e.x = x;
        e.length = static_cast<std::uint8_t>(length);
        e.key = static_cast<std::uint8_t>(key);
        e.volume = static_cast<std::uint8_t>(volume);
        e.pan = static_cast<std::uint8_t>(pan);
        int after = song::NoLink;
        for (int q = t.first; q != song::NoLink && t.pool[q].x < x; q = t.pool[q].next) after = q;
        song::LinkNoteAfter(t, r, after);
    }
};

}  // namespace

class MouseEditingTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Bench> b;

private slots:
    void init() { b = std::make_unique<Bench>(); }
    void cleanup() {
        b->ws.engine = nullptr;
        b.reset();
    }

    void areasAndValuesAtTheirEdges() {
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
            if (AreaAt(v, c.x, c.y) != c.area) qWarning("area at %d,%d", c.x, c.y);
            QCOMPARE(AreaAt(v, c.x, c.y), c.area);
        }
        QCOMPARE(PointerPan(v, H - 92), 0);
        QCOMPARE(PointerPan(v, H - 156), 12);
        QCOMPARE(PointerVolume(v, H - 83), 252);
        QCOMPARE(PointerVolume(v, H - 21), 4);
        QCOMPARE(PointerKey(v, 11), 62);
        QCOMPARE(PointerKey(v, 12), 61);
        QCOMPARE(PointerStep(v, 79), 0);
        QCOMPARE(PointerStep(v, 80), 1);
        b->ws.view.noteWidth = 4;
        QCOMPARE(PointerStep(v, 68), 1);
    }

    void notePressPlacesExtendsAndCuts() {
        b->LeftClick(b->X(10), b->KeyY(50));
        QCOMPARE(b->Events(), std::string("10/1/50/200/6"));
        QVERIFY(b->host.Called("preview 0 50 100"));
        QCOMPARE(b->Steps(), 1);
        QVERIFY(b->ws.document.songModified);
        // On the note's start with the same key it grows by a step.
        b->LeftClick(b->X(10), b->KeyY(50));
        QCOMPARE(b->Events(), std::string("10/2/50/200/6"));
        // One step further right a new note starts and cuts the first.
        b->LeftClick(b->X(11), b->KeyY(50));
        QCOMPARE(b->Events(), std::string("10/1/50/200/6 11/1/50/200/6"));
        QCOMPARE(b->Steps(), 3);
        // A press on a key row that does not exist places nothing and records nothing.
        b->ws.view.scrollY = 80;
        b->LeftClick(b->X(20), 12 * 20);
        QCOMPARE(b->Steps(), 3);
    }

    void pressOnAWideHeadActsOnTheNoteStart() {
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
                init();
                b->ws.view.noteWidth = c.noteWidth;
                b->Put(0, 10, 4, 50);
                if (side == 0) {
                    b->LeftClick(b->X(c.step), b->KeyY(50));
                    QCOMPARE(b->Events(), std::string(c.left));
                } else {
                    b->ws.preferences.enablePressNoteStretch.store(0);
                    b->editor.OnRightPress(Bench::Right(b->X(c.step), b->KeyY(50)));
                    QCOMPARE(b->Events(), std::string(c.right));
                }
            }
        }
    }

    void fullPoolPlacesNothingAndDropsTheSnapshot() {
        song::Track& t = b->ws.song->current();
        for (song::Note& n : t.pool) n.length = 1;  // every record taken, none linked
        b->LeftClick(b->X(3), b->KeyY(50));
        QCOMPARE(b->Events(), std::string());
        QCOMPARE(b->Steps(), 0);
        QVERIFY(!b->ws.history->canUndo());
    }

    void lanePressesCreateEventsAndSkipRepeatedSnapshots() {
        b->LeftClick(b->X(3), Bench::PanY(12));
        QCOMPARE(b->Events(), std::string("3/1/-/-/12"));
        QCOMPARE(b->Steps(), 1);
        b->LeftClick(b->X(3), Bench::PanY(12));  // the same press again
        QCOMPARE(b->Steps(), 1);
        b->LeftClick(b->X(3), Bench::PanY(4));
        QCOMPARE(b->Events(), std::string("3/1/-/-/4"));
        QCOMPARE(b->Steps(), 2);
        b->LeftClick(b->X(3), Bench::VolumeY(252));
        QCOMPARE(b->Events(), std::string("3/1/-/252/4"));
        QCOMPARE(b->Steps(), 3);
        b->LeftClick(b->X(3), Bench::VolumeY(252));
        QCOMPARE(b->Steps(), 3);
    }

    void leftDragIntoThePanLaneChangesOnlyExistingEvents() {
        b->Put(0, 5, 1, 40);
        b->Put(0, 7, 1, 41);
        b->editor.OnLeftPress(Bench::Left(b->X(20), b->KeyY(50)));
        for (int s = 20; s >= 4; --s) b->editor.OnMouseMove(Bench::Left(b->X(s), Bench::PanY(2)));
        b->editor.OnLeftRelease(Bench::At(b->X(4), Bench::PanY(2)));
        QCOMPARE(b->Events(), std::string("5/1/40/200/2 7/1/41/200/2 20/1/50/200/2"));
        QCOMPARE(b->Steps(), 1);  // the move belongs to the press's snapshot
    }

    void volumeStrokeFillsEveryStepBetween() {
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
            init();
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
            QCOMPARE(b->Events(), expected);
            QCOMPARE(b->Steps(), 1);
        }
    }

    void dragToExtendSetsTheLengthUpTo254() {
        b->ws.preferences.dragMode.store(1);
        const int y = b->KeyY(50);
        b->editor.OnLeftPress(Bench::Left(b->X(10), y));
        QCOMPARE(b->editor.gesture().extendAnchor, 10);
        b->editor.OnMouseMove(Bench::Left(b->X(10), y - 24));  // another row of the pressed step
        QCOMPARE(b->Events(), std::string("10/1/50/200/6"));
        b->editor.OnMouseMove(Bench::Left(b->X(20), y));
        QCOMPARE(b->Events(), std::string("10/11/50/200/6"));
        QCOMPARE(int(b->editor.lastDragLength().value), 11);
        b->editor.OnMouseMove(Bench::Left(b->X(5), y));  // left of the start
        QCOMPARE(b->Events(), std::string("10/1/50/200/6"));
        QCOMPARE(int(b->editor.lastDragLength().value), 1);
        b->editor.OnMouseMove(Bench::Left(b->X(263), y));
        QCOMPARE(b->Events(), std::string("10/254/50/200/6"));
        QCOMPARE(int(b->editor.lastDragLength().value), 254);
        for (int s : {264, 400}) {
            b->editor.OnMouseMove(Bench::Left(b->X(s), y));
            QCOMPARE(b->Events(), std::string("10/254/50/200/6"));
            QCOMPARE(int(b->editor.lastDragLength().value), 255);
        }
        b->editor.OnLeftRelease(Bench::At(b->X(400), y));
        QCOMPARE(b->editor.gesture().extendAnchor, Unset);
        QCOMPARE(b->Steps(), 1);
    }

    void aTremorOnAWideHeadKeepsTheLengthThePressGave() {
        // At 8 px per step the press on the head's second step lengthens the note; moving
        // within that step must not cut it back to the two steps from its start.
        b->ws.preferences.dragMode.store(1);
        b->ws.view.noteWidth = 8;
        b->Put(0, 10, 4, 50);
        const int y = b->KeyY(50);
        b->editor.OnLeftPress(Bench::Left(b->X(11), y));
        QCOMPARE(b->Events(), std::string("10/5/50/200/6"));
        b->editor.OnMouseMove(Bench::Left(b->X(11) + 1, y));
        QCOMPARE(b->Events(), std::string("10/5/50/200/6"));
        b->editor.OnMouseMove(Bench::Left(b->X(12), y));
        QCOMPARE(b->Events(), std::string("10/3/50/200/6"));
    }

    void dragToExtendTrimsOverlapsAtItsEnd() {
        b->ws.preferences.dragMode.store(1);
        b->Put(0, 14, 2, 60);
        const int y = b->KeyY(50);
        b->editor.OnLeftPress(Bench::Left(b->X(10), y));
        b->editor.OnMouseMove(Bench::Left(b->X(20), y));
        QCOMPARE(b->Events(), std::string("10/11/50/200/6 14/2/60/200/6"));
        b->editor.OnLeftRelease(Bench::At(b->X(20), y));
        QCOMPARE(b->Events(), std::string("10/4/50/200/6 14/2/60/200/6"));

        // A release that was never reported: the first move without the button ends the drag.
        b->editor.OnLeftPress(Bench::Left(b->X(30), y));
        b->editor.OnMouseMove(Bench::Left(b->X(33), y));
        b->editor.OnMouseMove(Bench::At(b->X(40), y));
        QCOMPARE(b->editor.gesture().extendAnchor, Unset);
        b->editor.OnMouseMove(Bench::Left(b->X(45), y));
        QCOMPARE(b->Events(), std::string("10/4/50/200/6 14/2/60/200/6 30/4/50/200/6"));

        // Drum tracks are not extended.
        init();
        b->ws.preferences.dragMode.store(1);
        b->ws.song->currentTrack = 8;
        b->editor.OnLeftPress(Bench::Left(b->X(10), y));
        b->editor.OnMouseMove(Bench::Left(b->X(20), y));
        QCOMPARE(b->Events(), std::string("10/1/50/200/6"));
    }

    void rightPressRemovesOrSelectsAnotherTrack() {
        const int y = b->KeyY(50);
        b->ws.preferences.enablePressNoteStretch.store(0);
        b->Put(0, 10, 3, 50);
        b->editor.OnRightPress(Bench::Right(b->X(10), y));
        QCOMPARE(b->Events(), std::string());
        QCOMPARE(b->Steps(), 1);

        // With "Click Note to Extend" a right press shortens by one step.
        b->ws.preferences.enablePressNoteStretch.store(1);
        b->Put(0, 20, 3, 50);
        b->editor.OnRightPress(Bench::Right(b->X(20), y));
        QCOMPARE(b->Events(), std::string("20/2/50/200/6"));
        QCOMPARE(b->Steps(), 2);

        // Nothing there: the snapshot is dropped.
        b->editor.OnRightPress(Bench::Right(b->X(40), y));
        QCOMPARE(b->Steps(), 2);
        QVERIFY(b->windowCalls.empty());

        // A note of another track of the group becomes current instead of being removed.
        b->Put(3, 50, 4, 50);
        b->editor.OnRightPress(Bench::Right(b->X(52), y));
        QCOMPARE(b->windowCalls, std::vector<std::string>{"select track 3"});
        QCOMPARE(b->Events(3), std::string("50/4/50/200/6"));
        QCOMPARE(b->Steps(), 2);
    }

    void rightPressOutsideTheNotesKeepsOrDropsItsSnapshot() {
        b->Put(0, 10, 3, 50);
        // A gap row and the key column still add an undo step.
        b->editor.OnRightPress(Bench::Right(b->X(10), H - 158));
        QCOMPARE(b->Steps(), 1);
        b->editor.OnRightPress(Bench::Right(20, b->KeyY(50)));
        QCOMPARE(b->Steps(), 2);
        // In the pan lane the event starting there goes, note and all.
        b->editor.OnRightPress(Bench::Right(b->X(10), Bench::PanY(6)));
        QCOMPARE(b->Events(), std::string());
        QCOMPARE(b->Steps(), 3);
        b->editor.OnRightPress(Bench::Right(b->X(11), Bench::PanY(6)));
        QCOMPARE(b->Steps(), 3);
    }

    void rightDragAcrossTheVolumeLaneErasesEverything() {
        b->Put(0, 8, 1, 40);
        b->Put(0, 10, 2, 50);
        b->Put(0, 12, 1, 51);
        b->Put(0, 14, 1, song::NoValue, 100, song::NoValue);
        b->Put(0, 16, 1, song::NoValue, song::NoValue, 3);
        b->editor.OnRightPress(Bench::Right(b->X(9), Bench::VolumeY(100)));
        QCOMPARE(b->Steps(), 1);
        b->editor.OnMouseMove(Bench::Right(b->X(15), Bench::VolumeY(40)));
        QCOMPARE(b->Events(), std::string("8/1/40/200/6 16/1/-/-/3"));
        // Backwards from the stroke's last point.
        b->editor.OnMouseMove(Bench::Right(b->X(8), Bench::VolumeY(40)));
        QCOMPARE(b->Events(), std::string("16/1/-/-/3"));
        b->editor.OnRightRelease(Bench::At(b->X(8), Bench::VolumeY(40)));
        QCOMPARE(b->editor.gesture().strokeStep, Unset);
        b->editor.OnMouseMove(Bench::Right(b->X(17), Bench::VolumeY(40)));
        QCOMPARE(b->Events(), std::string("16/1/-/-/3"));
        QCOMPARE(b->Steps(), 1);

        // A right drag that enters the lane from elsewhere erases nothing, even after a left
        // stroke left its last point behind.
        b->LeftClick(b->X(2), Bench::VolumeY(100));
        b->Put(0, 30, 1, 50);
        b->editor.OnRightPress(Bench::Right(b->X(40), Bench::PanY(6)));
        b->editor.OnMouseMove(Bench::Right(b->X(40), Bench::VolumeY(40)));
        QCOMPARE(b->Events(), std::string("2/1/-/100/- 16/1/-/-/3 30/1/50/200/6"));
    }

    void selectLanePressDragAndRelease() {
        b->editor.OnLeftPress(Bench::Left(b->X(5), Bench::SelectY()));
        const edit::Selection& sel = b->ws.selection;
        QCOMPARE(sel.track, 0);
        QCOMPARE(sel.from, 5);
        QCOMPARE(sel.to, 5);
        QCOMPARE(sel.allTracks, 0);
        b->editor.OnMouseMove(Bench::Left(b->X(9), b->KeyY(50)));  // the drag may leave the lane
        QCOMPARE(sel.to, 9);
        QCOMPARE(b->windowCalls, std::vector<std::string>{"selection row"});
        b->editor.OnMouseMove(Bench::Left(b->X(2), Bench::SelectY()));
        QCOMPARE(sel.from, 2);
        QCOMPARE(sel.to, 5);
        QCOMPARE(b->Events(), std::string());
        b->editor.OnLeftRelease(Bench::At(b->X(2), Bench::SelectY()));
        QCOMPARE(b->ws.status.text, std::string("Track 1 selection"));
        QVERIFY(b->host.Called("indicators 000"));
        QCOMPARE(b->editor.gesture().selectStartX, Unset);
        QCOMPARE(b->Steps(), 0);

        // Shift extends the selection; Ctrl makes a new one for all tracks.
        PointerState shifted = Bench::Left(b->X(12), Bench::SelectY());
        shifted.shift = true;
        b->editor.OnLeftPress(shifted);
        QCOMPARE(sel.from, 2);
        QCOMPARE(sel.to, 12);
        PointerState ctrl = Bench::Left(b->X(7), Bench::SelectY());
        ctrl.ctrl = true;
        b->editor.OnLeftPress(ctrl);
        b->editor.OnLeftRelease(Bench::At(b->X(7), Bench::SelectY()));
        QCOMPARE(sel.allTracks, 1);
        QCOMPARE(b->ws.status.text, std::string("Selection of all tracks"));

        // A right press in the lane drops it.
        b->editor.OnRightPress(Bench::Right(b->X(7), Bench::SelectY()));
        QCOMPARE(sel.track, edit::NoSelection);
        QCOMPARE(b->ws.status.text, std::string());
    }

    void selectLaneSnapsToBeatsAndMeasures() {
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
            init();
            b->ws.preferences.gridMode.store(c.gridMode);
            PointerState p = Bench::Left(b->X(5), Bench::SelectY());
            p.snapKeys = c.snapKeys;
            b->editor.OnLeftPress(p);
            QCOMPARE(b->ws.selection.from, c.from);
            QCOMPARE(b->ws.selection.to, c.to);
            b->editor.OnMouseMove(Bench::Left(b->X(2), Bench::SelectY()));
            QCOMPARE(b->ws.selection.from, c.dragFrom);
            QCOMPARE(b->ws.selection.to, c.dragTo);
            // The snap keys last until a right release.
            b->editor.OnRightRelease(Bench::At(0, 0));
            QCOMPARE(b->editor.snapKeys(), 0);
        }
    }

    void tabMakesPressesActOnTheSelectLane() {
        PointerState p = Bench::Left(b->X(6), b->KeyY(50));
        p.tabDown = true;
        b->editor.OnLeftPress(p);
        b->editor.OnMouseMove(Bench::Left(b->X(8), b->KeyY(50)));
        b->editor.OnLeftRelease(Bench::At(b->X(8), b->KeyY(50)));
        QCOMPARE(b->Events(), std::string());
        QCOMPARE(b->ws.selection.track, 0);
        QCOMPARE(b->ws.selection.from, 6);
        QCOMPARE(b->ws.selection.to, 8);
        // Within the bottom 16 px the press stays where it is.
        p = Bench::Left(b->X(6), H - 1);
        p.tabDown = true;
        b->editor.OnLeftPress(p);
        QCOMPARE(b->ws.selection.from, 6);
        // Tab with the right button drops the selection, from anywhere.
        p = Bench::Right(b->X(6), b->KeyY(50));
        p.tabDown = true;
        b->editor.OnRightPress(p);
        QCOMPARE(b->ws.selection.track, edit::NoSelection);
        QCOMPARE(b->Steps(), 1);
    }

    void middlePressSelectsTheNoteUnderThePointer() {
        b->Put(0, 10, 4, 50);
        b->Put(2, 30, 3, 40);
        const edit::Selection& sel = b->ws.selection;
        b->editor.OnMiddlePress(Bench::At(b->X(12), b->KeyY(50)));
        QCOMPARE(sel.track, 0);
        QCOMPARE(sel.from, 10);
        QCOMPARE(sel.to, 13);
        QCOMPARE(b->ws.status.text, std::string("Track 1 selection"));
        QCOMPARE(b->windowCalls, std::vector<std::string>{"selection row"});
        // On the current track any key of a covering note counts.
        PointerState ctrl = Bench::At(b->X(13), b->KeyY(52));
        ctrl.ctrl = true;
        b->editor.OnMiddlePress(ctrl);
        QCOMPARE(sel.from, 10);
        QCOMPARE(sel.allTracks, 1);
        // Another track's note with that key selects on that track.
        b->editor.OnMiddlePress(Bench::At(b->X(31), b->KeyY(40)));
        QCOMPARE(sel.track, 2);
        QCOMPARE(sel.from, 30);
        QCOMPARE(sel.to, 32);
        QCOMPARE(b->ws.status.text, std::string("Track 3 selection"));
        // An empty spot drops the selection; the lanes are not the middle button's.
        b->editor.OnMiddlePress(Bench::At(b->X(60), b->KeyY(50)));
        QCOMPARE(sel.track, edit::NoSelection);
        b->Put(0, 70, 1, 50);
        b->editor.OnMiddlePress(Bench::At(b->X(70), Bench::PanY(3)));
        QCOMPARE(sel.track, edit::NoSelection);
        QCOMPARE(b->Steps(), 0);
    }

    void keyColumnAuditionsAndToggles() {
        b->editor.OnLeftPress(Bench::Left(10, b->KeyY(60)));
        QVERIFY(b->host.Called("start preview 0 60"));
        QCOMPARE(int(b->ws.heldKeys[60]), 1);
        QCOMPARE(b->editor.gesture().lastStep, Unset);
        // The audition follows the rows outside the column too.
        b->host.calls.clear();
        b->editor.OnMouseMove(Bench::Left(300, b->KeyY(58)));
        QCOMPARE(b->host.calls[0], std::string("stop preview"));
        QCOMPARE(b->host.calls[1], std::string("start preview 0 58"));
        QCOMPARE(int(b->ws.heldKeys[60]), 0);
        QCOMPARE(int(b->ws.heldKeys[58]), 1);
        b->editor.OnLeftRelease(Bench::At(300, b->KeyY(58)));
        QVERIFY(b->host.Called("stop preview"));
        QCOMPARE(int(b->ws.heldKeys[58]), 0);
        QCOMPARE(b->editor.gesture().previewKey, Unset);
        QCOMPARE(b->Events(), std::string());

        // Key P over the column starts an audition with no release; the next press ends it.
        b->editor.OnLeftPress(Bench::At(10, b->KeyY(60)));
        QCOMPARE(int(b->ws.heldKeys[60]), 1);
        b->host.calls.clear();
        b->LeftClick(b->X(3), H - 158);
        QCOMPARE(b->host.calls[0], std::string("stop preview"));
        QCOMPARE(int(b->ws.heldKeys[60]), 0);

        b->LeftClick(10, H - 100);
        QVERIFY(b->ws.panLabelLit);
        b->LeftClick(10, H - 100);
        QVERIFY(!b->ws.panLabelLit);
        b->LeftClick(10, H - 50);
        QVERIFY(b->ws.volumeLabelLit);
        b->LeftClick(10, H - 8);
        QCOMPARE(b->ws.preferences.alwaysCurrent.load(), 1);
        QVERIFY(b->host.Called("check 40118 on"));
        QCOMPARE(b->Steps(), 0);
    }

    void pressesAndMovesAreRefusedWhilePlaying() {
        NoInstruments none;
        sound::SoundEngine engine(*b->ws.song, none);
        b->editor.OnLeftPress(Bench::Left(10, b->KeyY(60)));  // a preview started before playing
        b->ws.engine = &engine;
        engine.StartPlayback(0);
        QVERIFY(b->ws.Playing());
        b->LeftClick(b->X(3), b->KeyY(50));
        b->Put(0, 8, 1, 50);
        b->editor.OnRightPress(Bench::Right(b->X(8), b->KeyY(50)));
        b->editor.OnMiddlePress(Bench::At(b->X(8), b->KeyY(50)));
        b->editor.OnLeftPress(Bench::Left(b->X(1), Bench::SelectY()));
        QCOMPARE(b->Events(), std::string("8/1/50/200/6"));
        QCOMPARE(b->Steps(), 0);
        QCOMPARE(b->ws.selection.track, edit::NoSelection);
        // The release still ends the audition.
        b->editor.OnLeftRelease(Bench::At(10, b->KeyY(60)));
        QCOMPARE(int(b->ws.heldKeys[60]), 0);
        engine.StopPlayback();
        b->ws.engine = nullptr;
    }

    void aDragReleasedDuringPlaybackTrimsUnderThePlayGuard() {
        // Playback started (F5) while a note was being lengthened: the release still trims the
        // overlap, and does it only while holding the guard the audio thread's tick takes.
        NoInstruments none;
        sound::SoundEngine engine(*b->ws.song, none);
        b->ws.preferences.dragMode.store(1);
        b->Put(0, 20, 2, 60);
        b->editor.OnLeftPress(Bench::Left(b->X(10), b->KeyY(50)));
        b->editor.OnMouseMove(Bench::Left(b->X(25), b->KeyY(50)));
        QCOMPARE(b->Events(), std::string("10/16/50/200/6 20/2/60/200/6"));
        b->ws.engine = &engine;
        engine.StartPlayback(0);
        QVERIFY(b->ws.Playing());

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
        QVERIFY(freed);
        tick.join();
        QCOMPARE(b->Events(), std::string("10/10/50/200/6 20/2/60/200/6"));
        QCOMPARE(b->editor.gesture().extendAnchor, Unset);
        engine.StopPlayback();
        b->ws.engine = nullptr;
    }

    // The Qt glue: real mouse and key events on a widget reach the handlers.
    void eventsOfAWidgetReachTheHandlers() {
        QWidget view;
        view.resize(W, H);
        // Records only the track selections, and leaves the current track alone.
        struct Window : PianoRollWindow {
            std::vector<std::string>& calls;
            explicit Window(std::vector<std::string>& c) : calls(c) {}
            void RedrawSelectionRow() override {}
            void SelectTrack(int t) override { calls.push_back("select track " + std::to_string(t)); }
        } window{b->windowCalls};
        PianoRollInput input(b->ws, b->host, view, window);
        view.installEventFilter(&input);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(b->X(10), b->KeyY(50)));
        QCOMPARE(b->Events(), std::string("10/1/50/200/6"));
        // A double click is two presses, whether or not its second press comes as an event of
        // its own before the double-click event.
        const QPoint at(b->X(10), b->KeyY(50));
        auto send = [&](QEvent::Type type, Qt::MouseButtons held) {
            QMouseEvent e(type, QPointF(at), view.mapToGlobal(QPointF(at)), Qt::LeftButton, held, Qt::NoModifier);
            QCoreApplication::sendEvent(&view, &e);
        };
        for (bool pressFirst : {false, true}) {
            send(QEvent::MouseButtonPress, Qt::LeftButton);
            send(QEvent::MouseButtonRelease, Qt::NoButton);
            if (pressFirst) send(QEvent::MouseButtonPress, Qt::LeftButton);
            send(QEvent::MouseButtonDblClick, Qt::LeftButton);
            send(QEvent::MouseButtonRelease, Qt::NoButton);
        }
        QCOMPARE(b->Events(), std::string("10/5/50/200/6"));
        QTest::mouseClick(&view, Qt::RightButton, {}, QPoint(b->X(10), b->KeyY(50)));
        QCOMPARE(b->Events(), std::string("10/4/50/200/6"));

        // With Tab held the left button selects.
        QTest::keyPress(&view, Qt::Key_Tab);
        QVERIFY(input.tabHeld());
        QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(b->X(4), b->KeyY(50)));
        QTest::keyRelease(&view, Qt::Key_Tab);
        QVERIFY(!input.tabHeld());
        QCOMPARE(b->ws.selection.from, 4);
        QCOMPARE(b->Events(), std::string("10/4/50/200/6"));
        // Tab let go in another window: once this one is left, presses edit notes again.
        QTest::keyPress(&view, Qt::Key_Tab);
        QVERIFY(input.tabHeld());
        QEvent deactivate(QEvent::WindowDeactivate);
        QCoreApplication::sendEvent(&view, &deactivate);
        QVERIFY(!input.tabHeld());
        QTest::keyRelease(&view, Qt::Key_Tab);

        // A piano key marks its key while held.
        QTest::keyPress(&view, Qt::Key_Z);
        QCOMPARE(int(b->ws.heldKeys[33]), 1);
        QTest::keyRelease(&view, Qt::Key_Z);
        QCOMPARE(int(b->ws.heldKeys[33]), 0);

        // Keys P and O act where the pointer is.
        QCursor::setPos(view.mapToGlobal(QPoint(b->X(30), b->KeyY(55))));
        if (view.mapFromGlobal(QCursor::pos()) == QPoint(b->X(30), b->KeyY(55))) {
            input.PressAtPointer(CommandPressAtPointer);
            QCOMPARE(b->Events(), std::string("10/4/50/200/6 30/1/55/200/6"));
            input.PressAtPointer(CommandErasePressAtPointer);
            QCOMPARE(b->Events(), std::string("10/4/50/200/6"));
        } else {
            qWarning("This platform cannot place the pointer; P and O at the pointer not checked.");
        }

        // The side buttons step through the tracks, wrapping.
        QTest::mouseClick(&view, Qt::BackButton, {}, QPoint(100, 100));
        QTest::mouseClick(&view, Qt::ForwardButton, {}, QPoint(100, 100));
        QCOMPARE(b->windowCalls, (std::vector<std::string>{"select track 1", "select track 15"}));
    }
};

QTEST_MAIN(MouseEditingTest)
#include "mouse_editing_test.moc"
