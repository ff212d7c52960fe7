// SPDX-License-Identifier: GPL-3.0-or-later
// The editor as a new user meets it, on a real X display (Xvfb): open a song from the command
// line, place a note with P, save with Ctrl+S, reopen, and look at the screen. Skipped when
// Xvfb, xdotool or ImageMagick's import is missing. Pictures go to TAVRELO_SCREENSHOT_DIR when
// set, else into the test's temporary folder.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "song/host.h"
#include "song/song.h"
#include "song/song_file.h"
#include "x_display.h"

using namespace tav;

class ScreenshotEditorTest : public QObject {
    Q_OBJECT

    QTemporaryDir temp;
    test::XDisplay display;
    QString editor;  // the copy of the editor in the temporary folder
    QString shots;

    QImage Screenshot(const QString& name) {
        const QString file = QDir(shots).filePath(name);
        bool ok = false;
        display.Run("import", {"-window", "root", file}, &ok);
        return ok ? QImage(file) : QImage();
    }

private slots:
    void initTestCase() {
        for (const char* tool : {"Xvfb", "xdotool", "import"})
            if (QStandardPaths::findExecutable(tool).isEmpty())
                QSKIP(qPrintable(QString("%1 is not installed").arg(tool)));
        QVERIFY(temp.isValid());
        shots = qEnvironmentVariable("TAVRELO_SCREENSHOT_DIR", temp.path());
        QDir().mkpath(shots);
        // The editor keeps its settings and themes beside itself: a copy in the temporary
        // folder leaves the build's own settings alone.
        editor = temp.filePath("tavrelo");
        QVERIFY(QFile::copy(QStringLiteral(TAVRELO_EDITOR), editor));
        QVERIFY2(display.Start(), "Xvfb did not start or named no display");
    }

    void placeSaveReopen() {
        const QString song = temp.filePath("song.tav");
        auto empty = std::make_unique<song::Song>();
        song::InitSong(*empty, *std::make_unique<song::Host>());
        QVERIFY(song::SaveSongFile(*empty, song.toStdString()).ok());

        auto first = display.StartEditor(editor, {song}, temp.path());
        const QString id = display.FindWindow("song.tav - Tavrelo 3");
        QVERIFY2(!id.isEmpty(), "no window titled \"song.tav - Tavrelo 3\"");
        const QImage before = Screenshot("editor-before.png");
        QVERIFY(!before.isNull());

        // No window manager: focus the window, then send keys to whatever has the focus.
        bool ok = false;
        display.Run("xdotool", {"windowfocus", "--sync", id}, &ok);
        QVERIFY(ok);
        // Inside the note area of the 560 x 560 window at (0, 0), clear of the tool windows.
        const QPoint at(150, 120);
        display.Run("xdotool", {"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())});
        display.Run("xdotool", {"key", "p"});
        QVERIFY(!display.FindWindow("*song.tav - Tavrelo 3").isEmpty());
        display.Run("xdotool", {"key", "ctrl+s"});
        QVERIFY(!display.FindWindow("song.tav - Tavrelo 3").isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                auto saved = std::make_unique<song::Song>();
                return song::LoadSongFile(song.toStdString(), *saved).ok() && song::CountNotes(*saved, 0) == 1;
            }(),
            5000);
        first.reset();

        auto second = display.StartEditor(editor, {song}, temp.path());
        QVERIFY(!display.FindWindow("song.tav - Tavrelo 3").isEmpty());
        QTest::qWait(300);
        const QImage after = Screenshot("editor-after.png");
        QVERIFY(!after.isNull());

        // The player, the track window and the edit toolbar are up, each drawn with its
        // pictures: many colours, not a blank frame.
        const QString pid = QString::number(second->process->processId());
        int tools = 0;
        for (const QString& window : display.Run("xdotool", {"search", "--onlyvisible", "--pid", pid, ""}).split('\n')) {
            if (window.isEmpty() || display.Run("xdotool", {"getwindowname", window}) != "Tavrelo 3") continue;
            ++tools;
            const QStringList geometry = display.Run("xdotool", {"getwindowgeometry", "--shell", window}).split('\n');
            QMap<QString, int> g;
            for (const QString& line : geometry) g[line.section('=', 0, 0)] = line.section('=', 1).toInt();
            QSet<QRgb> colours;
            for (int y = g["Y"]; y < g["Y"] + g["HEIGHT"]; ++y)
                for (int x = g["X"]; x < g["X"] + g["WIDTH"]; ++x) colours.insert(after.pixel(x, y));
            QVERIFY2(colours.size() >= 16, qPrintable(QString("tool window %1 has %2 colours").arg(window).arg(colours.size())));
        }
        QCOMPARE(tools, 3);

        // File > Quit by its mnemonics ends the program, which writes its settings beside itself.
        const QString main = display.FindWindow("song.tav - Tavrelo 3");
        display.Run("xdotool", {"windowfocus", "--sync", main});
        display.Run("xdotool", {"key", "alt+f"});
        QTest::qWait(200);
        Screenshot("editor-menu.png");
        display.Run("xdotool", {"key", "q"});
        QVERIFY(second->process->waitForFinished(5000));
        QCOMPARE(second->process->exitCode(), 0);
        QVERIFY(QFile::exists(temp.filePath("tavrelo.ini")));
        // The note is drawn in the cell where it was placed; the rest of the roll is as before.
        int changed = 0;
        for (int y = at.y() - 12; y <= at.y() + 12; ++y)
            for (int x = at.x() - 16; x <= at.x() + 16; ++x) changed += before.pixel(x, y) != after.pixel(x, y);
        QVERIFY2(changed >= 20, qPrintable(QString("only %1 pixels changed at the note").arg(changed)));
        QCOMPARE(before.pixel(500, 60), after.pixel(500, 60));
    }
};

QTEST_GUILESS_MAIN(ScreenshotEditorTest)
#include "screenshot_editor_test.moc"
