// SPDX-License-Identifier: GPL-3.0-or-later
// The four pictures the piano roll is drawn from, with their fixed sizes.
#pragma once
#include <QImage>
#include <array>

namespace tav::ui {

enum ViewPicture : int { PictureMusic = 0, PictureNote = 1, PictureNumber = 2, PicturePan = 3 };
inline constexpr int ViewPictureCount = 4;

// Name and size of each slot: "MUSIC" 272 x 144, "NOTE" 64 x 384, "NUMBER" 80 x 24, "PAN" 112 x 160.
const char* ViewPictureName(int slot);
QSize ViewPictureSize(int slot);

// The slots of ViewBitmaps. Every slot always holds an RGB32 picture of at least its fixed
// size, so the renderer never reads outside a picture.
struct ViewBitmaps {
    std::array<QImage, ViewPictureCount> images;

    // Stores a picture in a slot: converted to RGB32; a null or too small picture is put on
    // a black canvas of the slot's size.
    void Store(int slot, const QImage& picture);
    const QImage& operator[](int slot) const { return images[static_cast<std::size_t>(slot)]; }
};

}  // namespace tav::ui
