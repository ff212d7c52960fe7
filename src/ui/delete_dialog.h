// SPDX-License-Identifier: GPL-3.0-or-later
// The "Delete" dialog: clears whole measures of one track.
#pragma once
#include "ui/range_dialog.h"

namespace tav::ui {

// Boxes of the "Delete" dialog.
enum class DeleteControl : int {
    Track = 1004,
    From = 1018,
    To = 1019,
};

class DeleteDialog : public RangeDialog {
    Q_OBJECT
public:
    explicit DeleteDialog(DialogContext& context);
    void OnOk() override;
};

}  // namespace tav::ui
