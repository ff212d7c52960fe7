// SPDX-License-Identifier: GPL-3.0-or-later
// The "Copy" dialog: a source range of one track copied to a destination, a number of times.
#pragma once
#include <string>

#include "edit/range_dialog_fields.h"
#include "ui/range_dialog.h"

class QGridLayout;

namespace tav::ui {

// Boxes of the "Copy" dialog (also in "Multi Copy").
enum class CopyControl : int {
    DestTrack = 1005,
    EndMeasure = 1020,
    EndStep = 1021,
    DestMeasure = 1022,
    DestStep = 1023,
    Times = 1025,
    SourceTrack = 1026,
    SourceMeasure = 1027,
    SourceStep = 1028,
};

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
