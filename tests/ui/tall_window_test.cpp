// SPDX-License-Identifier: GPL-3.0-or-later
// A window taller than every key row: all 96 keys show, directly above the lanes.
#include <QScrollBar>
#include <QTest>

#include "song/song.h"
#include "ui/main_window.h"
#include "ui/piano_roll_view.h"
#include "recording_window_owner.h"

using namespace tav;
using namespace tav::ui;
using namespace tav::editor;

class TallWindowTest : public QObject {
    Q_OBJECT

private slots:
    void everyKeyShowsAboveTheLanes() {
        Workspace ws;
        test::RecordingWindowOwner owner;
        MainWindow window(ws, owner);
        song::InitSong(*ws.song, window.host());
        ws.view.scrollY = 33;  // as a saved VPOS brings it
        window.resize(3840, 2160);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const ViewState& v = ws.view;
        const int h = v.clientHeight;
        QCOMPARE(h, window.pianoRoll()->height());
        QVERIFY(h > 1312);

        // The rows sit on the lanes, the band above them is unused and nothing is left to scroll.
        QCOMPARE(v.keysTop, h - 160 - 96 * 12);
        QCOMPARE(KeyTop(v, 0) + RowHeight, h - 160);
        QCOMPARE(KeyTop(v, 95), v.keysTop);
        QCOMPARE(v.scrollY, 0);
        QCOMPARE(v.maxScrollY, 0);
        QCOMPARE(window.verticalBar()->maximum(), 0);
        QCOMPARE(KeyAt(v, v.keysTop), 95);
        QVERIFY(KeyAt(v, v.keysTop - 1) < 0);

        // What the widget shows: the top key's row (B, the picture's first rows) with its grid,
        // black above it, and the C of octave 0 right above the pan lane.
        const QImage shown = window.pianoRoll()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage& music = window.pictures()[PictureMusic];
        for (int row = 0; row < RowHeight; ++row)
            for (int x = 0; x < 55; ++x) {
                QCOMPARE(shown.pixel(x, v.keysTop + row), music.pixel(x, row));
                QCOMPARE(shown.pixel(x, h - 160 - RowHeight + row), music.pixel(x, 132 + row));
            }
        QCOMPARE(shown.pixel(64 + 9 * 16 + 3, v.keysTop + 6), music.pixel(96 + 3, 6));  // step 9, not on a beat
        QCOMPARE(shown.pixel(10, v.keysTop - 1), qRgb(0, 0, 0));
        QCOMPARE(shown.pixel(500, v.keysTop / 2), qRgb(0, 0, 0));

        // Back to a short window: the usual extent and the rows from the top.
        window.resize(600, 560);
        QTRY_COMPARE(ws.view.clientHeight, window.pianoRoll()->height());
        QTRY_VERIFY(ws.view.clientHeight < 1312);
        QCOMPARE(v.keysTop, 0);
        QCOMPARE(v.maxScrollY, 100 - (v.clientHeight - 158) / 12);
        QCOMPARE(window.verticalBar()->maximum(), v.maxScrollY);
    }
};

QTEST_MAIN(TallWindowTest)
#include "tall_window_test.moc"
