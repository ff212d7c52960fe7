// SPDX-License-Identifier: GPL-3.0-or-later
// The accelerator table's lookup: exact modifiers, the numeric pad and shifted digits.
#include <gtest/gtest.h>

#include "editor/accelerator_table.h"
#include "editor/command.h"

using namespace tav::editor;

TEST(AcceleratorTable, lookupRules) {
    EXPECT_EQ(FindAccelerator(Key9, AccelNone), 0);
    EXPECT_EQ(FindAccelerator(KeyZ, AccelNone), 0);  // a playing key
    EXPECT_EQ(FindAccelerator(Key1, AccelKeypad), CommandFirstDuplicateCurrent);
    EXPECT_EQ(FindAccelerator(Key1, AccelNone), CommandFirstSelectTrack);
    EXPECT_EQ(FindAccelerator(KeyLeft, AccelAlt | AccelKeypad), CommandToStartKey);
    EXPECT_EQ(FindAccelerator(Key3, AccelCtrl), CommandFirstAddVolumeKey + 2);
    EXPECT_EQ(FindAccelerator(Key5, AccelCtrl | AccelAlt), CommandFirstAddVolumeAltKey + 5);
}

TEST(AcceleratorTable, shiftedDigitsByPlaceOrSymbol) {
    // Shift+1 arrives as the layout's symbol on that key: found by the physical key (X11 code
    // 10 is "1") or, without one, by the usual symbol.
    EXPECT_EQ(FindAccelerator(KeyExclam, AccelShift, 0), CommandFirstMuteTrack);
    EXPECT_EQ(FindAccelerator(KeyAmpersand, AccelShift, 10), CommandFirstMuteTrack);
    EXPECT_EQ(FindAccelerator(KeyExclam, AccelNone, 0), 0);
}
