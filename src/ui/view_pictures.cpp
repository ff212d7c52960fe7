// SPDX-License-Identifier: GPL-3.0-or-later
// Slot names, sizes and the safe storing of the four view pictures.
#include "ui/view_pictures.h"

#include <QPainter>

namespace tav::ui {

const char* ViewPictureName(int slot) {
    static constexpr const char* names[ViewPictureCount] = {"MUSIC", "NOTE", "NUMBER", "PAN"};
    return slot >= 0 && slot < ViewPictureCount ? names[slot] : "";
}

QSize ViewPictureSize(int slot) {
    switch (slot) {
    case PictureMusic: return {272, 144};
    case PictureNote: return {64, 384};
    case PictureNumber: return {80, 24};
    case PicturePan: return {112, 160};
    default: return {0, 0};
    }
}

void ViewBitmaps::Store(int slot, const QImage& picture) {
    if (slot < 0 || slot >= ViewPictureCount) return;
    const QSize need = ViewPictureSize(slot);
    QImage image = picture.isNull() ? QImage() : picture.convertToFormat(QImage::Format_RGB32);
    if (image.isNull() || image.width() < need.width() || image.height() < need.height()) {
        // A picture smaller than its layout would make the renderer read past its edge.
        QImage canvas(need.expandedTo(image.size()), QImage::Format_RGB32);
        canvas.fill(Qt::black);
        if (!image.isNull()) {
            QPainter p(&canvas);
            p.drawImage(0, 0, image);
        }
        image = canvas;
    }
    images[static_cast<std::size_t>(slot)] = image;
}

}  // namespace tav::ui
