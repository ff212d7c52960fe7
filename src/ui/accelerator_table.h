// SPDX-License-Identifier: GPL-3.0-or-later
// Accelerator table 164: which key with which modifiers gives which command number.
#pragma once
#include <QKeyEvent>
#include <span>

namespace tav::ui {

enum AcceleratorModifier : unsigned {
    AccelNone = 0,
    AccelShift = 1,
    AccelCtrl = 2,
    AccelAlt = 4,
    AccelKeypad = 8,  // the key is on the numeric pad
};

struct Accelerator {
    int key;             // Qt::Key
    unsigned modifiers;  // AcceleratorModifier bits, matched exactly
    int command;
};

std::span<const Accelerator> AcceleratorTable();

// The command of a key press, or 0 when the table has none. Shift+digit is recognised by its
// digit whatever symbol the keyboard layout puts on it.
int FindAccelerator(int key, unsigned modifiers);
int FindAccelerator(const QKeyEvent& event);
// The AcceleratorModifier bits of a key event.
unsigned AcceleratorModifiers(const QKeyEvent& event);

}  // namespace tav::ui
