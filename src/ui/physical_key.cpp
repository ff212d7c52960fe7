// SPDX-License-Identifier: GPL-3.0-or-later
// The US keyboard's main block by physical key, shared by the playing keyboard and the accelerators.
#include "ui/physical_key.h"

#include <QGuiApplication>
#include <QString>

#include "editor/playing_keyboard.h"

namespace tav::ui {
namespace {

// Translates between key positions and Qt keys through one table of the US layout, searched from
// the top in both directions. For a key event the scan code is tried first and the table serves as
// the fallback. Zero means "no key" in results, and in the table it marks a missing shifted key.
struct UsKey {
    int physical;  // Linux input event code
    int key;       // Qt key without Shift
    int shifted;   // Qt key with Shift, 0 when the same or none
};

constexpr UsKey UsKeys[] = {
    {2, Qt::Key_1, Qt::Key_Exclam},
    {3, Qt::Key_2, Qt::Key_At},
    {4, Qt::Key_3, Qt::Key_NumberSign},
    {5, Qt::Key_4, Qt::Key_Dollar},
    {6, Qt::Key_5, Qt::Key_Percent},
    {7, Qt::Key_6, Qt::Key_AsciiCircum},
    {8, Qt::Key_7, Qt::Key_Ampersand},
    {9, Qt::Key_8, Qt::Key_Asterisk},
    {10, Qt::Key_9, Qt::Key_ParenLeft},
    {11, Qt::Key_0, Qt::Key_ParenRight},
    {12, Qt::Key_Minus, Qt::Key_Underscore},
    {13, Qt::Key_Equal, Qt::Key_Plus},
    {editor::PhysicalTab, Qt::Key_Tab, Qt::Key_Backtab},
    {16, Qt::Key_Q, 0},
    {17, Qt::Key_W, 0},
    {18, Qt::Key_E, 0},
    {19, Qt::Key_R, 0},
    {20, Qt::Key_T, 0},
    {21, Qt::Key_Y, 0},
    {22, Qt::Key_U, 0},
    {23, Qt::Key_I, 0},
    {24, Qt::Key_O, 0},
    {25, Qt::Key_P, 0},
    {26, Qt::Key_BracketLeft, Qt::Key_BraceLeft},
    {27, Qt::Key_BracketRight, Qt::Key_BraceRight},
    {30, Qt::Key_A, 0},
    {31, Qt::Key_S, 0},
    {32, Qt::Key_D, 0},
    {33, Qt::Key_F, 0},
    {34, Qt::Key_G, 0},
    {35, Qt::Key_H, 0},
    {36, Qt::Key_J, 0},
    {37, Qt::Key_K, 0},
    {38, Qt::Key_L, 0},
    {39, Qt::Key_Semicolon, Qt::Key_Colon},
    {40, Qt::Key_Apostrophe, Qt::Key_QuoteDbl},
    {41, Qt::Key_QuoteLeft, Qt::Key_AsciiTilde},
    {editor::PhysicalLeftShift, Qt::Key_Shift, 0},
    {43, Qt::Key_Backslash, Qt::Key_Bar},
    {44, Qt::Key_Z, 0},
    {45, Qt::Key_X, 0},
    {46, Qt::Key_C, 0},
    {47, Qt::Key_V, 0},
    {48, Qt::Key_B, 0},
    {49, Qt::Key_N, 0},
    {50, Qt::Key_M, 0},
    {51, Qt::Key_Comma, Qt::Key_Less},
    {52, Qt::Key_Period, Qt::Key_Greater},
    {53, Qt::Key_Slash, Qt::Key_Question},
};

}  // namespace

int UsKeyAt(int physicalKey) {
    for (const UsKey& k : UsKeys)
        if (k.physical == physicalKey) return k.key;
    return 0;
}

int UsPositionOf(int qtKey) {
    // Letters have 0 as their shifted key, so without this check a lookup of 0 would match the
    // entry for Q and return 16.
    if (qtKey == 0) return 0;
    for (const UsKey& k : UsKeys)
        if (k.key == qtKey || k.shifted == qtKey) return k.physical;
    return 0;
}

int ScanCodePosition(unsigned nativeScanCode, bool xkbScanCodes) {
    // The subtraction is unsigned and would wrap for codes below 8; code 8 itself would give 0,
    // which already means no key.
    if (!xkbScanCodes || nativeScanCode <= XkbKeyCodeOffset) return 0;
    const unsigned code = nativeScanCode - XkbKeyCodeOffset;
    // Scan code 38 gives 30, the place of A. Larger codes are dropped, so a result stays below
    // PhysicalKeyCount and can index a table of that size.
    return code < static_cast<unsigned>(editor::PhysicalKeyCount) ? static_cast<int>(code) : 0;
}

// Position wins over the letter. On a French layout the key right of Tab reports Qt::Key_A with
// scan code 24, which gives 16, its true place; the fallback alone would give 30.
int PhysicalKeyCode(unsigned nativeScanCode, int qtKey, bool xkbScanCodes) {
    if (const int position = ScanCodePosition(nativeScanCode, xkbScanCodes)) return position;
    return UsPositionOf(qtKey);
}

// The platform name is known only once the QGuiApplication exists, so call this after that. The
// prefix test also accepts variants such as "wayland-egl". Elsewhere the result is false and
// PhysicalKeyCode() goes by the Qt key alone.
bool NativeScanCodesAreXkb() {
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
}

bool IsDigitKey(int qtKey) { return qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9; }

bool IsLetterOrDigitKey(int qtKey) { return IsDigitKey(qtKey) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z); }

}  // namespace tav::ui
