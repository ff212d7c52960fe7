// SPDX-License-Identifier: GPL-3.0-or-later
// The "Swap Tracks" dialog: exchanges the events and instruments of two tracks.
#pragma once
#include "ui/range_dialog.h"

namespace tav::ui {

// Boxes of the "Swap" dialog.
enum class SwapControl : int {
    RightTrack = 1005,
    LeftTrack = 1026,
};

class SwapDialog : public RangeDialog {
    Q_OBJECT
public:
    explicit SwapDialog(DialogContext& context);
    void OnOk() override;
};

}  // namespace tav::ui
