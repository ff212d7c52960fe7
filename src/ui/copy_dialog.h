// SPDX-License-Identifier: GPL-3.0-or-later
// The "Copy" dialog: a source range of one track copied to a destination, a number of times.
#pragma once
#include <string>

#include "edit/range_dialog_fields.h"
#include "ui/range_dialog.h"

class QGridLayout;

namespace tav::ui {

class CopyDialog : public RangeDialog {
    Q_OBJECT
public:
    explicit CopyDialog(DialogContext& context);
    void OnOk() override;

protected:
    // The multi-copy dialog has the same range fields and no track fields.
    CopyDialog(DialogContext& context, const QString& caption, bool trackFields);

    // The typed texts, kept alive while the checks read them.
    struct Texts {
        std::string sourceTrack, sourceMeasure, sourceStep, endMeasure, endStep;
        std::string destTrack, destMeasure, destStep, times;
        edit::CopyDialogFields View() const;
    };
    Texts ReadTexts() const;
    QGridLayout* fields_ = nullptr;

private:
    void FillDefaults(bool trackFields);
};

}  // namespace tav::ui
