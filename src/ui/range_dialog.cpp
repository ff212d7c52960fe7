// SPDX-License-Identifier: GPL-3.0-or-later
// Defaults, undo, redraw and confirmation shared by the range-edit dialogs.
#include "ui/range_dialog.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QPushButton>

#include "edit/selection.h"
#include "editor/workspace.h"
#include "song/undo_history.h"
#include "ui/dialog_context.h"
#include "ui/editor_services.h"

namespace tav::ui {

// Gives the range-edit dialogs their shared steps, reading the song and selection through the
// context at each call, so the context must outlive the dialog. A dialog's OnOk passes its check
// to Failed, then calls RecordUndo, makes the edit and ends with Confirm. The player window is
// switched off and on by the constructor and destructor. Track numbers outside the song's range
// give an empty name.
QString TrackLetter(int track) {
    if (track < 0 || track >= song::TrackCount) return QString();
    return QString(QChar::fromLatin1(song::TrackLetters[track]));
}

RangeDialog::RangeDialog(DialogContext& context, const QString& caption)
    : FieldDialog(context.host, caption, context.owner), context_(context) {
    context_.services.EnablePlayer(false);
}

// The player comes back when the dialog is destroyed, not at the moment Cancel hides it.
RangeDialog::~RangeDialog() { context_.services.EnablePlayer(true); }

int RangeDialog::StepsPerMeasure() const { return edit::StepsPerMeasure(*context_.workspace.song); }

edit::CopyDialogTexts RangeDialog::CopyDefaults() const {
    const editor::Workspace& ws = context_.workspace;
    return edit::CopyDialogDefaults(ws.selection, *ws.song, ws.song->currentTrack,
                                    context_.services.PlayerMeasureText().toStdString());
}

edit::MeasureRangeTexts RangeDialog::RangeDefaults() const {
    const editor::Workspace& ws = context_.workspace;
    return edit::MeasureRangeDefaults(ws.selection, *ws.song, ws.song->currentTrack);
}

edit::SwapDialogTexts RangeDialog::SwapDefaults() const {
    const editor::Workspace& ws = context_.workspace;
    return edit::SwapDialogDefaults(ws.selection, ws.song->currentTrack);
}

void RangeDialog::SetDefault(ControlId control, const std::string& text) {
    SetText(control, QString::fromStdString(text));
}

bool RangeDialog::Failed(const edit::DialogMessage& error) {
    if (!error.Failed()) return false;
    Message(error.text, error.caption);
    return true;
}

// Call this after the checks and before the first change to the song, so that a refused OK adds no
// undo step.
void RangeDialog::RecordUndo() {
    editor::Workspace& ws = context_.workspace;
    song::RecordUndo(*ws.history, *ws.song, ws.document, host_);
}

void RangeDialog::Confirm(const edit::DialogMessage& confirmation) {
    // The edit must be finished by now, as the redraw is asked for before the message comes up.
    host_.RedrawView();
    Message(confirmation.text, confirmation.caption);
}

void RangeDialog::AddOkCancel(QBoxLayout* layout) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    QPushButton* ok = MakeButton(DialogButton::Ok, QStringLiteral("OK"));
    ok->setDefault(true);
    QPushButton* cancel = MakeButton(DialogButton::Cancel, QStringLiteral("Cancel"));
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addLayout(row);
    // OnOk is virtual and looked up at the click, so the derived dialog's version runs although
    // the button is connected while that dialog is still being built.
    connect(ok, &QPushButton::clicked, this, [this] { OnOk(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

}  // namespace tav::ui
