// SPDX-License-Identifier: GPL-3.0-or-later
// Accelerator table 164: which key with which modifiers gives which command number.
#pragma once
#include <Qt>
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

// The command of a key with these modifiers, or 0 when the table has none.
int FindAccelerator(int key, unsigned modifiers);

}  // namespace tav::ui
