// SPDX-License-Identifier: GPL-3.0-or-later
// The "Themes" dialog: the built-in pictures or one of the folders in the themes folder.
#pragma once
#include <QString>

#include "ui/field_dialog.h"

class QListWidget;

namespace tav::ui {

// Controls of the "Themes" dialog.
enum class ThemesControl : int {
    OpenFolder = 4,
    List = 1213,
};

struct DialogContext;

// Lists "Tavrelo 3 (default)" and the sub-folders of the themes folder. OK sets
// workspace.currentThemePath (empty for the default or no choice) and applies the theme.
// "Open Theme Folder" opens the themes folder in the file manager, or names it in a message
// when no file manager opens.
class ThemesDialog : public FieldDialog {
    Q_OBJECT
public:
    ThemesDialog(DialogContext& context, const QString& themesFolder);
    ~ThemesDialog() override;

    QListWidget* List() const { return list_; }
    void OnOk();
    void OnOpenFolder();

private:
    DialogContext& context_;
    QString folder_;
    QListWidget* list_ = nullptr;
};

}  // namespace tav::ui
