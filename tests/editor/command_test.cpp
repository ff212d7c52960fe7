// SPDX-License-Identifier: GPL-3.0-or-later
// The command names keep the numbers of the menu resource and the accelerator table, which the
// settings file, the help and other programs' habits know them by.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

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
        // Commands of our own, on numbers the menu resource leaves free.
        {CommandQuitKey, 40009},       {CommandPlayStop, 40099},         {CommandCopyEvents, 40116},
        {CommandCutEvents, 40117},     {CommandPasteEvents, 40120},      {CommandImportMidi, 40301},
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

namespace {

// The key and modifiers a menu item's key text ("Shift+Ctrl+F4", "Ctrl+Del", "Space") names;
// key 0 for a text this reader does not know.
Accelerator ParseKeyText(std::string_view text) {
    Accelerator a{0, AccelNone, 0};
    for (;;) {
        const std::size_t plus = text.find('+');
        if (plus == std::string_view::npos || plus + 1 == text.size()) break;
        const std::string_view modifier = text.substr(0, plus);
        if (modifier == "Ctrl") a.modifiers |= AccelCtrl;
        else if (modifier == "Shift") a.modifiers |= AccelShift;
        else if (modifier == "Alt") a.modifiers |= AccelAlt;
        else return a;
        text.remove_prefix(plus + 1);
    }
    if (text.size() == 1 && ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= '0' && text[0] <= '9')))
        a.key = text[0];
    else if (text == "Del") a.key = KeyDelete;
    else if (text == "Space") a.key = KeySpace;
    else if (text.size() >= 2 && text[0] == 'F') a.key = KeyF1 + std::stoi(std::string(text.substr(1))) - 1;
    return a;
}

bool IsConsoleSwitch(const Accelerator& a) {
    return a.modifiers == (AccelCtrl | AccelAlt) && a.key >= KeyF1 && a.key <= KeyF12;
}

}  // namespace

// The key a menu item shows is one the table knows, and never one the X server keeps for itself.
TEST(Command, menuKeyTextsAreKeysThatArrive) {
    int shown = 0;
    for (const MenuEntry& e : MainMenuTable()) {
        const std::string_view text = e.text;
        const std::size_t tab = text.find('\t');
        if (e.kind != MenuEntryKind::Item || tab == std::string_view::npos) continue;
        ++shown;
        const Accelerator key = ParseKeyText(text.substr(tab + 1));
        ASSERT_NE(key.key, 0) << e.text;
        EXPECT_NE(FindAccelerator(key.key, key.modifiers), 0) << e.text;
        EXPECT_FALSE(IsConsoleSwitch(key)) << e.text;
    }
    EXPECT_GT(shown, 0);
    // A command on Ctrl+Alt+F1..F12 has another key that reaches the program.
    for (const Accelerator& a : AcceleratorTable()) {
        if (!IsConsoleSwitch(a)) continue;
        bool other = false;
        for (const Accelerator& b : AcceleratorTable())
            other = other || (b.command == a.command && !IsConsoleSwitch(b));
        EXPECT_TRUE(other) << a.command;
    }
    EXPECT_EQ(FindAccelerator(KeyF9, AccelCtrl | AccelShift), CommandDragNoteToExtendKey);
    EXPECT_EQ(FindAccelerator(KeyF10, AccelCtrl | AccelShift), CommandClickNoteToExtendKey);
}

// The keys every music program has, and the clipboard's.
TEST(Command, playQuitAndClipboardKeys) {
    EXPECT_EQ(FindAccelerator(KeySpace, AccelNone), CommandSpaceKey);
    EXPECT_EQ(FindAccelerator(KeyQ, AccelCtrl), CommandQuitKey);
    EXPECT_EQ(FindAccelerator(KeyC, AccelCtrl), CommandCopyEvents);
    EXPECT_EQ(FindAccelerator(KeyX, AccelCtrl), CommandCutEvents);
    EXPECT_EQ(FindAccelerator(KeyV, AccelCtrl), CommandPasteEvents);
}
