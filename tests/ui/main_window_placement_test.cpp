// SPDX-License-Identifier: GPL-3.0-or-later
// Where the main window opens: a stored rectangle fitted into its screen, the view's pictures
// bounded whatever the settings ask for, a first start wide enough for every menu, and the
// stored rate conversion applied to the sound engine.
#include <QAction>
#include <QFile>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <climits>
#include <memory>

#include "sound/sound_engine.h"
#include "ui/editor_session.h"
#include "ui/main_window.h"
#include "ui/screen_placement.h"
#include "session_folder.h"

using namespace tav;
using namespace tav::ui;

class MainWindowPlacementTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;

    std::string Settings() const { return test::SettingsIn(*dir); }
    void WriteSettingsFile(const QByteArray& text) { test::WriteSettingsIn(*dir, text); }

    std::unique_ptr<EditorSession> Start() {
        EditorOptions options = test::OptionsIn(*dir);
        options.offerRecovery = false;
        auto session = std::make_unique<EditorSession>(options);
        session->Start({});
        return session;
    }

    static QRect Area() { return QGuiApplication::primaryScreen()->availableGeometry(); }

private slots:
    void init() { dir = std::make_unique<QTemporaryDir>(); }
    void cleanup() { dir.reset(); }

    // The fitting itself, on a screen area of 1280 x 680 at (0, 40) with a frame of 4, 30, 4, 4.
    void fitIntoArea_data() {
        QTest::addColumn<QPoint>("corner");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("fits as stored") << QPoint(100, 60) << QSize(700, 500) << QRect(100, 60, 700, 500);
        QTest::newRow("too wide and tall, size first") << QPoint(0, 40) << QSize(1300, 850) << QRect(0, 40, 1272, 646);
        QTest::newRow("fits but reaches past, moved in") << QPoint(900, 300) << QSize(700, 500) << QRect(572, 186, 700, 500);
        QTest::newRow("left of and above the area") << QPoint(-500, -70) << QSize(700, 500) << QRect(0, 40, 700, 500);
        QTest::newRow("largest numbers") << QPoint(INT_MAX, INT_MIN) << QSize(INT_MAX, INT_MAX) << QRect(0, 40, 1272, 646);
        QTest::newRow("smallest numbers") << QPoint(INT_MIN, INT_MAX) << QSize(INT_MIN, INT_MIN) << QRect(0, 206, 420, 480);
        QTest::newRow("32767 square far off") << QPoint(-99999999, 99999999) << QSize(32767, 32767) << QRect(0, 40, 1272, 646);
    }
    void fitIntoArea() {
        QFETCH(QPoint, corner);
        QFETCH(QSize, size);
        QFETCH(QRect, expected);
        QCOMPARE(FitIntoArea(corner, size, QSize(420, 480), QMargins(4, 30, 4, 4), QRect(0, 40, 1280, 680)), expected);
    }

    void areaSmallerThanTheSmallestWindow() {
        // The smallest size wins and the top-left edge shows.
        QCOMPARE(FitIntoArea(QPoint(300, 300), QSize(900, 900), QSize(420, 480), QMargins(), QRect(10, 20, 400, 300)),
                 QRect(10, 20, 420, 480));
    }

    // However large the stored window, it opens inside its screen's free area and the piano
    // roll's pictures stay within what the screens can show.
    void storedWindowIsFittedIntoTheScreen_data() {
        QTest::addColumn<QByteArray>("window");
        QTest::newRow("largest numbers") << QByteArray("left=0\ntop=0\nright=2147483647\nbottom=2147483647\n");
        QTest::newRow("32767 square, far up left") << QByteArray("left=-2147483648\ntop=-99999\nright=32767\nbottom=32767\n");
        QTest::newRow("32767 square, far down right") << QByteArray("left=2147483647\ntop=99999999\nright=32767\nbottom=32767\n");
        QTest::newRow("1300 x 850, partly off") << QByteArray("left=-40\ntop=300\nright=1300\nbottom=850\n");
        QTest::newRow("negative size") << QByteArray("left=10\ntop=10\nright=-5000\nbottom=-2147483648\n");
    }
    void storedWindowIsFittedIntoTheScreen() {
        QFETCH(QByteArray, window);
        WriteSettingsFile("[WINDOW]\n" + window);
        auto s = Start();
        MainWindow& w = s->window();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QRect area = Area();
        QVERIFY2(area.contains(w.frameGeometry()),
                 qPrintable(QString("%1,%2 %3x%4").arg(w.x()).arg(w.y()).arg(w.width()).arg(w.height())));
        QVERIFY(w.width() >= MinimumWindowWidth && w.height() >= MinimumWindowHeight);
        // The back buffer and the strips follow the client size: no larger than the area.
        const QSize limit = ViewBufferLimit();
        QVERIFY(limit.width() <= std::max(2 * area.width(), 4320) + 2 * area.left());
        const PianoRollRenderer& r = w.renderer();
        QVERIFY(r.BackBuffer().width() <= area.width() && r.BackBuffer().height() <= area.height());
        QVERIFY(r.GridStrip().width() <= area.width() + 4096);
        QVERIFY(s->workspace().view.clientWidth <= area.width());
        // What is written back is the fitted window.
        QVERIFY(w.close());
        QFile f(QString::fromStdString(Settings()));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray written = f.readAll();
        QVERIFY(written.contains("right=" + QByteArray::number(w.width()) + "\n"));
    }

    // A view widget larger than the screens allow (a platform that grants any size) keeps its
    // pictures at the bound.
    void viewPicturesAreBoundedByTheScreens() {
        auto s = Start();
        MainWindow& w = s->window();
        const QSize limit = ViewBufferLimit();
        w.resize(limit.width() + 5000, limit.height() + 5000);
        QCoreApplication::processEvents();
        const PianoRollRenderer& r = w.renderer();
        QVERIFY(r.BackBuffer().width() <= limit.width() && r.BackBuffer().height() <= limit.height());
        QVERIFY(s->workspace().view.clientWidth <= limit.width());
        QVERIFY(s->workspace().view.clientHeight <= limit.height());
        QVERIFY(r.GridStrip().width() <= limit.width() + 4096);
    }

    // Without a settings file every menu title shows, Help among them, none behind "»".
    void firstStartShowsEveryMenu() {
        auto s = Start();
        MainWindow& w = s->window();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.width() <= Area().width());
        QMenuBar* bar = w.menuBar();
        const QList<QAction*> menus = bar->actions();
        QCOMPARE(menus.last()->text(), QString("&Help"));
        for (QAction* a : menus) {
            const QRect g = bar->actionGeometry(a);
            QVERIFY2(g.isValid() && bar->rect().contains(g), qPrintable(a->text()));
        }
        const auto* extension = bar->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
        QVERIFY(!extension || !extension->isVisible());
        QCOMPARE(w.height(), 560);
        // A stored width is kept, even a narrow one.
        QVERIFY(w.close());
        s.reset();
        WriteSettingsFile("[WINDOW]\nright=500\nbottom=520\n");
        auto t = Start();
        QCOMPARE(t->window().size(), QSize(500, 520));
    }

    void storedRateConversionReachesTheEngine_data() {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<bool>("sinc");
        QTest::newRow("none stored") << QByteArray() << true;
        QTest::newRow("linear") << QByteArray("[AUDIO]\nResampler=linear\n") << false;
        QTest::newRow("linear, any case") << QByteArray("[AUDIO]\nResampler=Linear\n") << false;
        QTest::newRow("sinc") << QByteArray("[AUDIO]\nResampler=sinc\n") << true;
        QTest::newRow("unknown") << QByteArray("[AUDIO]\nResampler=cubic\n") << true;
    }
    void storedRateConversionReachesTheEngine() {
        QFETCH(QByteArray, settings);
        QFETCH(bool, sinc);
        WriteSettingsFile(settings);
        auto s = Start();
        QCOMPARE(s->engine()->resampler() == sound::Resampler::Sinc, sinc);
    }
};

QTEST_MAIN(MainWindowPlacementTest)
#include "main_window_placement_test.moc"
