// SPDX-License-Identifier: GPL-3.0-or-later
// The "Multi-Copy" dialog: one range copied within each ticked track.
#pragma once
#include <array>

#include "ui/copy_dialog.h"

namespace tav::ui {

// Buttons of the "Multi Copy" dialog (its track boxes are MultiCopyBoxes).
enum class MultiCopyControl : int {
    All = 1044,
    Current = 1045,
};

// Check boxes of tracks 0..15.
inline constexpr std::array<int, 16> MultiCopyBoxes = {1034, 1010, 1011, 1012, 1013, 1014, 1015, 1016,
                                                        1017, 1018, 1019, 1024, 1026, 1029, 1030, 1031};

class MultiCopyDialog : public CopyDialog {
    Q_OBJECT
public:
    explicit MultiCopyDialog(DialogContext& context);
    void OnOk() override;
};

}  // namespace tav::ui
