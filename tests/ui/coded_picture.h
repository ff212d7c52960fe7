// SPDX-License-Identifier: GPL-3.0-or-later
// Test pictures for the renderer whose every pixel says where it came from.
#pragma once
#include <QImage>

#include "ui/view_pictures.h"

namespace tav::test {

// Red = x, green = y mod 256, blue = picture tag x 16 + y / 256: a piece one column or row
// off, or from another picture, shows.
inline QImage CodedPicture(int slot) {
    const QSize size = ui::ViewPictureSize(slot);
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) image.setPixel(x, y, qRgb(x, y & 0xFF, (slot + 1) * 16 + (y >> 8)));
    return image;
}

}  // namespace tav::test
