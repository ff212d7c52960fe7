// SPDX-License-Identifier: GPL-3.0-or-later
// Rectangle copies clipped against the source, the destination and the clip rectangle.
#include <QTest>

#include "ui/picture_copy.h"

using namespace tav::ui;

namespace {

// A source whose every pixel names its own place: red = x, green = y.
QImage Numbered(int w, int h) {
    // Red and green hold at most 255 each, so the picture must stay under 256 pixels a side; the
    // tests use 50 x 30 and 32 x 8. Blue is fixed at 200, while the destinations are filled with
    // qRgb(1, 2, 3), so a copied pixel can't be mistaken for an untouched one.
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb(x, y, 200));
    return image;
}

}  // namespace

class PictureCopyTest : public QObject {
    Q_OBJECT
private slots:
    void copiesAreClippedOnEverySide_data() {
        QTest::addColumn<QRect>("clip");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QRect>("from");
        // This row needs no clipping: all 20 x 10 pixels land at 5..24 by 6..15. The rows after it
        // push one border at a time over an edge.
        QTest::newRow("inside") << QRect(0, 0, 40, 30) << QPoint(5, 6) << QRect(2, 3, 20, 10);
        QTest::newRow("left and top of the destination") << QRect(0, 0, 40, 30) << QPoint(-7, -4) << QRect(0, 0, 20, 10);
        QTest::newRow("past the right and bottom") << QRect(0, 0, 40, 30) << QPoint(30, 25) << QRect(0, 0, 20, 10);
        // Source columns -3..4 are asked for but only 0..4 exist, so they land at 13..17 and not
        // at 10: cutting the left of the source has to move the target by the same amount. Rows
        // 0..5 land at 12..17 likewise.
        QTest::newRow("source read from a negative place") << QRect(0, 0, 40, 30) << QPoint(10, 10) << QRect(-3, -2, 8, 8);
        QTest::newRow("source past its end") << QRect(0, 0, 40, 30) << QPoint(0, 0) << QRect(45, 25, 20, 10);
        QTest::newRow("narrow clip") << QRect(10, 5, 6, 4) << QPoint(0, 0) << QRect(0, 0, 50, 30);
        // Two cuts at once: columns 0..39 come from source 2..41, and only rows 28 and 29 are
        // left, from source rows 0 and 1. The clip itself reaches outside the picture and must not
        // widen the area written.
        QTest::newRow("clip beyond the picture") << QRect(-10, -10, 100, 100) << QPoint(-2, 28) << QRect(0, 0, 50, 30);
    }
    void copiesAreClippedOnEverySide() {
        QFETCH(QRect, clip);
        QFETCH(QPoint, to);
        QFETCH(QRect, from);
        const QImage src = Numbered(50, 30);
        QImage dst(40, 30, QImage::Format_RGB32);
        dst.fill(qRgb(1, 2, 3));
        CopyRect(dst, clip, to.x(), to.y(), src, from.x(), from.y(), from.width(), from.height());
        // Every destination pixel is either the source pixel that belongs there or untouched.
        const QRect area = clip.intersected(dst.rect());
        for (int y = 0; y < dst.height(); ++y)
            for (int x = 0; x < dst.width(); ++x) {
                // Works backwards from the destination pixel, so pixels that must stay untouched
                // are checked too. For the copy to 30,25, pixel 39,29 maps to source 9,4.
                const int sx = x - to.x() + from.x(), sy = y - to.y() + from.y();
                const bool copied = area.contains(x, y) && from.contains(sx, sy) && src.rect().contains(sx, sy);
                const QRgb expected = copied ? src.pixel(sx, sy) : qRgb(1, 2, 3);
                if (dst.pixel(x, y) != expected)
                    QFAIL(qPrintable(QString("pixel %1,%2 wrong").arg(x).arg(y)));
            }
    }

    void piecesAreSqueezedToTheNoteWidth() {
        const QImage src = Numbered(32, 8);
        QImage dst(32, 8, QImage::Format_RGB32);
        dst.fill(qRgb(1, 2, 3));
        // Width 6: columns 0..1, then 2..3, then 14..15.
        CopyStretched(dst, dst.rect(), 0, 0, src, 0, 0, 1, 6);
        // Red equals the source column, so this list reads directly as which columns were taken.
        const int expected[] = {0, 1, 2, 3, 14, 15};
        for (int i = 0; i < 6; ++i) QCOMPARE(qRed(dst.pixel(i, 0)), expected[i]);
        // The first pixel after the six must keep the fill colour, which shows that nothing is
        // written beyond the requested width.
        QCOMPARE(dst.pixel(6, 0), qRgb(1, 2, 3));
        // The mark at width 4: columns 0..1 and 14..15, with 7..8 over the seam.
        CopyEventMark(dst, dst.rect(), 10, 0, src, 0, 0, 4);
        // The outer columns alone would give 0, 1, 14, 15; the seam is drawn later and replaces
        // the middle two with 7 and 8.
        const int mark[] = {0, 7, 8, 15};
        for (int i = 0; i < 4; ++i) QCOMPARE(qRed(dst.pixel(10 + i, 0)), mark[i]);
    }

    // A ring of 100 columns from x 64: parts never cross its end, and each part's shift finds
    // its columns where they are kept.
    void ringSplitsAtItsEnd() {
        QRect parts[3];
        int shifts[3];
        struct Case {
            int left, width, ring, count;
        };
        // Fields are left, width, ring offset and expected parts. With offset 30, columns 0..163
        // split into 0..63 unshifted, 64..133 shifted by 30, and 134..163 shifted by -70. Offset
        // 99 leaves a part of a single column: x 64 is kept at 163, and x 65 is already back at
        // 64.
        const Case cases[] = {{0, 164, 0, 2}, {0, 164, 30, 3}, {70, 20, 30, 1}, {60, 80, 99, 3}, {10, 40, 50, 1}};
        for (const Case& c : cases) {
            const QRect r(c.left, 5, c.width, 7);
            const int n = SplitRing(r, 64, c.ring, 100, parts, shifts);
            QCOMPARE(n, c.count);
            int covered = 0;
            for (int i = 0; i < n; ++i) {
                QCOMPARE(parts[i].top(), 5);
                QCOMPARE(parts[i].height(), 7);
                for (int x = parts[i].left(); x <= parts[i].right(); ++x) {
                    // Columns left of 64 are outside the ring and stay where they are. One shift
                    // has to suit every column of its part, so a part running over the ring's end
                    // would fail here.
                    const int kept = x < 64 ? x : 64 + (x - 64 + c.ring) % 100;
                    QCOMPARE(x + shifts[i], kept);
                }
                covered += parts[i].width();
            }
            // The parts' widths must add up to the request, which catches columns dropped at a
            // split.
            QCOMPARE(covered, c.width);
        }
    }
};

QTEST_MAIN(PictureCopyTest)
#include "picture_copy_test.moc"
