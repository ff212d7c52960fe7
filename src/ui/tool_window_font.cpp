// SPDX-License-Identifier: GPL-3.0-or-later
// The heavy display font of the tool windows' number boxes.
#include "ui/tool_window_font.h"

#include <QStringList>

namespace tav::ui {

QFont DisplayFont(int pixelHeight) {
    QFont font;
    font.setFamilies({QStringLiteral("Arial Black"), QStringLiteral("Liberation Sans")});
    font.setWeight(QFont::Black);
    font.setPixelSize(pixelHeight);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

}  // namespace tav::ui
