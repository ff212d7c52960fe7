// SPDX-License-Identifier: GPL-3.0-or-later
// Scroll, geometry and zoom arithmetic of the piano roll.
#include <gtest/gtest.h>

#include "editor/view_state.h"

using namespace tav::editor;

// Checks the piano roll's view arithmetic by setting fields of a plain ViewState, calling one free
// function and reading the fields or the result back. Scrolling is covered first, then the
// vertical extent that follows from the window height, then the conversions between pixels and
// steps, keys, pan and volume, and last the zoom widths. No window is needed, since sizes and
// positions are passed in as numbers. The cases build on the defaults of a fresh ViewState, such
// as the horizontal limit of 15984, so changing a default can fail them.
TEST(ViewState, pageScrollingStopsAtMeasureStarts) {
    struct Case {
        const char* label;
        int start;
        int code;
        int expected;
    };
    // With 16 steps a measure, page left goes to the nearest measure start strictly before the
    // position: 37 gives 32, but 32 gives 16. Page right from 15980 reaches 15984, which is 999 *
    // 16 and also the limit.
    const Case cases[] = {
        {"page left inside a measure", 37, int(ScrollPageBack), 32},
        {"page left at a measure start", 32, int(ScrollPageBack), 16},
        {"page left at 0", 0, int(ScrollPageBack), 0},
        {"page right", 37, int(ScrollPageForward), 48},
        {"page right in the last measure", 15980, int(ScrollPageForward), 15984},
        {"line left at 0", 0, int(ScrollLineBack), 0},
        {"line right at the end", 15984, int(ScrollLineForward), 15984},
        {"end of scrolling", 37, int(ScrollEnd), 37},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const int start = c.start;
        const int code = c.code;
        const int expected = c.expected;
        ViewState v;
        v.scrollX = start;
        ScrollHorizontal(v, code, 0, 16);
        EXPECT_EQ(v.scrollX, expected);
    }
}

TEST(ViewState, thumbIsTakenUnclampedAndZeroMeasureIsSafe) {
    ViewState v;
    ScrollHorizontal(v, ScrollThumbTrack, 20000, 16);
    EXPECT_EQ(v.scrollX, 20000);
    ScrollVertical(v, ScrollThumbPosition, 90);
    EXPECT_EQ(v.scrollY, 90);
    // With a measure length of 0, page left moves a single step, from 5 to 4.
    v.scrollX = 5;
    ScrollHorizontal(v, ScrollPageBack, 0, 0);  // a song not set up yet must not divide by 0
    EXPECT_EQ(v.scrollX, 4);
}

TEST(ViewState, verticalScrollingClamps) {
    ViewState v;
    v.maxScrollY = 72;
    // Both starting points lie closer to a limit than one page, so the result must be the limit
    // itself, not a skipped move.
    v.scrollY = 5;
    ScrollVertical(v, ScrollPageBack, 0);
    EXPECT_EQ(v.scrollY, 0);
    v.scrollY = 70;
    ScrollVertical(v, ScrollPageForward, 0);
    EXPECT_EQ(v.scrollY, 72);
    ScrollVertical(v, ScrollLineForward, 0);
    EXPECT_EQ(v.scrollY, 72);
}

TEST(ViewState, verticalExtentFromHeight) {
    struct Case {
        const char* label;
        int height;
        int maxScrollY;
        int range;
    };
    // The usual extent is 100 - (height - 158) / 12 in integer division: 500 gives 100 - 28 = 72.
    // For 100 the quotient is -58 / 12 = -4, hence 104; rounding down would give 105.
    const Case cases[] = {
        {"500", 500, 72, 72},
        {"158", 158, 100, 100},
        {"100 truncates toward zero", 100, 104, 104},
        {"minimised keeps maxScrollY", 0, 33, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const int height = c.height;
        const int maxScrollY = c.maxScrollY;
        const int range = c.range;
        ViewState v;
        // Values that differ from every computed result show whether the call wrote a field: at
        // height 0, 33 must survive while the range still changes.
        v.maxScrollY = 33;
        v.verticalRangeMax = 1;
        UpdateVerticalExtent(v, height);
        EXPECT_EQ(v.maxScrollY, maxScrollY);
        EXPECT_EQ(v.verticalRangeMax, range);
    }
}

// A window taller than all key rows and the lanes shows every key, the rows directly above the
// lanes and the empty band above them; one px shorter keeps the usual extent.
TEST(ViewState, tallWindowShowsEveryKeyAboveTheLanes) {
    struct Case {
        const char* label;
        int height;
        int keysTop;
        int maxScrollY;
    };
    // All 96 rows of 12 px take 1152 px and the lanes 160, so 1312 is the first height that fits
    // everything. At 1311 the quotient is 1153 / 12 = 96, which leaves a maxScrollY of 4.
    const Case cases[] = {
        {"2160 minus bars", 2100, 2100 - 160 - 1152, 0},
        {"exactly fits", 1312, 0, 0},
        {"one px short", 1311, 0, 100 - (1311 - 158) / 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ViewState v;
        v.scrollY = 33;
        UpdateVerticalExtent(v, c.height);
        EXPECT_EQ(v.keysTop, c.keysTop);
        EXPECT_EQ(v.maxScrollY, c.maxScrollY);
        EXPECT_EQ(v.verticalRangeMax, c.maxScrollY);
        if (c.maxScrollY == 0) {
            EXPECT_EQ(v.scrollY, 0);
            EXPECT_EQ(KeyTop(v, 95), c.keysTop);
            EXPECT_EQ(KeyTop(v, 0) + RowHeight, c.height - 160);  // directly above the pan lane
            EXPECT_EQ(KeyAt(v, c.keysTop), 95);
            // The lanes start at height - 160, so this is the last pixel row of key 0.
            EXPECT_EQ(KeyAt(v, c.height - 161), 0);
            if (c.keysTop > 0) {
                EXPECT_LT(KeyAt(v, c.keysTop - 1), 0);  // the band has no key
            }
        } else {
            EXPECT_EQ(v.scrollY, 33);
            // Key 95 is the top row when unscrolled, so scrolling by 33 rows puts 95 - 33 = 62
            // there.
            EXPECT_EQ(KeyAt(v, 0), 62);
        }
    }
    // Back to a short window: the rows start at the top again.
    ViewState v;
    // The tall height comes first so that keysTop is 788 and the short height has something to
    // reset.
    UpdateVerticalExtent(v, 2100);
    UpdateVerticalExtent(v, 500);
    EXPECT_EQ(v.keysTop, 0);
    EXPECT_EQ(v.maxScrollY, 72);
    EXPECT_EQ(KeyTop(v, 95), 0);
}

TEST(ViewState, wheelAndArrowKeys) {
    ViewState v;
    v.scrollX = 10;
    v.scrollY = 10;
    ScrollByWheel(v, -120, true);
    EXPECT_EQ(v.scrollX, 14);
    // Only the sign of the turn counts: -1 moves as far as -120 does.
    ScrollByWheel(v, -1, false);
    EXPECT_EQ(v.scrollY, 14);
    ScrollByWheel(v, 480, false);  // one step of 4 whatever the turn
    EXPECT_EQ(v.scrollY, 10);
    v.scrollX = 2;
    ScrollByWheel(v, 120, true);
    EXPECT_EQ(v.scrollX, 0);
    v.scrollY = 0;
    ScrollByArrowKey(v, ArrowUp);
    EXPECT_EQ(v.scrollY, 0);
    ScrollByArrowKey(v, ArrowRight);
    EXPECT_EQ(v.scrollX, 1);
    v.scrollY = 500;  // an unclamped thumb value is clamped by the next arrow key
    // A horizontal arrow clamps the vertical position as well, while scrollX goes from 1 to 0.
    ScrollByArrowKey(v, ArrowLeft);
    EXPECT_EQ(v.scrollY, v.maxScrollY);
    EXPECT_EQ(v.scrollX, 0);
}

TEST(ViewState, extentAndScrollX) {
    ViewState v;
    v.scrollX = 900;
    // Shrinking the extent must also pull back a position that now lies beyond it.
    SetHorizontalExtent(v, 500);
    EXPECT_EQ(v.maxScrollX, 500);
    EXPECT_EQ(v.scrollX, 500);
    SetScrollX(v, 700);
    EXPECT_EQ(v.scrollX, 500);
    SetScrollX(v, -3);  // no lower bound
    EXPECT_EQ(v.scrollX, -3);
}

TEST(ViewState, mousePositionsReadBack) {
    ViewState v;
    v.scrollX = 0;
    v.scrollY = 33;
    v.noteWidth = 16;
    // Steps begin at x = 64, so at width 16 pixels 64 to 79 are step 0. At width 4, step 3 starts
    // at 64 + 3 * 4 = 76.
    EXPECT_EQ(StepAt(v, 64), 0);
    EXPECT_EQ(StepAt(v, 79), 0);
    EXPECT_EQ(StepAt(v, 80), 1);
    v.noteWidth = 4;
    EXPECT_EQ(StepAt(v, 68), 1);
    EXPECT_EQ(KeyAt(v, 0), 62);
    EXPECT_EQ(KeyAt(v, 11), 62);
    EXPECT_EQ(KeyAt(v, 12), 61);
    EXPECT_EQ(KeyTop(v, 62), 0);
    EXPECT_EQ(StepLeft(v, 3), 76);
    const int h = 500;
    EXPECT_EQ(PanAt(h, h - 92), 0);
    EXPECT_EQ(PanAt(h, h - 156), 12);
    // The two volume readings are 62 px and 248 units apart, which is 4 units a pixel, growing
    // upwards.
    EXPECT_EQ(VolumeAt(h, h - 83), 252);
    EXPECT_EQ(VolumeAt(h, h - 21), 4);
    EXPECT_EQ(PanMarkTop(h, 6), h - 127);
    EXPECT_EQ(VolumeMarkTop(h, 254), h - 85);
}

TEST(ViewState, zoomSteps) {
    EXPECT_EQ(ClampNoteWidth(2), 4);
    EXPECT_EQ(ClampNoteWidth(40), 16);
    EXPECT_EQ(ClampNoteWidth(7), 7);
    EXPECT_EQ(ZoomedIn(16), 16);
    EXPECT_EQ(ZoomedOut(4), 4);
    // Zooming moves the width by 2 within 4 to 16. An odd width keeps its parity, and 9 has no
    // label.
    EXPECT_EQ(ZoomedIn(7), 9);
    EXPECT_EQ(ZoomedOut(7), 5);
    const char* labels[] = {"[25%]", "[37.5%]", "[50%]", "[62.5%]", "[75%]", "[87.5%]", "[100%]"};
    for (int i = 0; i < 7; ++i) EXPECT_STREQ(ZoomLabel(4 + 2 * i), labels[i]);
    EXPECT_TRUE(ZoomLabel(9) == nullptr);
}

