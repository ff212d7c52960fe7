// SPDX-License-Identifier: GPL-3.0-or-later
// Accelerator table 164 and the matching of key events against it.
#include "ui/accelerator_table.h"

namespace tav::ui {
namespace {

// Turns a key and its modifiers into a command number, with 0 meaning no command. A key event is
// reduced to AcceleratorModifier bits and looked up in this constant table, where key and bits
// must both match exactly: plain Q gives 40036 and Shift+Q gives 40083. When no row fits, a
// numeric-pad key may be retried as the main key, and a shifted symbol as the digit on the same
// key. The functions only read the table and keep no state, so they can be called in any order.
constexpr Accelerator table[] = {
    {Qt::Key_1, AccelNone, 40028},
    {Qt::Key_2, AccelNone, 40029},
    {Qt::Key_3, AccelNone, 40030},
    {Qt::Key_4, AccelNone, 40031},
    {Qt::Key_5, AccelNone, 40032},
    {Qt::Key_6, AccelNone, 40033},
    {Qt::Key_7, AccelNone, 40034},
    {Qt::Key_8, AccelNone, 40035},
    {Qt::Key_Q, AccelNone, 40036},
    {Qt::Key_W, AccelNone, 40037},
    {Qt::Key_E, AccelNone, 40038},
    {Qt::Key_R, AccelNone, 40039},
    {Qt::Key_T, AccelNone, 40040},
    {Qt::Key_Y, AccelNone, 40041},
    {Qt::Key_U, AccelNone, 40042},
    {Qt::Key_I, AccelNone, 40043},
    {Qt::Key_1, AccelShift, 40075},
    {Qt::Key_2, AccelShift, 40076},
    {Qt::Key_3, AccelShift, 40077},
    {Qt::Key_4, AccelShift, 40078},
    {Qt::Key_5, AccelShift, 40079},
    {Qt::Key_6, AccelShift, 40080},
    {Qt::Key_7, AccelShift, 40081},
    {Qt::Key_8, AccelShift, 40082},
    {Qt::Key_Q, AccelShift, 40083},
    {Qt::Key_W, AccelShift, 40084},
    {Qt::Key_E, AccelShift, 40085},
    {Qt::Key_R, AccelShift, 40086},
    {Qt::Key_T, AccelShift, 40087},
    {Qt::Key_Y, AccelShift, 40088},
    {Qt::Key_U, AccelShift, 40089},
    {Qt::Key_I, AccelShift, 40090},
    {Qt::Key_F1, AccelNone, 40027},
    {Qt::Key_F2, AccelNone, 40044},
    {Qt::Key_F3, AccelNone, 40045},
    {Qt::Key_F4, AccelNone, 40072},
    {Qt::Key_F4, AccelCtrl, 40073},
    {Qt::Key_F4, AccelShift, 40074},
    {Qt::Key_F4, AccelCtrl | AccelShift, 40260},
    {Qt::Key_F2, AccelCtrl, 40047},
    {Qt::Key_F3, AccelCtrl, 40048},
    {Qt::Key_Delete, AccelCtrl, 40046},
    {Qt::Key_O, AccelCtrl, 40022},
    {Qt::Key_S, AccelCtrl, 40023},
    {Qt::Key_S, AccelCtrl | AccelShift, 40024},
    {Qt::Key_I, AccelCtrl | AccelAlt, 40266},
    {Qt::Key_M, AccelCtrl | AccelAlt, 40264},
    {Qt::Key_H, AccelCtrl | AccelAlt, 40268},
    {Qt::Key_Z, AccelCtrl, 40107},
    {Qt::Key_Y, AccelCtrl, 40109},
    {Qt::Key_A, AccelCtrl, 40112},
    {Qt::Key_D, AccelCtrl, 40113},
    {Qt::Key_G, AccelCtrl, 40115},
    {Qt::Key_T, AccelCtrl, 40119},
    {Qt::Key_F7, AccelNone, 40284},
    {Qt::Key_F8, AccelNone, 40285},
    {Qt::Key_F9, AccelNone, 40105},
    {Qt::Key_F9, AccelCtrl, 40122},
    {Qt::Key_F9, AccelShift, 40280},
    {Qt::Key_F9, AccelCtrl | AccelAlt, 40140},
    {Qt::Key_F10, AccelCtrl | AccelAlt, 40288},
    {Qt::Key_F11, AccelNone, 40066},
    {Qt::Key_F12, AccelNone, 40067},
    {Qt::Key_F11, AccelShift, 40068},
    {Qt::Key_F12, AccelShift, 40069},
    {Qt::Key_F11, AccelCtrl, 40070},
    {Qt::Key_F12, AccelCtrl, 40071},
    {Qt::Key_F11, AccelCtrl | AccelShift, 40183},
    {Qt::Key_F12, AccelCtrl | AccelShift, 40184},
    {Qt::Key_R, AccelCtrl | AccelShift, 40096},
    {Qt::Key_L, AccelCtrl | AccelShift, 40095},
    {Qt::Key_R, AccelCtrl | AccelAlt, 40267},
    {Qt::Key_U, AccelCtrl | AccelShift, 40097},
    {Qt::Key_D, AccelCtrl | AccelShift, 40098},
    {Qt::Key_U, AccelCtrl | AccelAlt, 40186},
    {Qt::Key_D, AccelCtrl | AccelAlt, 40185},
    {Qt::Key_H, AccelCtrl | AccelShift, 40141},
    {Qt::Key_N, AccelCtrl | AccelShift, 40142},
    {Qt::Key_0, AccelCtrl, 40240},
    {Qt::Key_1, AccelCtrl, 40241},
    {Qt::Key_2, AccelCtrl, 40242},
    {Qt::Key_3, AccelCtrl, 40243},
    {Qt::Key_4, AccelCtrl, 40244},
    {Qt::Key_5, AccelCtrl, 40245},
    {Qt::Key_6, AccelCtrl, 40246},
    {Qt::Key_7, AccelCtrl, 40247},
    {Qt::Key_8, AccelCtrl, 40248},
    {Qt::Key_9, AccelCtrl, 40249},
    {Qt::Key_0, AccelCtrl | AccelAlt, 40270},
    {Qt::Key_1, AccelCtrl | AccelAlt, 40271},
    {Qt::Key_2, AccelCtrl | AccelAlt, 40272},
    {Qt::Key_3, AccelCtrl | AccelAlt, 40273},
    {Qt::Key_4, AccelCtrl | AccelAlt, 40274},
    {Qt::Key_5, AccelCtrl | AccelAlt, 40275},
    {Qt::Key_6, AccelCtrl | AccelAlt, 40276},
    {Qt::Key_7, AccelCtrl | AccelAlt, 40277},
    {Qt::Key_8, AccelCtrl | AccelAlt, 40278},
    {Qt::Key_9, AccelCtrl | AccelAlt, 40279},
    {Qt::Key_P, AccelNone, 40025},
    {Qt::Key_O, AccelNone, 40026},
    {Qt::Key_Right, AccelAlt, 40101},
    {Qt::Key_Left, AccelAlt, 40102},
    {Qt::Key_Left, AccelCtrl, 40123},
    {Qt::Key_Home, AccelCtrl | AccelShift, 40137},
    {Qt::Key_1, AccelKeypad, 40148},
    {Qt::Key_1, AccelKeypad | AccelShift, 40149},
    {Qt::Key_1, AccelKeypad | AccelCtrl, 40150},
    {Qt::Key_1, AccelKeypad | AccelCtrl | AccelShift, 40151},
    {Qt::Key_2, AccelKeypad, 40152},
    {Qt::Key_2, AccelKeypad | AccelShift, 40153},
    {Qt::Key_2, AccelKeypad | AccelCtrl, 40154},
    {Qt::Key_2, AccelKeypad | AccelCtrl | AccelShift, 40155},
    {Qt::Key_3, AccelKeypad, 40156},
    {Qt::Key_3, AccelKeypad | AccelShift, 40157},
    {Qt::Key_3, AccelKeypad | AccelCtrl, 40158},
    {Qt::Key_3, AccelKeypad | AccelCtrl | AccelShift, 40159},
    {Qt::Key_4, AccelKeypad, 40160},
    {Qt::Key_4, AccelKeypad | AccelShift, 40161},
    {Qt::Key_4, AccelKeypad | AccelCtrl, 40162},
    {Qt::Key_4, AccelKeypad | AccelCtrl | AccelShift, 40163},
    {Qt::Key_5, AccelKeypad, 40164},
    {Qt::Key_5, AccelKeypad | AccelShift, 40165},
    {Qt::Key_5, AccelKeypad | AccelCtrl, 40166},
    {Qt::Key_5, AccelKeypad | AccelCtrl | AccelShift, 40167},
    {Qt::Key_6, AccelKeypad, 40168},
    {Qt::Key_6, AccelKeypad | AccelShift, 40169},
    {Qt::Key_6, AccelKeypad | AccelCtrl, 40170},
    {Qt::Key_6, AccelKeypad | AccelCtrl | AccelShift, 40171},
    {Qt::Key_7, AccelKeypad, 40173},
    {Qt::Key_8, AccelKeypad, 40174},
    {Qt::Key_9, AccelKeypad, 40175},
    {Qt::Key_Plus, AccelKeypad, 40176},
    {Qt::Key_Period, AccelKeypad, 40172},
    {Qt::Key_Escape, AccelNone, 40178},
    {Qt::Key_Delete, AccelNone, 40177},
    {Qt::Key_Backspace, AccelNone, 40179},
    {Qt::Key_Insert, AccelNone, 40180},
    {Qt::Key_Space, AccelNone, 40136},
};

// Keys whose numeric-pad copy is a key of its own in the table.
bool KeypadDistinct(int key) {
    // FindAccelerator drops the keypad bit only for keys not named here. Keypad 7 with Ctrl
    // therefore finds nothing instead of falling back to Ctrl+7 (40247). Minus, asterisk and slash
    // have no keypad row, but listing them keeps their keypad copies from matching a main-key row
    // added later. The range test relies on Qt numbering Key_0 to Key_9 without gaps.
    return (key >= Qt::Key_0 && key <= Qt::Key_9) || key == Qt::Key_Plus || key == Qt::Key_Period ||
           key == Qt::Key_Minus || key == Qt::Key_Asterisk || key == Qt::Key_Slash;
}

// The digit under a shifted symbol: by the physical key (X11 key codes 10..19 are the digit
// row "1".."0"), else by the usual symbols of that row.
int ShiftedDigitKey(const QKeyEvent& event) {
    // The key code is tried before the symbol because the symbol depends on the layout. Shift+7 on
    // a German keyboard types a slash, which the switch below does not know, but its code 16 gives
    // Key_1 + 6, which is Key_7.
    const quint32 code = event.nativeScanCode();
    if (code >= 10 && code <= 18) return Qt::Key_1 + static_cast<int>(code - 10);
    // Zero needs its own line: its key stands after 9 on the keyboard, while Key_0 comes just
    // before Key_1 in Qt's numbering, so the sum above would give the key after Key_9.
    if (code == 19) return Qt::Key_0;
    // Reached when the code is outside 10..19, which includes the 0 Qt reports for an event
    // without a scan code. These pairs follow the US digit row, so an asterisk means 8.
    switch (event.key()) {
    case Qt::Key_Exclam: return Qt::Key_1;
    case Qt::Key_At: return Qt::Key_2;
    case Qt::Key_NumberSign: return Qt::Key_3;
    case Qt::Key_Dollar: return Qt::Key_4;
    case Qt::Key_Percent: return Qt::Key_5;
    case Qt::Key_AsciiCircum: return Qt::Key_6;
    case Qt::Key_Ampersand: return Qt::Key_7;
    case Qt::Key_Asterisk: return Qt::Key_8;
    case Qt::Key_ParenLeft: return Qt::Key_9;
    case Qt::Key_ParenRight: return Qt::Key_0;
    default: return 0;
    }
}

}  // namespace

// The span points at the static array, so it stays valid for the whole run and the caller owns
// nothing.
std::span<const Accelerator> AcceleratorTable() { return table; }

// Scans from the top and returns the first row that fits, so a second row with the same key and
// modifiers would never be reached. The keypad retry clears the bit that allows it, so the
// function calls itself at most once. Keypad Left with Ctrl has no row of its own and comes back
// as Ctrl+Left, 40123.
int FindAccelerator(int key, unsigned modifiers) {
    for (const Accelerator& a : table)
        if (a.key == key && a.modifiers == modifiers) return a.command;
    // Arrows, Delete and the like on the numeric pad act as the main keys.
    if ((modifiers & AccelKeypad) && !KeypadDistinct(key)) return FindAccelerator(key, modifiers & ~AccelKeypad);
    return 0;
}

// Each modifier sets its own bit, so Ctrl+Shift gives 2 | 1 = 3 whatever the order of pressing.
// Modifiers without a bit here, such as Meta, are left out and do not affect the match.
unsigned AcceleratorModifiers(const QKeyEvent& event) {
    const Qt::KeyboardModifiers m = event.modifiers();
    unsigned bits = AccelNone;
    if (m & Qt::ShiftModifier) bits |= AccelShift;
    if (m & Qt::ControlModifier) bits |= AccelCtrl;
    if (m & Qt::AltModifier) bits |= AccelAlt;
    if (m & Qt::KeypadModifier) bits |= AccelKeypad;
    return bits;
}

int FindAccelerator(const QKeyEvent& event) {
    const unsigned modifiers = AcceleratorModifiers(event);
    // The key as the layout reports it goes first, so a layout that types digits with Shift
    // matches the Shift+digit rows directly. Since 0 stands for no match, no row may use 0 as its
    // command.
    if (const int command = FindAccelerator(event.key(), modifiers)) return command;
    // With Shift held, the 1 key of a US keyboard arrives as an exclamation mark, which has no
    // row. Mapped back to Key_1 with the Shift bit kept, it gives 40075. Keypad keys stay out
    // because the keypad asterisk would otherwise be read as the 8 of the digit row.
    if ((modifiers & AccelShift) && !(modifiers & AccelKeypad))
        if (const int digit = ShiftedDigitKey(event)) return FindAccelerator(digit, modifiers);
    return 0;
}

}  // namespace tav::ui
