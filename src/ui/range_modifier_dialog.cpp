// SPDX-License-Identifier: GPL-3.0-or-later
// Fields, defaults and OK of the pan, transpose and volume dialogs.
#include "ui/range_modifier_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "editor/workspace.h"
#include "ui/dialog_context.h"
#include "ui/editor_services.h"

namespace tav::ui {
namespace {

// Builds one dialog for three range edits, which differ here only in their caption and in the kind
// handed to the check and run functions. The constructor lays out the fields and fills them from
// the selection; OnOk reads them back, checks them and applies the edit to the song. A kind
// outside the three gets an empty caption.
QString Caption(edit::ModifierDialog kind) {
    switch (kind) {
    case edit::ModifierDialog::Pan: return QStringLiteral("Edit Pan");
    case edit::ModifierDialog::Transpose: return QStringLiteral("Transpose");
    case edit::ModifierDialog::Volume: return QStringLiteral("Edit Volume");
    }
    return QString();
}

}  // namespace

RangeModifierDialog::RangeModifierDialog(DialogContext& context, edit::ModifierDialog kind)
    : RangeDialog(context, Caption(kind)), kind_(kind) {
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    // The fields sit at the bottom of the row, level with the lower radio button, with their
    // labels right above them.
    auto* fields = new QVBoxLayout;
    fields->addStretch(1);
    auto* grid = new QGridLayout;
    fields->addLayout(grid);
    row->addLayout(fields);
    // The boxes are made before their labels, since each label is given the box it belongs to.
    QWidget* track = MakeEdit(RangeModifierControl::Track, false, 36);
    QWidget* from = MakeEdit(RangeModifierControl::From, true);
    QWidget* to = MakeEdit(RangeModifierControl::To, true);
    QWidget* value = MakeEdit(RangeModifierControl::Value, true);
    grid->addWidget(MakeLabel(QStringLiteral("&Track"), track), 0, 0);
    grid->addWidget(MakeLabel(QStringLiteral("&From"), from), 0, 1);
    // The shortcut is on the o because T already belongs to Track.
    grid->addWidget(MakeLabel(QStringLiteral("T&o"), to), 0, 2);
    grid->addWidget(MakeLabel(QStringLiteral("&Value"), value), 0, 3);
    grid->addWidget(track, 1, 0);
    grid->addWidget(from, 1, 1);
    grid->addWidget(to, 1, 2);
    grid->addWidget(value, 1, 3);

    auto* direction = new QGroupBox(QStringLiteral("Direction"), this);
    auto* radios = new QVBoxLayout(direction);
    QRadioButton* up = MakeRadio(RangeModifierControl::Up, QStringLiteral("&Up"));
    QRadioButton* down = MakeRadio(RangeModifierControl::Down, QStringLiteral("&Dn"));
    // Radio buttons exclude each other only among children of the same parent, so both move into
    // the group box.
    up->setParent(direction);
    down->setParent(direction);
    radios->addWidget(up);
    radios->addWidget(down);
    row->addWidget(direction);
    AddOkCancel(layout);

    // One button is checked from the start and a click can only move the choice, so there is a
    // direction at each OK.
    up->setChecked(true);
    // The defaults do not depend on kind_: all three dialogs open with the same texts for the same
    // selection.
    const edit::MeasureRangeTexts t = RangeDefaults();
    SetDefault(RangeModifierControl::Track, t.track);
    SetDefault(RangeModifierControl::From, t.fromMeasure);
    SetDefault(RangeModifierControl::To, t.toMeasure);
    SetDefault(RangeModifierControl::Value, t.value);
}

void RangeModifierDialog::OnOk() {
    using C = RangeModifierControl;
    const std::string track = Field(C::Track), from = Field(C::From), to = Field(C::To), value = Field(C::Value);
    // Only Down is read; when it is unchecked, the direction is up.
    const edit::ModifierDialogFields fields{track, from, to, value, Checked(C::Down)};
    const edit::ModifierDialogResult checked = edit::CheckModifierDialog(kind_, fields, StepsPerMeasure());
    // A failed check leaves the song and the undo history as they were, and the dialog stays open
    // with the typed texts.
    if (Failed(checked.error)) return;
    RecordUndo();
    // The edit runs while Confirm's argument is being evaluated, so the song is already changed
    // when Confirm redraws the view and shows the returned message.
    Confirm(edit::RunModifierDialog(*context_.workspace.song, kind_, checked.edit, context_.workspace.random));
}

}  // namespace tav::ui
