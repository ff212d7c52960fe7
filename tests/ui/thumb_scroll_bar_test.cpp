// SPDX-License-Identifier: GPL-3.0-or-later
// The scroll bar that repaints only its thumb: after any run of value changes what it shows on
// screen equals a whole fresh paint at the final value.
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <vector>

#include "ui/thumb_scroll_bar.h"

using namespace tav::ui;

class ThumbScrollBarTest : public QObject {
    Q_OBJECT

    // The bar as the window system holds it (the backing store), not a fresh paint.
    static QImage OnScreen(QWidget& w) {
        return w.screen()->grabWindow(w.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }
    static QImage Fresh(QWidget& w) { return w.grab().toImage().convertToFormat(QImage::Format_RGB32); }

private slots:
    void showsTheSameAsAWholePaint_data() {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("length");
        QTest::newRow("horizontal, wide") << int(Qt::Horizontal) << 3000;
        QTest::newRow("horizontal, narrow") << int(Qt::Horizontal) << 200;
        QTest::newRow("vertical") << int(Qt::Vertical) << 700;
    }
    void showsTheSameAsAWholePaint() {
        QFETCH(int, orientation);
        QFETCH(int, length);
        ThumbScrollBar bar(static_cast<Qt::Orientation>(orientation), nullptr);
        bar.setRange(0, 15984);
        bar.setPageStep(4);
        const int thickness = 16;
        if (orientation == Qt::Horizontal) bar.resize(length, thickness);
        else bar.resize(thickness, length);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        // Steps along as playback does, jumps, both ends (the arrows change), a range change.
        std::vector<int> values;
        for (int v = 0; v < 600; v += 3) values.push_back(v);
        for (int v : {15984, 15983, 15000, 0, 1, 8000, 8001, 8100}) values.push_back(v);
        for (const int v : values) {
            bar.setValue(v);
            if (v % 9 == 0) QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
        QCOMPARE(OnScreen(bar), Fresh(bar));
        bar.setMaximum(9000);
        bar.setValue(8999);
        QCoreApplication::processEvents();
        bar.setValue(9000);
        QCoreApplication::processEvents();
        QCOMPARE(OnScreen(bar), Fresh(bar));
    }
};

QTEST_MAIN(ThumbScrollBarTest)
#include "thumb_scroll_bar_test.moc"
