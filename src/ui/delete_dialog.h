// SPDX-License-Identifier: GPL-3.0-or-later
// The "Delete" dialog: clears whole measures of one track.
#pragma once
#include "ui/range_dialog.h"

namespace tav::ui {

class DeleteDialog : public RangeDialog {
    Q_OBJECT
public:
    explicit DeleteDialog(DialogContext& context);
    void OnOk() override;
};

}  // namespace tav::ui
