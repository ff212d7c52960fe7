// SPDX-License-Identifier: GPL-3.0-or-later
// The "Memory Usage" dialog: used and free event records of every track's pool.
#pragma once
#include "ui/field_dialog.h"

namespace tav::ui {

struct DialogContext;

// Shows the counts taken when it opened. OK and the title bar's close button close it; Escape
// does not.
class MemoryUsageDialog : public FieldDialog {
    Q_OBJECT
public:
    explicit MemoryUsageDialog(DialogContext& context);
    ~MemoryUsageDialog() override;

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    DialogContext& context_;
};

}  // namespace tav::ui
