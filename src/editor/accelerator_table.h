// SPDX-License-Identifier: GPL-3.0-or-later
// Accelerator table 164 as data: which key with which modifiers gives which command.
#pragma once
#include <span>

namespace tav::editor {

// The keys the table names. The values are the toolkit's key codes (letters and digits are
// their upper-case ASCII), so the ui layer passes its key codes through unchanged.
enum Key : int {
    KeySpace = 0x20,
    KeyExclam = 0x21,
    KeyNumberSign = 0x23,
    KeyDollar = 0x24,
    KeyPercent = 0x25,
    KeyAmpersand = 0x26,
    KeyParenLeft = 0x28,
    KeyParenRight = 0x29,
    KeyAsterisk = 0x2a,
    KeyPlus = 0x2b,
    KeyMinus = 0x2d,
    KeyPeriod = 0x2e,
    KeySlash = 0x2f,
    Key0 = 0x30, Key1, Key2, Key3, Key4, Key5, Key6, Key7, Key8, Key9,
    KeyAtSign = 0x40,
    KeyA = 0x41, KeyB, KeyC, KeyD, KeyE, KeyF, KeyG, KeyH, KeyI, KeyJ, KeyK, KeyL, KeyM,
    KeyN, KeyO, KeyP, KeyQ, KeyR, KeyS, KeyT, KeyU, KeyV, KeyW, KeyX, KeyY, KeyZ,
    KeyAsciiCircum = 0x5e,
    KeyEscape = 0x01000000,
    KeyBackspace = 0x01000003,
    KeyInsert = 0x01000006,
    KeyDelete = 0x01000007,
    KeyHome = 0x01000010,
    KeyLeft = 0x01000012,
    KeyRight = 0x01000014,
    KeyF1 = 0x01000030, KeyF2, KeyF3, KeyF4, KeyF5, KeyF6, KeyF7, KeyF8, KeyF9, KeyF10, KeyF11, KeyF12,
};

enum AcceleratorModifier : unsigned {
    AccelNone = 0,
    AccelShift = 1,
    AccelCtrl = 2,
    AccelAlt = 4,
    AccelKeypad = 8,  // the key is on the numeric pad
};

struct Accelerator {
    int key;             // Key
    unsigned modifiers;  // AcceleratorModifier bits, matched exactly
    int command;
};

std::span<const Accelerator> AcceleratorTable();

// The command of a key with these modifiers, or 0 when the table has none. Which key a
// keyboard layout's key press stands for is the ui layer's to decide.
int FindAccelerator(int key, unsigned modifiers);

// True for the commands of keys a focused text box keeps for itself (Space, and Ctrl+C, Ctrl+X
// and Ctrl+V, which copy and paste its text there).
bool TextBoxKeepsKey(int command);
// False for the commands a held key gives once, not again with each repeat: Space would
// start and stop the song over and over.
bool ActsOnKeyRepeat(int command);

}  // namespace tav::editor
