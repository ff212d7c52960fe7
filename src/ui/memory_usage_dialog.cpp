// SPDX-License-Identifier: GPL-3.0-or-later
// The "Memory Usage" dialog's read-only boxes and its OK.
#include "ui/memory_usage_dialog.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/workspace.h"
#include "song/note_memory.h"
#include "ui/dialog_context.h"
#include "ui/editor_services.h"
#include "ui/range_dialog.h"

namespace tav::ui {

// Lays out one row of read-only boxes per track from a single reading of the song's note memory,
// made while the dialog is built. The tool windows are turned off as the last step of construction
// and on again in the destructor, so they stay off for as long as the dialog object lives. Both
// ways of closing end in accept(), because reject() is left empty.
MemoryUsageDialog::MemoryUsageDialog(DialogContext& context)
    : FieldDialog(context.host, QStringLiteral("Memory Usage"), context.owner), context_(context) {
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    const auto usage = song::NoteMemoryUsage(*context_.workspace.song);
    for (int half = 0; half < 2; ++half) {
        const int column = half * 4;
        grid->addWidget(new QLabel(QStringLiteral("Tr"), this), 0, column, Qt::AlignCenter);
        grid->addWidget(new QLabel(QStringLiteral("Used"), this), 0, column + 1, Qt::AlignCenter);
        grid->addWidget(new QLabel(QStringLiteral("Free"), this), 0, column + 2, Qt::AlignCenter);
    }
    grid->setColumnMinimumWidth(3, 16);
    for (int t = 0; t < song::TrackCount; ++t) {
        // Row 0 holds the headings, and eight tracks fill each half. Track 10 gets row 1 + 10 % 8
        // = 3 and column (10 / 8) * 4 = 4, so its boxes land in columns 5 and 6.
        const int row = 1 + t % 8;
        const int column = (t / 8) * 4;
        grid->addWidget(new QLabel(TrackLetter(t), this), row, column, Qt::AlignCenter);
        QLineEdit* used = MakeEdit(ControlId(song::UsedBoxes[t]), false, 56);
        QLineEdit* free = MakeEdit(ControlId(song::FreeBoxes[t]), false, 56);
        for (QLineEdit* box : {used, free}) {
            box->setReadOnly(true);
            box->setAlignment(Qt::AlignRight);
            box->setFocusPolicy(Qt::NoFocus);
        }
        used->setText(QString::number(usage[t].used));
        free->setText(QString::number(usage[t].free));
        grid->addWidget(used, row, column + 1);
        grid->addWidget(free, row, column + 2);
    }
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    QPushButton* ok = MakeButton(DialogButton::Ok, QStringLiteral("OK"));
    ok->setDefault(true);
    row->addWidget(ok);
    layout->addLayout(row);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    context_.services.EnableToolWindows(false);
}

MemoryUsageDialog::~MemoryUsageDialog() { context_.services.EnableToolWindows(true); }

// Esc does nothing: the dialog closes by OK or the title bar's close button.
void MemoryUsageDialog::reject() {}

// QDialog's default close handling calls reject(), which does nothing here and would leave the
// dialog open, so the event is accepted and accept() called directly.
void MemoryUsageDialog::closeEvent(QCloseEvent* event) {
    event->accept();
    accept();
}

}  // namespace tav::ui
