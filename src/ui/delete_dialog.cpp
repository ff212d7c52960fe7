// SPDX-License-Identifier: GPL-3.0-or-later
// The "Delete" dialog's fields, defaults and OK.
#include "ui/delete_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "edit/range_dialog_fields.h"
#include "editor/workspace.h"
#include "ui/dialog_context.h"
#include "ui/editor_services.h"

namespace tav::ui {

// Builds three boxes, fills them with the measure range the base class proposes, and on OK turns
// their texts into a checked range whose measures are cleared in the song.
DeleteDialog::DeleteDialog(DialogContext& context) : RangeDialog(context, QStringLiteral("Delete")) {
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    QWidget* track = MakeEdit(DeleteControl::Track, false, 36);
    QWidget* from = MakeEdit(DeleteControl::From, true);
    QWidget* to = MakeEdit(DeleteControl::To, true);
    // The ampersand marks the shortcut letter; "To" uses its o because "Track" already takes the
    // T.
    grid->addWidget(MakeLabel(QStringLiteral("&Track"), track), 0, 0);
    grid->addWidget(MakeLabel(QStringLiteral("&From"), from), 0, 1);
    grid->addWidget(MakeLabel(QStringLiteral("T&o"), to), 0, 2);
    grid->addWidget(track, 1, 0);
    grid->addWidget(from, 1, 1);
    grid->addWidget(to, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("(measures)"), this), 1, 3);
    AddOkCancel(layout);

    const edit::MeasureRangeTexts t = RangeDefaults();
    SetDefault(DeleteControl::Track, t.track);
    SetDefault(DeleteControl::From, t.fromMeasure);
    SetDefault(DeleteControl::To, t.toMeasure);
}

void DeleteDialog::OnOk() {
    const std::string track = Field(DeleteControl::Track), from = Field(DeleteControl::From),
                      to = Field(DeleteControl::To);
    // Everything is checked before the first change, so ignored or failing input returns here with
    // no undo step and the song untouched.
    const edit::DeleteDialogResult checked = edit::CheckDeleteDialog({track, from, to}, StepsPerMeasure());
    if (checked.ignored || Failed(checked.error)) return;
    // The undo step has to come before RunDeleteDialog, while the song still holds the notes about
    // to be cleared.
    RecordUndo();
    Confirm(edit::RunDeleteDialog(*context_.workspace.song, checked.range));
}

}  // namespace tav::ui
