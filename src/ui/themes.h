// SPDX-License-Identifier: GPL-3.0-or-later
// Picture loading from the chosen theme folder with the built-in pictures as fallback.
#pragma once
#include <QImage>
#include <QString>

#include "ui/view_pictures.h"

class QAbstractButton;

namespace tav::ui {

// The "themes" folder: beside the executable when that place is writable, else
// $XDG_DATA_HOME/tavrelo/themes. programFolder ends with a slash.
QString ThemesFolder(const QString& programFolder);
// Creates the folder (an existing one is fine); the result is not needed by callers.
bool CreateThemesFolder(const QString& folder);
// An empty text when the theme path does not name an existing folder.
QString ValidThemePath(const QString& themePath);

// The picture named `name`: themePath/NAME.pbm read as BMP when themePath is set and the file
// reads, else the built-in picture; a null image when neither exists.
QImage LoadPicture(const QString& name, const QString& themePath);
// Loads a view picture into its slot (a blank picture of the slot's size when none reads).
void LoadViewBitmap(ViewBitmaps& pictures, const QString& name, int slot, const QString& themePath);
// Sets the picture, at width x height px, as the button's image (nothing when none reads).
void LoadButtonBitmap(QAbstractButton* button, int width, int height, const QString& name,
                      const QString& themePath);

}  // namespace tav::ui
