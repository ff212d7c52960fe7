// SPDX-License-Identifier: GPL-3.0-or-later
// Accelerator table 164 and the matching of keys against it.
#include "editor/accelerator_table.h"

namespace tav::editor {
namespace {

constexpr Accelerator table[] = {
    {Key1, AccelNone, 40028},
    {Key2, AccelNone, 40029},
    {Key3, AccelNone, 40030},
    {Key4, AccelNone, 40031},
    {Key5, AccelNone, 40032},
    {Key6, AccelNone, 40033},
    {Key7, AccelNone, 40034},
    {Key8, AccelNone, 40035},
    {KeyQ, AccelNone, 40036},
    {KeyW, AccelNone, 40037},
    {KeyE, AccelNone, 40038},
    {KeyR, AccelNone, 40039},
    {KeyT, AccelNone, 40040},
    {KeyY, AccelNone, 40041},
    {KeyU, AccelNone, 40042},
    {KeyI, AccelNone, 40043},
    {Key1, AccelShift, 40075},
    {Key2, AccelShift, 40076},
    {Key3, AccelShift, 40077},
    {Key4, AccelShift, 40078},
    {Key5, AccelShift, 40079},
    {Key6, AccelShift, 40080},
    {Key7, AccelShift, 40081},
    {Key8, AccelShift, 40082},
    {KeyQ, AccelShift, 40083},
    {KeyW, AccelShift, 40084},
    {KeyE, AccelShift, 40085},
    {KeyR, AccelShift, 40086},
    {KeyT, AccelShift, 40087},
    {KeyY, AccelShift, 40088},
    {KeyU, AccelShift, 40089},
    {KeyI, AccelShift, 40090},
    {KeyF1, AccelNone, 40027},
    {KeyF2, AccelNone, 40044},
    {KeyF3, AccelNone, 40045},
    {KeyF4, AccelNone, 40072},
    {KeyF4, AccelCtrl, 40073},
    {KeyF4, AccelShift, 40074},
    {KeyF4, AccelCtrl | AccelShift, 40260},
    {KeyF2, AccelCtrl, 40047},
    {KeyF3, AccelCtrl, 40048},
    {KeyDelete, AccelCtrl, 40046},
    {KeyO, AccelCtrl, 40022},
    {KeyS, AccelCtrl, 40023},
    {KeyS, AccelCtrl | AccelShift, 40024},
    {KeyI, AccelCtrl | AccelAlt, 40266},
    {KeyM, AccelCtrl | AccelAlt, 40264},
    {KeyH, AccelCtrl | AccelAlt, 40268},
    {KeyZ, AccelCtrl, 40107},
    {KeyY, AccelCtrl, 40109},
    {KeyA, AccelCtrl, 40112},
    {KeyD, AccelCtrl, 40113},
    {KeyG, AccelCtrl, 40115},
    {KeyT, AccelCtrl, 40119},
    {KeyF7, AccelNone, 40284},
    {KeyF8, AccelNone, 40285},
    {KeyF9, AccelNone, 40105},
    {KeyF9, AccelCtrl, 40122},
    {KeyF9, AccelShift, 40280},
    {KeyF9, AccelCtrl | AccelAlt, 40140},
    {KeyF10, AccelCtrl | AccelAlt, 40288},
    {KeyF11, AccelNone, 40066},
    {KeyF12, AccelNone, 40067},
    {KeyF11, AccelShift, 40068},
    {KeyF12, AccelShift, 40069},
    {KeyF11, AccelCtrl, 40070},
    {KeyF12, AccelCtrl, 40071},
    {KeyF11, AccelCtrl | AccelShift, 40183},
    {KeyF12, AccelCtrl | AccelShift, 40184},
    {KeyR, AccelCtrl | AccelShift, 40096},
    {KeyL, AccelCtrl | AccelShift, 40095},
    {KeyR, AccelCtrl | AccelAlt, 40267},
    {KeyU, AccelCtrl | AccelShift, 40097},
    {KeyD, AccelCtrl | AccelShift, 40098},
    {KeyU, AccelCtrl | AccelAlt, 40186},
    {KeyD, AccelCtrl | AccelAlt, 40185},
    {KeyH, AccelCtrl | AccelShift, 40141},
    {KeyN, AccelCtrl | AccelShift, 40142},
    {Key0, AccelCtrl, 40240},
    {Key1, AccelCtrl, 40241},
    {Key2, AccelCtrl, 40242},
    {Key3, AccelCtrl, 40243},
    {Key4, AccelCtrl, 40244},
    {Key5, AccelCtrl, 40245},
    {Key6, AccelCtrl, 40246},
    {Key7, AccelCtrl, 40247},
    {Key8, AccelCtrl, 40248},
    {Key9, AccelCtrl, 40249},
    {Key0, AccelCtrl | AccelAlt, 40270},
    {Key1, AccelCtrl | AccelAlt, 40271},
    {Key2, AccelCtrl | AccelAlt, 40272},
    {Key3, AccelCtrl | AccelAlt, 40273},
    {Key4, AccelCtrl | AccelAlt, 40274},
    {Key5, AccelCtrl | AccelAlt, 40275},
    {Key6, AccelCtrl | AccelAlt, 40276},
    {Key7, AccelCtrl | AccelAlt, 40277},
    {Key8, AccelCtrl | AccelAlt, 40278},
    {Key9, AccelCtrl | AccelAlt, 40279},
    {KeyP, AccelNone, 40025},
    {KeyO, AccelNone, 40026},
    {KeyRight, AccelAlt, 40101},
    {KeyLeft, AccelAlt, 40102},
    {KeyLeft, AccelCtrl, 40123},
    {KeyHome, AccelCtrl | AccelShift, 40137},
    {Key1, AccelKeypad, 40148},
    {Key1, AccelKeypad | AccelShift, 40149},
    {Key1, AccelKeypad | AccelCtrl, 40150},
    {Key1, AccelKeypad | AccelCtrl | AccelShift, 40151},
    {Key2, AccelKeypad, 40152},
    {Key2, AccelKeypad | AccelShift, 40153},
    {Key2, AccelKeypad | AccelCtrl, 40154},
    {Key2, AccelKeypad | AccelCtrl | AccelShift, 40155},
    {Key3, AccelKeypad, 40156},
    {Key3, AccelKeypad | AccelShift, 40157},
    {Key3, AccelKeypad | AccelCtrl, 40158},
    {Key3, AccelKeypad | AccelCtrl | AccelShift, 40159},
    {Key4, AccelKeypad, 40160},
    {Key4, AccelKeypad | AccelShift, 40161},
    {Key4, AccelKeypad | AccelCtrl, 40162},
    {Key4, AccelKeypad | AccelCtrl | AccelShift, 40163},
    {Key5, AccelKeypad, 40164},
    {Key5, AccelKeypad | AccelShift, 40165},
    {Key5, AccelKeypad | AccelCtrl, 40166},
    {Key5, AccelKeypad | AccelCtrl | AccelShift, 40167},
    {Key6, AccelKeypad, 40168},
    {Key6, AccelKeypad | AccelShift, 40169},
    {Key6, AccelKeypad | AccelCtrl, 40170},
    {Key6, AccelKeypad | AccelCtrl | AccelShift, 40171},
    {Key7, AccelKeypad, 40173},
    {Key8, AccelKeypad, 40174},
    {Key9, AccelKeypad, 40175},
    {KeyPlus, AccelKeypad, 40176},
    {KeyPeriod, AccelKeypad, 40172},
    {KeyEscape, AccelNone, 40178},
    {KeyDelete, AccelNone, 40177},
    {KeyBackspace, AccelNone, 40179},
    {KeyInsert, AccelNone, 40180},
    {KeySpace, AccelNone, 40136},
};

// Keys whose numeric-pad copy is a key of its own in the table.
bool KeypadDistinct(int key) {
    return (key >= Key0 && key <= Key9) || key == KeyPlus || key == KeyPeriod ||
           key == KeyMinus || key == KeyAsterisk || key == KeySlash;
}

// The digit under a shifted symbol: by the physical key (X11 key codes 10..19 are the digit
// row "1".."0"), else by the usual symbols of that row.
int ShiftedDigitKey(int key, unsigned scanCode) {
    if (scanCode >= 10 && scanCode <= 18) return Key1 + static_cast<int>(scanCode - 10);
    if (scanCode == 19) return Key0;
    switch (key) {
    case KeyExclam: return Key1;
    case KeyAtSign: return Key2;
    case KeyNumberSign: return Key3;
    case KeyDollar: return Key4;
    case KeyPercent: return Key5;
    case KeyAsciiCircum: return Key6;
    case KeyAmpersand: return Key7;
    case KeyAsterisk: return Key8;
    case KeyParenLeft: return Key9;
    case KeyParenRight: return Key0;
    default: return 0;
    }
}

}  // namespace

std::span<const Accelerator> AcceleratorTable() { return table; }

int FindAccelerator(int key, unsigned modifiers) {
    for (const Accelerator& a : table)
        if (a.key == key && a.modifiers == modifiers) return a.command;
    // Arrows, Delete and the like on the numeric pad act as the main keys.
    if ((modifiers & AccelKeypad) && !KeypadDistinct(key)) return FindAccelerator(key, modifiers & ~AccelKeypad);
    return 0;
}

int FindAccelerator(int key, unsigned modifiers, unsigned scanCode) {
    if (const int command = FindAccelerator(key, modifiers)) return command;
    if ((modifiers & AccelShift) && !(modifiers & AccelKeypad))
        if (const int digit = ShiftedDigitKey(key, scanCode)) return FindAccelerator(digit, modifiers);
    return 0;
}

}  // namespace tav::editor
