// SPDX-License-Identifier: GPL-3.0-or-later
// The "Swap Tracks" dialog's fields, defaults and OK with the sound reload.
#include "ui/swap_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "edit/range_dialog_fields.h"
#include "editor/workspace.h"
#include "ui/dialog_context.h"
#include "ui/editor_services.h"

namespace tav::ui {

// Lays out two track boxes with a "<->" between them and fills them with the texts SwapDefaults
// returns. On OK the raw texts go through CheckSwapDialog, and the two tracks it yields go to
// RunSwapDialog, whose confirmation text is then handed to Confirm.
SwapDialog::SwapDialog(DialogContext& context) : RangeDialog(context, QStringLiteral("Swap Tracks")) {
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    QWidget* left = MakeEdit(SwapControl::LeftTrack, false, 36);
    QWidget* right = MakeEdit(SwapControl::RightTrack, false, 36);
    grid->addWidget(MakeLabel(QStringLiteral("&Track"), left), 0, 0);
    grid->addWidget(MakeLabel(QStringLiteral("T&rack"), right), 0, 2);
    grid->addWidget(left, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("<->"), this), 1, 1, Qt::AlignCenter);
    grid->addWidget(right, 1, 2);
    AddOkCancel(layout);

    const edit::SwapDialogTexts t = SwapDefaults();
    SetDefault(SwapControl::LeftTrack, t.leftTrack);
    SetDefault(SwapControl::RightTrack, t.rightTrack);
}

void SwapDialog::OnOk() {
    const edit::SwapDialogResult checked =
        edit::CheckSwapDialog(Field(SwapControl::LeftTrack), Field(SwapControl::RightTrack));
    // Leaving here on an error keeps rejected input from reaching either the undo record or the
    // song.
    if (Failed(checked.error)) return;
    // Undo has to be recorded before RunSwapDialog changes the song, or it would capture the
    // tracks already exchanged.
    RecordUndo();
    const edit::SwapDialogDone done =
        edit::RunSwapDialog(*context_.workspace.song, host_, checked.left, checked.right);
    Confirm(done.confirmation);
}

}  // namespace tav::ui
