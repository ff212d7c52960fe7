// SPDX-License-Identifier: GPL-3.0-or-later
// The command names keep the numbers of the menu resource and the accelerator table, which the
// settings file, the help and other programs' habits know them by.
#include <gtest/gtest.h>

#include <set>

#include "editor/accelerator_table.h"
#include "editor/command.h"
#include "editor/menu_table.h"

using namespace tav::editor;

TEST(Command, namesKeepTheirNumbers) {
    struct Case {
        int command;
        int number;
    };
    const Case cases[] = {
        {CommandNew, 40011},           {CommandSongProperties, 1002},    {CommandFirstSelectTrack, 40028},
        {CommandLastSelectTrack, 40043}, {CommandFirstMuteTrack, 40075}, {CommandFirstRecent, 40124},
        {CommandLastRecent, 40133},    {CommandFirstRecentKey, 40137},   {CommandUndo, 40106},
        {CommandRedoKey, 40109},       {CommandZoomIn, 40282},           {CommandZoomOutKey, 40285},
        {CommandExportWav, 40300},     {CommandIncreaseResolution2, 40091}, {CommandReduceResolution3, 40094},
        {CommandResolutionBlank, 1},   {CommandClearVolumeEventsKey, 40240}, {CommandLastAddVolumeAltKey, 40279},
        {CommandPressAtPointer, 40025}, {CommandInsertMeasures, 40180},
        {DuplicateKeyCommand(CommandFirstDuplicateCurrent, 1), 40152},
        {DuplicateKeyCommand(CommandFirstDuplicateAll, 5), 40170},
        {RecentCommand(9), 40133},
    };
    for (const Case& c : cases) EXPECT_EQ(c.command, c.number);
}

TEST(Command, everyMenuItemHasItsOwnNumber) {
    std::set<int> seen;
    for (const MenuEntry& e : MainMenuTable()) {
        if (e.kind != MenuEntryKind::Item) continue;
        EXPECT_TRUE(seen.insert(e.command).second) << e.command;
    }
    // Each key gives one command; several keys may give the same one.
    std::set<std::pair<int, unsigned>> keys;
    for (const Accelerator& a : AcceleratorTable()) EXPECT_TRUE(keys.insert({a.key, a.modifiers}).second) << a.command;
}
