// SPDX-License-Identifier: GPL-3.0-or-later
// The "Edit Pan", "Transpose" and "Edit Volume" dialogs: one layout, three modifiers.
#pragma once
#include "edit/range_dialog_fields.h"
#include "ui/range_dialog.h"

namespace tav::ui {

class RangeModifierDialog : public RangeDialog {
    Q_OBJECT
public:
    RangeModifierDialog(DialogContext& context, edit::ModifierDialog kind);
    void OnOk() override;

private:
    edit::ModifierDialog kind_;
};

}  // namespace tav::ui
