// SPDX-License-Identifier: GPL-3.0-or-later
// The "Copy" dialog's fields, defaults and OK.
#include "ui/copy_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/dialog_context.h"
#include "ui/editor_services.h"
#include "ui/workspace.h"

namespace tav::ui {

edit::CopyDialogFields CopyDialog::Texts::View() const {
    return {sourceTrack, sourceMeasure, sourceStep, endMeasure, endStep,
            destTrack,   destMeasure,   destStep,   times};
}

CopyDialog::CopyDialog(DialogContext& context) : CopyDialog(context, QStringLiteral("Copy"), true) {}

CopyDialog::CopyDialog(DialogContext& context, const QString& caption, bool trackFields)
    : RangeDialog(context, caption) {
    auto* layout = new QVBoxLayout(this);
    fields_ = new QGridLayout;
    layout->addLayout(fields_);

    // Columns: name, track, measure, step, "~", measure, step.
    int column = 1;
    if (trackFields) fields_->addWidget(new QLabel(QStringLiteral("Track"), this), 0, column++);
    fields_->addWidget(new QLabel(QStringLiteral("Measure"), this), 0, column);
    fields_->addWidget(new QLabel(QStringLiteral("Step"), this), 0, column + 1);
    fields_->addWidget(new QLabel(QStringLiteral("Measure"), this), 0, column + 3);
    fields_->addWidget(new QLabel(QStringLiteral("Step"), this), 0, column + 4);

    fields_->addWidget(new QLabel(QStringLiteral("From"), this), 1, 0);
    column = 1;
    if (trackFields) fields_->addWidget(MakeEdit(1026, false, 36), 1, column++);
    fields_->addWidget(MakeEdit(1027, true), 1, column);
    fields_->addWidget(MakeEdit(1028, true), 1, column + 1);
    fields_->addWidget(new QLabel(QStringLiteral("~"), this), 1, column + 2, Qt::AlignCenter);
    fields_->addWidget(MakeEdit(1020, true), 1, column + 3);
    fields_->addWidget(MakeEdit(1021, true), 1, column + 4);

    fields_->addWidget(new QLabel(QStringLiteral("To"), this), 2, 0);
    column = 1;
    if (trackFields) fields_->addWidget(MakeEdit(1005, false, 36), 2, column++);
    fields_->addWidget(MakeEdit(1022, true), 2, column);
    fields_->addWidget(MakeEdit(1023, true), 2, column + 1);
    fields_->addWidget(new QLabel(QStringLiteral("Times"), this), 2, column + 3, Qt::AlignRight);
    fields_->addWidget(MakeEdit(1025, true), 2, column + 4);

    AddOkCancel(layout);
    FillDefaults(trackFields);
}

void CopyDialog::FillDefaults(bool trackFields) {
    const edit::CopyDialogTexts t = CopyDefaults();
    if (trackFields) {
        SetDefault(1026, t.sourceTrack);
        SetDefault(1005, t.destTrack);
    }
    SetDefault(1027, t.sourceMeasure);
    SetDefault(1028, t.sourceStep);
    SetDefault(1020, t.endMeasure);
    SetDefault(1021, t.endStep);
    SetDefault(1022, t.destMeasure);
    SetDefault(1023, t.destStep);
    SetDefault(1025, t.times);
}

CopyDialog::Texts CopyDialog::ReadTexts() const {
    return {Field(1026), Field(1027), Field(1028), Field(1020), Field(1021),
            Field(1005), Field(1022), Field(1023), Field(1025)};
}

void CopyDialog::OnOk() {
    const Texts texts = ReadTexts();
    const edit::CopyDialogResult checked = edit::CheckCopyDialog(texts.View(), StepsPerMeasure());
    if (Failed(checked.error)) return;
    RecordUndo();
    Confirm(edit::RunCopyDialog(*context_.workspace.song, checked.request));
}

}  // namespace tav::ui
