// SPDX-License-Identifier: GPL-3.0-or-later
// The editor as a native Wayland client under a headless compositor (weston): it starts, shows
// its main window and the three tool windows, plays, and keeps the tool windows' stored places,
// which a Wayland client can neither set nor read. Skipped (exit code 77) when weston or Qt's
// Wayland platform plugin is missing.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <memory>

#include "song/ini_file.h"
#include "sound/sound_engine.h"
#include "ui/editor_session.h"
#include "ui/main_window.h"
#include "ui/piano_roll_view.h"
#include "ui/tool_windows.h"
#include "session_folder.h"

using namespace tav;
using namespace tav::ui;

namespace {

// Runs one editor session against a compositor started for the run, then checks what the session
// left in its settings file. main() looks for weston and the plugin, waits for the compositor's
// socket, points the environment at it and then creates the application and runs the test class.
// The test writes known window places, opens the windows, starts and stops playback, destroys the
// session and reads the places back. A compositor that cannot be used ends in this exit code, not
// in a test failure.
constexpr int SkipCode = 77;

}  // namespace

class WaylandSessionTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    // Qt Test runs this first and skips the other tests if it fails. A -platform argument can
    // override the environment set in main(), and the checks below would then prove nothing about
    // Wayland.
    void initTestCase() { QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland")); }

    void startsShowsItsWindowsAndPlays() {
        // The eight values all differ, and none is 0, the default used when reading back, so a
        // swapped, overwritten or missing entry shows up as a failure.
        test::WriteSettingsIn(dir, "[WINDOW]\nleft=40\ntop=50\n[TRACK]\nleft=300\ntop=310\n[PLAYWINDOW]\nleft=320\ntop=330\n[COPYWINDOW]\nleft=340\ntop=350\n");
        auto session = std::make_unique<EditorSession>(test::OptionsIn(dir));
        session->Start(QString());
        MainWindow& w = session->window();
        ToolWindows& tools = *w.tools();
        QWidget* windows[] = {&w, &tools.player(), &tools.track(), &tools.toolbar()};
        for (QWidget* window : windows) {
            QVERIFY2(QTest::qWaitForWindowExposed(window, 5000), qPrintable(window->objectName()));
            QVERIFY(window->isVisible());
        }

        // F5 plays: the null output runs in real time and the player shows the measures pass.
        session->workspace().song->wait = 10;
        QTest::keyClick(w.pianoRoll(), Qt::Key_F5);
        QVERIFY(session->engine()->playing());
        // Text that is not a number converts to 0, so this keeps polling, with events processed,
        // until a measure of at least 1 appears or 5 seconds pass.
        QTRY_VERIFY_WITH_TIMEOUT(tools.ControlText(song::ToolWindow::Player, 1006).toInt() >= 1, 5000);
        QTest::keyClick(w.pianoRoll(), Qt::Key_F5);
        QVERIFY(!session->engine()->playing());

        QVERIFY(w.close());
        // The session goes before the file is read, so anything written on closing or destruction
        // is included. The references w and tools are dangling from here on.
        session.reset();
        const song::IniFile ini = song::IniFile::Load(test::SettingsIn(dir));
        QCOMPARE(ini.GetInt("WINDOW", "left", 0), 40);
        QCOMPARE(ini.GetInt("WINDOW", "top", 0), 50);
        QCOMPARE(ini.GetInt("TRACK", "left", 0), 300);
        QCOMPARE(ini.GetInt("TRACK", "top", 0), 310);
        QCOMPARE(ini.GetInt("PLAYWINDOW", "left", 0), 320);
        QCOMPARE(ini.GetInt("PLAYWINDOW", "top", 0), 330);
        QCOMPARE(ini.GetInt("COPYWINDOW", "left", 0), 340);
        QCOMPARE(ini.GetInt("COPYWINDOW", "top", 0), 350);
    }
};

// A compositor of its own, on a socket in a private runtime folder, for the whole run.
int main(int argc, char** argv) {
    // Checked as a file because QApplication aborts the process when it cannot load its platform
    // plugin, which would leave no chance to skip.
    const QString plugin = QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms/libqwayland-generic.so";
    if (QStandardPaths::findExecutable("weston").isEmpty() || !QFile::exists(plugin)) {
        std::puts("SKIP: weston or the Qt Wayland platform plugin is not installed");
        return SkipCode;
    }
    QTemporaryDir runtime;
    if (!runtime.isValid()) return 1;
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString socket = QStringLiteral("wayland-tav-test");
    QProcess weston;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    env.remove("WAYLAND_DISPLAY");
    env.remove("DISPLAY");
    weston.setProcessEnvironment(env);
    weston.setProcessChannelMode(QProcess::MergedChannels);
    weston.start("weston", {"--backend=headless-backend.so", "--socket=" + socket, "--idle-time=0",
                            "--width=1280", "--height=1024"});
    if (!weston.waitForStarted(5000)) {
        std::puts("SKIP: weston does not start");
        return SkipCode;
    }
    const QString socketPath = QDir(runtime.path()).filePath(socket);
    // Up to 100 waits of 50 ms, about 5 seconds. If weston exits early the waits return at once,
    // so the loop does not use up the full time.
    for (int i = 0; i < 100 && !QFile::exists(socketPath); ++i) weston.waitForFinished(50);
    if (!QFile::exists(socketPath)) {
        std::printf("SKIP: weston's headless backend gave no socket: %s\n", weston.readAll().constData());
        weston.kill();
        weston.waitForFinished(3000);
        return SkipCode;
    }
    // These must be set before QApplication is constructed, which is when Qt picks its platform
    // and connects to the compositor.
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    qputenv("WAYLAND_DISPLAY", socket.toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "wayland");
    qputenv("TAVRELO_AUDIO", "null");
    int result = 0;
    {
        // The block destroys the application while weston still runs; a Qt Wayland client ends its
        // process when the connection breaks.
        QApplication app(argc, argv);
        WaylandSessionTest test;
        result = QTest::qExec(&test, argc, argv);
    }
    weston.terminate();
    if (!weston.waitForFinished(3000)) {
        weston.kill();
        weston.waitForFinished(3000);
    }
    return result;
}

#include "wayland_session_test.moc"
