// SPDX-License-Identifier: GPL-3.0-or-later
// The "Copy" dialog's fields, defaults and OK.
#include "ui/copy_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "editor/workspace.h"
#include "ui/dialog_context.h"
#include "ui/editor_services.h"

namespace tav::ui {

// Builds the grid of boxes for a copy, fills in default texts and, on OK, runs the copy on the
// song. The CopyControl ids tie the steps together: a box made under an id gets its default and is
// read back through that id. OnOk collects the texts in a Texts, passes them to the check through
// View, and goes on to the undo record and the copy only when the check succeeds.
edit::CopyDialogFields CopyDialog::Texts::View() const {
    return {sourceTrack, sourceMeasure, sourceStep, endMeasure, endStep,
            destTrack,   destMeasure,   destStep,   times};
}

CopyDialog::CopyDialog(DialogContext& context) : CopyDialog(context, QStringLiteral("Copy"), true) {}

// Without track fields the remaining columns move one to the left: the first Measure column is 2
// with them and 1 without. Row 0 holds the headings, row 1 the source range and row 2 the
// destination.
CopyDialog::CopyDialog(DialogContext& context, const QString& caption, bool trackFields)
    : RangeDialog(context, caption) {
    auto* layout = new QVBoxLayout(this);
    fields_ = new QGridLayout;
    layout->addLayout(fields_);

    // Columns: name, track, measure, step, "~", measure, step.
    int column = 1;
    // The increment belongs to the condition, so the column advances only when a track heading is
    // placed. The two rows below repeat the pattern to stay lined up with the headings.
    if (trackFields) fields_->addWidget(new QLabel(QStringLiteral("Track"), this), 0, column++);
    fields_->addWidget(new QLabel(QStringLiteral("Measure"), this), 0, column);
    fields_->addWidget(new QLabel(QStringLiteral("Step"), this), 0, column + 1);
    fields_->addWidget(new QLabel(QStringLiteral("Measure"), this), 0, column + 3);
    fields_->addWidget(new QLabel(QStringLiteral("Step"), this), 0, column + 4);

    fields_->addWidget(new QLabel(QStringLiteral("From"), this), 1, 0);
    column = 1;
    if (trackFields) fields_->addWidget(MakeEdit(CopyControl::SourceTrack, false, 36), 1, column++);
    fields_->addWidget(MakeEdit(CopyControl::SourceMeasure, true), 1, column);
    fields_->addWidget(MakeEdit(CopyControl::SourceStep, true), 1, column + 1);
    fields_->addWidget(new QLabel(QStringLiteral("~"), this), 1, column + 2, Qt::AlignCenter);
    fields_->addWidget(MakeEdit(CopyControl::EndMeasure, true), 1, column + 3);
    fields_->addWidget(MakeEdit(CopyControl::EndStep, true), 1, column + 4);

    fields_->addWidget(new QLabel(QStringLiteral("To"), this), 2, 0);
    column = 1;
    if (trackFields) fields_->addWidget(MakeEdit(CopyControl::DestTrack, false, 36), 2, column++);
    fields_->addWidget(MakeEdit(CopyControl::DestMeasure, true), 2, column);
    fields_->addWidget(MakeEdit(CopyControl::DestStep, true), 2, column + 1);
    fields_->addWidget(new QLabel(QStringLiteral("Times"), this), 2, column + 3, Qt::AlignRight);
    fields_->addWidget(MakeEdit(CopyControl::Times, true), 2, column + 4);

    AddOkCancel(layout);
    // Comes last because defaults are set by control id, and the boxes carrying those ids are made
    // above.
    FillDefaults(trackFields);
}

void CopyDialog::FillDefaults(bool trackFields) {
    const edit::CopyDialogTexts t = CopyDefaults();
    // The dialog variant without track fields never makes these two boxes, so their defaults are
    // skipped.
    if (trackFields) {
        SetDefault(CopyControl::SourceTrack, t.sourceTrack);
        SetDefault(CopyControl::DestTrack, t.destTrack);
    }
    SetDefault(CopyControl::SourceMeasure, t.sourceMeasure);
    SetDefault(CopyControl::SourceStep, t.sourceStep);
    SetDefault(CopyControl::EndMeasure, t.endMeasure);
    SetDefault(CopyControl::EndStep, t.endStep);
    SetDefault(CopyControl::DestMeasure, t.destMeasure);
    SetDefault(CopyControl::DestStep, t.destStep);
    SetDefault(CopyControl::Times, t.times);
}

// The values are matched by position, so their order must follow the member order of Texts. All
// are strings, so a swapped pair would still compile.
CopyDialog::Texts CopyDialog::ReadTexts() const {
    using C = CopyControl;
    return {Field(C::SourceTrack), Field(C::SourceMeasure), Field(C::SourceStep),
            Field(C::EndMeasure),  Field(C::EndStep),       Field(C::DestTrack),
            Field(C::DestMeasure), Field(C::DestStep),      Field(C::Times)};
}

void CopyDialog::OnOk() {
    const Texts texts = ReadTexts();
    const edit::CopyDialogResult checked = edit::CheckCopyDialog(texts.View(), StepsPerMeasure());
    if (Failed(checked.error)) return;
    // Must come before RunCopyDialog, which changes the song, so that undo records the state
    // before the copy. A failed check has already returned and leaves no undo step.
    RecordUndo();
    Confirm(edit::RunCopyDialog(*context_.workspace.song, checked.request));
}

}  // namespace tav::ui
