// SPDX-License-Identifier: GPL-3.0-or-later
// Tests that stored tool-window positions are kept unless they would put a window on no screen.
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <climits>

#include "tool_windows_fixture.h"

using namespace tav;

// Feeds stored positions to the tool windows through PlaceAndShow and checks where they end up. A
// window that would still be partly visible keeps its position, and one that would be lost is
// moved back into the primary screen's available area. A new fixture is built for each data row,
// so no placement carries over.
class ToolWindowPlacementTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::ToolWindowsFixture> f;

    // Static because the data function runs before init(), when f is still null.
    static QRect Area() { return QGuiApplication::primaryScreen()->availableGeometry(); }

private slots:
    void init() { f = std::make_unique<test::ToolWindowsFixture>(); }
    void cleanup() { f.reset(); }

    void positionsFromTheSettings_data() {
        QTest::addColumn<QPoint>("stored");
        QTest::addColumn<QPoint>("expected");
        const QRect a = Area();
        QTest::newRow("on screen") << QPoint(31, 41) << QPoint(31, 41);
        // Only 11 pixel columns remain on screen, and that is enough to keep the position.
        QTest::newRow("partly off the right edge") << QPoint(a.right() - 10, 50) << QPoint(a.right() - 10, 50);
        QTest::newRow("partly above the top") << QPoint(40, -20) << QPoint(40, -20);
        // Sentinels: -1 in an expected coordinate means "the far edge that still shows the whole window".
        QTest::newRow("far to the right") << QPoint(99999999, 20) << QPoint(-1, 20);
        QTest::newRow("far up and left") << QPoint(-70000, -70000) << QPoint(a.left(), a.top());
        QTest::newRow("far below") << QPoint(60, 5000000) << QPoint(60, -1);
        // Adding a window's size to INT_MAX would overflow an int, so this row covers the extremes
        // of the range.
        QTest::newRow("largest numbers") << QPoint(INT_MAX, INT_MIN) << QPoint(-1, a.top());
    }
    void positionsFromTheSettings() {
        QFETCH(QPoint, stored);
        QFETCH(QPoint, expected);
        ui::FramelessToolWindow& win = f->tools->track();
        const QRect a = Area();
        // QRect::right() is left + width - 1, hence the + 1: an area 800 wide from 0 and a window
        // 200 wide give 799 + 1 - 200 = 600.
        if (expected.x() == -1) expected.setX(a.right() + 1 - win.width());
        if (expected.y() == -1) expected.setY(a.bottom() + 1 - win.height());
        song::Settings s = f->ws.settings;
        s.trackWindow = {stored.x(), stored.y()};
        f->tools->PlaceAndShow(s);
        QCOMPARE(win.pos(), expected);
        // Starts from fresh settings, so the match shows that the corrected position is what gets
        // saved, not the one read.
        song::Settings out;
        f->tools->StorePositions(out);
        QCOMPARE(QPoint(out.trackWindow.left, out.trackWindow.top), expected);
    }

    void everyToolWindowIsKeptReachable() {
        song::Settings s = f->ws.settings;
        s.trackWindow = {-99999999, 30};
        s.playWindow = {30, 99999999};
        s.copyWindow = {99999999, 99999999};
        f->tools->PlaceAndShow(s);
        const QRect a = Area();
        // Asks only for some overlap with the screen; exact positions are checked above for the
        // track window.
        for (QWidget* w : {static_cast<QWidget*>(&f->tools->track()), static_cast<QWidget*>(&f->tools->player()),
                           static_cast<QWidget*>(&f->tools->toolbar())})
            QVERIFY2(a.intersects(w->geometry()), qPrintable(w->objectName()));
    }
};

QTEST_MAIN(ToolWindowPlacementTest)
#include "tool_window_placement_test.moc"
