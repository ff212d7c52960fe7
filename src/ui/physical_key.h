// SPDX-License-Identifier: GPL-3.0-or-later
// Where keys sit on a US keyboard, and the physical key of a key event from its native scan code.
#pragma once

namespace tav::ui {

// Physical keys are Linux input event codes (see editor::PhysicalKey); xkb key codes, which X11 and
// Wayland report as native scan codes, are these plus 8.
inline constexpr unsigned XkbKeyCodeOffset = 8;

// The Qt key a US layout gives, unshifted, at a physical key of its main block (the digit row,
// the letter rows, their punctuation, Tab and the left Shift): Qt::Key_1 at 2, Qt::Key_A at 30,
// Qt::Key_Comma at 51. 0 for any other key.
int UsKeyAt(int physicalKey);
// The physical key at which a US layout gives qtKey, shifted or not (Qt::Key_Exclam and
// Qt::Key_1 are both at 2); 0 when the table has no such key.
int UsPositionOf(int qtKey);

// The physical key of a native scan code when the scan codes are xkb key codes; 0 when they
// are not, or the code names no physical key.
int ScanCodePosition(unsigned nativeScanCode, bool xkbScanCodes);
// The physical key of a key event: by its scan code where that is known, else the US place of
// its Qt key. 0 when neither is known.
int PhysicalKeyCode(unsigned nativeScanCode, int qtKey, bool xkbScanCodes);
// True when this session's native scan codes are xkb key codes (X11, Wayland).
bool NativeScanCodesAreXkb();

// True for Qt::Key_A..Qt::Key_Z and Qt::Key_0..Qt::Key_9.
bool IsLetterOrDigitKey(int qtKey);
bool IsDigitKey(int qtKey);

}  // namespace tav::ui
