// SPDX-License-Identifier: GPL-3.0-or-later
// The "Multi-Copy" dialog's track boxes, "All", "Current" and OK.
#include "ui/multi_copy_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/workspace.h"
#include "ui/dialog_context.h"
#include "ui/editor_services.h"

namespace tav::ui {

// Adds a box for each track, all ticked at first, above the range fields that CopyDialog supplies.
// The two buttons only change ticks, and the ticks are not read until OnOk(), which passes them on
// with the checked range.
MultiCopyDialog::MultiCopyDialog(DialogContext& context)
    : CopyDialog(context, QStringLiteral("Multi-Copy"), false) {
    auto* tracks = new QGroupBox(QStringLiteral("Tracks"), this);
    auto* grid = new QGridLayout(tracks);
    for (int t = 0; t < song::TrackCount; ++t) {
        QCheckBox* box = MakeCheck(ControlId(MultiCopyBoxes[t]), QStringLiteral("Tr ") + TrackLetter(t));
        box->setChecked(true);
        // Two rows of eight: track 11 gets row 1, column 3. Column 8 is left for the two buttons.
        grid->addWidget(box, t / 8, t % 8);
    }
    QPushButton* all = MakeButton(MultiCopyControl::All, QStringLiteral("All"));
    QPushButton* current = MakeButton(MultiCopyControl::Current, QStringLiteral("Current"));
    grid->addWidget(all, 0, 8);
    grid->addWidget(current, 1, 8);
    connect(all, &QPushButton::clicked, this, [this] {
        for (int id : MultiCopyBoxes) SetChecked(ControlId(id), true);
    });
    connect(current, &QPushButton::clicked, this, [this] {
        for (int id : MultiCopyBoxes) SetChecked(ControlId(id), false);
        SetChecked(ControlId(MultiCopyBoxes[context_.workspace.song->currentTrack]), true);
    });
    // The cast relies on CopyDialog having installed a QVBoxLayout; position 0 puts the group
    // above what is already there.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, tracks);

    // Tab order: track boxes first, then the range fields, then the buttons.
    QWidget* previous = nullptr;
    for (int id : MultiCopyBoxes) {
        if (previous) setTabOrder(previous, Control(ControlId(id)));
        previous = Control(ControlId(id));
    }
    setTabOrder(previous, all);
    setTabOrder(all, current);
    setTabOrder(current, Control(CopyControl::SourceMeasure));
}

// The range is checked before anything is recorded, so input that fails leaves no undo step. The
// undo state must be recorded before the copy runs, as the copy works directly on the song.
void MultiCopyDialog::OnOk() {
    const Texts texts = ReadTexts();
    const edit::CopyDialogResult checked = edit::CheckMultiCopyDialog(texts.View(), StepsPerMeasure());
    if (Failed(checked.error)) return;
    std::array<bool, 16> ticked{};
    for (int t = 0; t < song::TrackCount; ++t) ticked[t] = Checked(ControlId(MultiCopyBoxes[t]));
    RecordUndo();
    Confirm(edit::RunMultiCopyDialog(*context_.workspace.song, checked.request, ticked));
}

}  // namespace tav::ui
