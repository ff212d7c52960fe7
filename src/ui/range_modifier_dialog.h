// SPDX-License-Identifier: GPL-3.0-or-later
// The "Edit Pan", "Transpose" and "Edit Volume" dialogs: one layout, three modifiers.
#pragma once
#include "edit/range_dialog_fields.h"
#include "ui/range_dialog.h"

namespace tav::ui {

// Controls of the pan, transpose and volume dialogs.
enum class RangeModifierControl : int {
    Value = 1004,
    To = 1022,
    Up = 1029,
    Down = 1030,
    Track = 1032,
    From = 1033,
};

class RangeModifierDialog : public RangeDialog {
    Q_OBJECT
public:
    RangeModifierDialog(DialogContext& context, edit::ModifierDialog kind);
    void OnOk() override;

private:
    edit::ModifierDialog kind_;
};

}  // namespace tav::ui
