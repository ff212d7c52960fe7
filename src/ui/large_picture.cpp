// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures in memory aligned to and advised for transparent huge pages.
#include "ui/large_picture.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace tav::ui {
namespace {

constexpr std::size_t LargePage = std::size_t{2} << 20;

void FreePixels(void* pixels) { std::free(pixels); }

}  // namespace

QImage LargePicture(int w, int h) {
    if (w <= 0 || h <= 0) return QImage();
    const qsizetype stride = qsizetype{w} * 4;
    const std::size_t bytes = static_cast<std::size_t>(stride) * static_cast<std::size_t>(h);
    if (bytes / static_cast<std::size_t>(h) != static_cast<std::size_t>(stride)) return QImage();
    const std::size_t rounded = (bytes + LargePage - 1) / LargePage * LargePage;
    void* pixels = nullptr;
    if (posix_memalign(&pixels, LargePage, rounded) != 0) return QImage();
    // Only advice: without large pages the picture works all the same.
    madvise(pixels, rounded, MADV_HUGEPAGE);
    QImage image(static_cast<uchar*>(pixels), w, h, stride, QImage::Format_RGB32, FreePixels, pixels);
    if (image.isNull()) std::free(pixels);
    return image;
}

}  // namespace tav::ui
