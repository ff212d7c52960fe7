// SPDX-License-Identifier: GPL-3.0-or-later
// The accelerator table's lookup: exact modifiers and the numeric pad.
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

TEST(AcceleratorTable, keypadCopiesAndSymbols) {
    // Delete and the arrows on the numeric pad act as the main keys; its digits are keys of their own.
    EXPECT_EQ(FindAccelerator(KeyDelete, AccelKeypad), CommandClearMeasures);
    EXPECT_EQ(FindAccelerator(Key7, AccelKeypad), CommandSelectMeasures1);
    // A symbol is no digit here: which key a layout's symbol stands for is decided before the table.
    EXPECT_EQ(FindAccelerator(KeyExclam, AccelShift), 0);
    EXPECT_EQ(FindAccelerator(Key1, AccelShift), CommandFirstMuteTrack);
}

TEST(AcceleratorTable, keysTextBoxesKeepAndKeysThatDoNotRepeat) {
    for (int c : {CommandSpaceKey, CommandCopyEvents, CommandCutEvents, CommandPasteEvents})
        EXPECT_TRUE(TextBoxKeepsKey(c));
    for (int c : {CommandQuitKey, CommandUndoKey, CommandFirstSelectTrack, CommandZoomInKey})
        EXPECT_FALSE(TextBoxKeepsKey(c));
    EXPECT_FALSE(ActsOnKeyRepeat(CommandSpaceKey));  // a held Space plays once
    EXPECT_TRUE(ActsOnKeyRepeat(CommandZoomInKey));
    EXPECT_TRUE(ActsOnKeyRepeat(CommandCurrentVolumeUpKey));
}
