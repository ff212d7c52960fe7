// SPDX-License-Identifier: GPL-3.0-or-later
// The "Themes" dialog's list, OK and "Open Theme Folder".
#include "ui/themes_dialog.h"

#include <QDir>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/workspace.h"
#include "ui/dialog_context.h"
#include "ui/editor_services.h"
#include "ui/message_box_caption.h"

namespace tav::ui {

// Shows the default entry followed by the theme folders found when the dialog opens, and turns the
// chosen row into a theme path on OK. The path goes to both the workspace and its settings before
// the theme is applied. Tool windows are disabled from construction until the destructor, so
// accepting, cancelling and closing need no separate handling.
ThemesDialog::ThemesDialog(DialogContext& context, const QString& themesFolder)
    : FieldDialog(context.host, QStringLiteral("Themes"), context.owner), context_(context), folder_(themesFolder) {
    auto* layout = new QHBoxLayout(this);
    list_ = new QListWidget(this);
    list_->setObjectName(ControlName(ThemesControl::List));
    list_->addItem(QStringLiteral("Tavrelo 3 (default)"));
    // Folders only, in the order the file system gives them.
    const QStringList folders =
        QDir(folder_).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Unsorted);
    for (const QString& name : folders) list_->addItem(name);
    // With no current row, pressing OK straight away counts as no choice and gives the empty path
    // of the default theme.
    list_->setCurrentRow(-1);
    list_->setMinimumSize(220, 180);
    layout->addWidget(list_, 1);

    auto* buttons = new QVBoxLayout;
    QPushButton* ok = MakeButton(DialogButton::Ok, QStringLiteral("OK"));
    ok->setDefault(true);
    QPushButton* cancel = MakeButton(DialogButton::Cancel, QStringLiteral("Cancel"));
    QPushButton* open = MakeButton(ThemesControl::OpenFolder, QStringLiteral("Open Theme Folder"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    buttons->addWidget(open);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &ThemesDialog::OnOk);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(open, &QPushButton::clicked, this, &ThemesDialog::OnOpenFolder);
    context_.services.EnableToolWindows(false);
}

// Pairs with the disabling at the end of the constructor.
ThemesDialog::~ThemesDialog() { context_.services.EnableToolWindows(true); }

// Without a file manager the user still learns where to put a theme.
void ThemesDialog::OnOpenFolder() {
    if (context_.services.OpenFolder(folder_)) return;
    QMessageBox box(QMessageBox::Information, QStringLiteral("Themes"),
                    QStringLiteral("No file manager could be opened. The theme folder is:\n%1")
                        .arg(QDir::toNativeSeparators(folder_)),
                    QMessageBox::Ok, this);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    FitCaption(box);
    box.exec();
}

void ThemesDialog::OnOk() {
    std::string& path = context_.workspace.currentThemePath;
    // Starting from an empty path makes every case that fails the checks below fall back to the
    // default theme.
    path.clear();
    const int row = list_->currentRow();
    const QListWidgetItem* item = list_->currentItem();
    // Row 0 is the built-in entry and -1 means no row, so only rows from 1 on name a folder.
    if (row > 0 && item && item->isSelected()) {
        const QString candidate = QDir(folder_).filePath(item->text());
        // The list was read when the dialog opened, and the folder may have been removed since.
        if (QFileInfo(candidate).isDir()) path = candidate.toStdString();
    }
    // Both copies are set before ApplyTheme, which gets no path as an argument.
    context_.workspace.settings.currentThemePath = path;
    context_.services.ApplyTheme();
    accept();
}

}  // namespace tav::ui
