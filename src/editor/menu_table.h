// SPDX-License-Identifier: GPL-3.0-or-later
// The main menu "TAVRELOMENU" as data: every item with its command, text and start state.
#pragma once
#include <span>

#include "editor/command.h"

namespace tav::editor {

enum class MenuEntryKind {
    Popup,      // opens a sub-menu; the entries up to the matching PopupEnd belong to it
    PopupEnd,
    Item,       // a command item
    Heading,    // a disabled heading (never enabled)
    Separator,
};

struct MenuEntry {
    MenuEntryKind kind;
    int command;       // 0 for popups, ends and separators
    const char* text;  // "\t" separates the key text shown on the right
    bool grey;         // starts greyed
    bool checkable;    // carries a preference's check mark
};

// The whole menu bar in order, popups nested by Popup / PopupEnd.
std::span<const MenuEntry> MainMenuTable();

}  // namespace tav::editor
