// SPDX-License-Identifier: GPL-3.0-or-later
// Scroll, geometry and zoom arithmetic of the piano roll.
#include <QTest>

#include "ui/view_state.h"

using namespace tav::ui;

// Checks the view arithmetic on a plain ViewState, without a window. Each test sets the scroll
// position or zoom it starts from, calls the free functions on it and reads the fields or results
// back. Limits matter most: some calls clamp to the stored maximum, while thumb positions and the
// lower side of SetScrollX do not.
class ViewStateTest : public QObject {
    Q_OBJECT
private slots:
    void pageScrollingStopsAtMeasureStarts_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("expected");
        // With 16 steps a measure, 37 lies in the measure that starts at 32, so the first page
        // back goes there; only from 32 itself does it reach 16.
        QTest::newRow("page left inside a measure") << 37 << int(ScrollPageBack) << 32;
        QTest::newRow("page left at a measure start") << 32 << int(ScrollPageBack) << 16;
        QTest::newRow("page left at 0") << 0 << int(ScrollPageBack) << 0;
        QTest::newRow("page right") << 37 << int(ScrollPageForward) << 48;
        // The next measure start after 15980 is 999 * 16 = 15984, which is also the furthest
        // position of a default ViewState.
        QTest::newRow("page right in the last measure") << 15980 << int(ScrollPageForward) << 15984;
        QTest::newRow("line left at 0") << 0 << int(ScrollLineBack) << 0;
        QTest::newRow("line right at the end") << 15984 << int(ScrollLineForward) << 15984;
        QTest::newRow("end of scrolling") << 37 << int(ScrollEnd) << 37;
    }
    void pageScrollingStopsAtMeasureStarts() {
        QFETCH(int, start);
        QFETCH(int, code);
        QFETCH(int, expected);
        ViewState v;
        v.scrollX = start;
        ScrollHorizontal(v, code, 0, 16);
        QCOMPARE(v.scrollX, expected);
    }

    void thumbIsTakenUnclampedAndZeroMeasureIsSafe() {
        ViewState v;
        ScrollHorizontal(v, ScrollThumbTrack, 20000, 16);
        QCOMPARE(v.scrollX, 20000);
        ScrollVertical(v, ScrollThumbPosition, 90);
        QCOMPARE(v.scrollY, 90);
        v.scrollX = 5;
        // A measure of 0 acts like one of a single step, hence 5 to 4.
        ScrollHorizontal(v, ScrollPageBack, 0, 0);  // a song not set up yet must not divide by 0
        QCOMPARE(v.scrollX, 4);
    }

    void verticalScrollingClamps() {
        ViewState v;
        v.maxScrollY = 72;
        v.scrollY = 5;
        ScrollVertical(v, ScrollPageBack, 0);
        QCOMPARE(v.scrollY, 0);
        v.scrollY = 70;
        ScrollVertical(v, ScrollPageForward, 0);
        QCOMPARE(v.scrollY, 72);
        ScrollVertical(v, ScrollLineForward, 0);
        QCOMPARE(v.scrollY, 72);
    }

    void verticalExtentFromHeight_data() {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("maxScrollY");
        QTest::addColumn<int>("range");
        QTest::newRow("500") << 500 << 72 << 72;
        QTest::newRow("158") << 158 << 100 << 100;
        // The rows fit 100 - (height - 158) / 12. Here -58 / 12 truncates to -4 and gives 104;
        // rounding down would give 105.
        QTest::newRow("100 truncates toward zero") << 100 << 104 << 104;
        QTest::newRow("minimised keeps maxScrollY") << 0 << 33 << 60;
    }
    void verticalExtentFromHeight() {
        QFETCH(int, height);
        QFETCH(int, maxScrollY);
        QFETCH(int, range);
        ViewState v;
        // Starting values that differ from the results for normal heights, so the height 0 row can
        // show that maxScrollY stays at 33 while the range is still written.
        v.maxScrollY = 33;
        v.verticalRangeMax = 1;
        UpdateVerticalExtent(v, height);
        QCOMPARE(v.maxScrollY, maxScrollY);
        QCOMPARE(v.verticalRangeMax, range);
    }

    void wheelAndArrowKeys() {
        ViewState v;
        v.scrollX = 10;
        v.scrollY = 10;
        ScrollByWheel(v, -120, true);
        QCOMPARE(v.scrollX, 14);
        // Only the sign of the turn counts: -1 scrolls by 4 just as -120 does.
        ScrollByWheel(v, -1, false);
        QCOMPARE(v.scrollY, 14);
        ScrollByWheel(v, 480, false);  // one step of 4 whatever the turn
        QCOMPARE(v.scrollY, 10);
        v.scrollX = 2;
        ScrollByWheel(v, 120, true);
        QCOMPARE(v.scrollX, 0);
        v.scrollY = 0;
        ScrollByArrowKey(v, ArrowUp);
        QCOMPARE(v.scrollY, 0);
        ScrollByArrowKey(v, ArrowRight);
        QCOMPARE(v.scrollX, 1);
        v.scrollY = 500;  // an unclamped thumb value is clamped by the next arrow key
        // A horizontal key clamps scrollY as well, though it moves only scrollX.
        ScrollByArrowKey(v, ArrowLeft);
        QCOMPARE(v.scrollY, v.maxScrollY);
        QCOMPARE(v.scrollX, 0);
    }

    void extentAndScrollX() {
        ViewState v;
        v.scrollX = 900;
        SetHorizontalExtent(v, 500);
        QCOMPARE(v.maxScrollX, 500);
        QCOMPARE(v.scrollX, 500);
        SetScrollX(v, 700);
        QCOMPARE(v.scrollX, 500);
        SetScrollX(v, -3);  // no lower bound
        QCOMPARE(v.scrollX, -3);
    }

    void mousePositionsReadBack() {
        ViewState v;
        v.scrollX = 0;
        v.scrollY = 33;
        v.noteWidth = 16;
        // Steps begin at x = 64, so with 16 pixels a step 79 is still step 0 and 80 is step 1.
        QCOMPARE(StepAt(v, 64), 0);
        QCOMPARE(StepAt(v, 79), 0);
        QCOMPARE(StepAt(v, 80), 1);
        v.noteWidth = 4;
        QCOMPARE(StepAt(v, 68), 1);
        // Keys are 12 pixels high and count downwards from 95 - scrollY, here 62 at the top edge.
        // KeyTop is the inverse.
        QCOMPARE(KeyAt(v, 0), 62);
        QCOMPARE(KeyAt(v, 11), 62);
        QCOMPARE(KeyAt(v, 12), 61);
        QCOMPARE(KeyTop(v, 62), 0);
        QCOMPARE(StepLeft(v, 3), 76);
        const int h = 500;
        // Pan and volume are measured from the bottom edge, so they follow the height. Volume
        // changes by 4 a pixel: 62 pixels lie between 252 and 4.
        QCOMPARE(PanAt(h, h - 92), 0);
        QCOMPARE(PanAt(h, h - 156), 12);
        QCOMPARE(VolumeAt(h, h - 83), 252);
        QCOMPARE(VolumeAt(h, h - 21), 4);
        QCOMPARE(PanMarkTop(h, 6), h - 127);
        QCOMPARE(VolumeMarkTop(h, 254), h - 85);
    }

    void zoomSteps() {
        QCOMPARE(ClampNoteWidth(2), 4);
        QCOMPARE(ClampNoteWidth(40), 16);
        QCOMPARE(ClampNoteWidth(7), 7);
        QCOMPARE(ZoomedIn(16), 16);
        QCOMPARE(ZoomedOut(4), 4);
        // Zoom moves by 2, so an odd width stays odd until it meets a limit, and odd widths such
        // as 9 have no label.
        QCOMPARE(ZoomedIn(7), 9);
        QCOMPARE(ZoomedOut(7), 5);
        const char* labels[] = {"[25%]", "[37.5%]", "[50%]", "[62.5%]", "[75%]", "[87.5%]", "[100%]"};
        // A label is the width as a share of 16: 6 / 16 is 37.5%.
        for (int i = 0; i < 7; ++i) QCOMPARE(ZoomLabel(4 + 2 * i), labels[i]);
        QVERIFY(ZoomLabel(9) == nullptr);
    }
};

// Pure arithmetic, so no application object is created.
QTEST_APPLESS_MAIN(ViewStateTest)
#include "view_state_test.moc"
