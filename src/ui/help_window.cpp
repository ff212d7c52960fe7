// SPDX-License-Identifier: GPL-3.0-or-later
// The help window and the loading of the help document.
#include "ui/help_window.h"

#include <QFile>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "ui/field_dialog.h"

namespace tav::ui {

// Loads the guide once into a modeless dialog that lives on between openings. The button, Escape
// and the title bar's close all end in reject, which only hides the window, so its size and scroll
// position survive. If the resource cannot be opened, the text is empty and the window shows
// blank.
QString HelpDocument() {
    QFile file(QStringLiteral(":/help/help.md"));
    if (!file.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(file.readAll());
}

HelpWindow::HelpWindow(QWidget* owner) : QDialog(owner) {
    setWindowTitle(QStringLiteral("Help"));
    setModal(false);
    setSizeGripEnabled(true);
    setMinimumSize(HelpMinimumWidth, HelpMinimumHeight);
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 6);
    text_ = new QTextBrowser(this);
    text_->setObjectName(ControlName(HelpControl::Text));
    // A click on a link must not make the browser load the target in place of the guide.
    text_->setOpenLinks(false);
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text_->setMarkdown(HelpDocument());
    layout->addWidget(text_, 1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* close = new QPushButton(QStringLiteral("CLOSE"), this);
    close->setObjectName(ControlName(DialogButton::Cancel));
    // Otherwise Enter could press this button, as push buttons in a dialog are auto-default.
    close->setAutoDefault(false);
    row->addWidget(close);
    row->addSpacing(8);
    layout->addLayout(row);
    connect(close, &QPushButton::clicked, this, &HelpWindow::reject);
    resize(720, 520);
}

void HelpWindow::ShowInactive() {
    show();
    raise();
}

void HelpWindow::reject() { hide(); }

}  // namespace tav::ui
