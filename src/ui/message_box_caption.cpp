// SPDX-License-Identifier: GPL-3.0-or-later
// Message boxes wide enough for their caption in the window manager's title bar.
#include "ui/message_box_caption.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace tav::ui {

// Window managers draw the caption bold and beside an icon and up to three buttons, each about
// as wide as the title bar is high; eight text heights cover them with their margins.
int CaptionWidth(const QMessageBox& box) {
    QFont font = box.font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(box.windowTitle()) + 8 * metrics.height();
}

// The box sizes itself from its layout's minimum whenever it is shown, so the width goes into
// the layout as a spacer across the whole last row.
void FitCaption(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) {
        box.setMinimumWidth(CaptionWidth(box));
        return;
    }
    grid->addItem(new QSpacerItem(CaptionWidth(box), 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(),
                  0, 1, grid->columnCount());
}

}  // namespace tav::ui
