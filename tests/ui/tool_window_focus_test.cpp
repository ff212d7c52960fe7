// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard after a click on a tool window, on a real X display (Xvfb) under a window manager
// that focuses what is clicked (openbox): ten clicks on different buttons of the player, the
// track window and the edit toolbar, each followed by a key of the main window (an arrow key or
// F5) whose effect must show in the piano roll; then a drag of the player by its background.
// Skipped when Xvfb, openbox, xdotool or ImageMagick's import is missing.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QCheckBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "song/host.h"
#include "song/song.h"
#include "song/song_file.h"
#include "tool_windows_fixture.h"
#include "x_display.h"

using namespace tav;

namespace {

// One click and the key that must act after it.
struct Step {
    const char* window;  // object name of the tool window: PLAYER, TRACK, COPYBD
    int control;         // the control clicked
    const char* key;     // xdotool key name
};

// Each key is one whose effect can be seen at that point: Left only after the view has moved
// right, F5 starts playback (the view then follows the play position) and the next click on
// Stop ends it.
constexpr Step Steps[] = {
    {"PLAYER", 1044, "Right"},  // page right
    {"TRACK", 1016, "Down"},    // track "3"
    {"COPYBD", 1056, "Left"},   // "+2" of the current track
    {"PLAYER", 1215, "Up"},     // one step right
    {"TRACK", 1076, "Right"},   // Solo
    {"COPYBD", 1067, "Down"},   // "x1"
    {"PLAYER", 1017, "F5"},     // to the start, then play
    {"PLAYER", 1003, "Right"},  // Stop
    {"TRACK", 1009, "Up"},      // the mute box of track "1"
    {"COPYBD", 1072, "Left"},   // "Clear"
};

}  // namespace

class ToolWindowFocusTest : public QObject {
    Q_OBJECT

    QTemporaryDir temp;
    test::XDisplay display;
    test::Child wm;
    QString editor;  // the copy of the editor in the temporary folder

    QRect Geometry(const QString& window) {
        QMap<QString, int> g;
        for (const QString& line : display.Run("xdotool", {"getwindowgeometry", "--shell", window}).split('\n'))
            g[line.section('=', 0, 0)] = line.section('=', 1).toInt();
        return {g["X"], g["Y"], g["WIDTH"], g["HEIGHT"]};
    }

    QImage Grab(const QRect& r) {
        const QString file = temp.filePath("grab.png");
        QFile::remove(file);
        bool ok = false;
        display.Run("import",
                    {"-window", "root", "-crop",
                     QString("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y()), file},
                    &ok);
        return ok ? QImage(file) : QImage();
    }

private slots:
    void initTestCase() {
        for (const char* tool : {"Xvfb", "openbox", "xdotool", "import"})
            if (QStandardPaths::findExecutable(tool).isEmpty())
                QSKIP(qPrintable(QString("%1 is not installed").arg(tool)));
        QVERIFY(temp.isValid());
        editor = temp.filePath("tavrelo");
        QVERIFY(QFile::copy(QStringLiteral(TAVRELO_EDITOR), editor));
        QVERIFY2(display.Start(), "Xvfb did not start or named no display");
        // Every program on the display, the window manager too, keeps its files in the folder.
        display.env.insert("HOME", temp.path());
        display.env.insert("XDG_CONFIG_HOME", temp.filePath("config"));
        display.env.insert("XDG_DATA_HOME", temp.filePath("data"));
        wm.process->setProcessEnvironment(display.env);
        wm.process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        wm.process->start("openbox", {"--sm-disable"});
        QVERIFY(wm.process->waitForStarted(5000));
        // The desktop number exists once openbox manages the display.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                bool ok = false;
                display.Run("xdotool", {"get_desktop"}, &ok);
                return ok;
            }(),
            5000);
    }

    void everyClickLeavesTheKeyboardToTheMainWindow() {
        const QString song = temp.filePath("song.tav");
        auto empty = std::make_unique<song::Song>();
        song::InitSong(*empty, *std::make_unique<song::Host>());
        QVERIFY(song::SaveSongFile(*empty, song.toStdString()).ok());

        // The same windows, made here offscreen, tell where each control lies in its window.
        test::ToolWindowsFixture layout;
        QMap<QString, QWidget*> windows{{"PLAYER", &layout.tools->player()},
                                        {"TRACK", &layout.tools->track()},
                                        {"COPYBD", &layout.tools->toolbar()}};

        const auto app = display.StartEditor(editor, {song}, temp.path());
        const QString main = display.FindWindow("song.tav - Tavrelo 3");
        QVERIFY2(!main.isEmpty(), "no window titled \"song.tav - Tavrelo 3\"");
        QTest::qWait(500);

        // The tool windows, told apart by their sizes.
        QMap<QString, QRect> placed;
        const QString pid = QString::number(app->process->processId());
        for (const QString& id : display.Run("xdotool", {"search", "--onlyvisible", "--pid", pid, ""}).split('\n')) {
            if (id.isEmpty() || id == main) continue;
            const QRect g = Geometry(id);
            for (auto it = windows.cbegin(); it != windows.cend(); ++it)
                if (g.size() == it.value()->size()) placed[it.key()] = g;
        }
        QCOMPARE(placed.size(), 3);

        // A band of the piano roll above the tool windows (they sit at y >= 200 by default).
        const QRect m = Geometry(main);
        const QRect roll(m.x() + 80, m.y() + 30, m.width() - 120, 150);
        bool ok = false;
        display.Run("xdotool", {"windowactivate", "--sync", main}, &ok);
        QVERIFY(ok);

        int failures = 0;
        bool slow = false;
        QStringList report;
        for (const Step& s : Steps) {
            QWidget* control = windows[s.window]->findChild<QWidget*>(QString::number(s.control));
            QVERIFY(control);
            const QPoint at = placed[s.window].topLeft() + control->geometry().center();
            // Quick clicks straight after the move and slow ones, the button held as a hand
            // holds it.
            if (slow) {
                display.Run("xdotool", {"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())});
                display.Run("xdotool", {"mousedown", "1"});
                QTest::qWait(150);
                display.Run("xdotool", {"mouseup", "1"});
            } else {
                display.Run("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
            }
            slow = !slow;
            // Away from every window, so no hover look changes the picture later.
            display.Run("xdotool", {"mousemove", "--sync", "1200", "1000"});
            QTest::qWait(400);
            const QImage before = Grab(roll);
            display.Run("xdotool", {"key", s.key});
            QTest::qWait(400);
            const QImage after = Grab(roll);
            QVERIFY(!before.isNull() && !after.isNull());
            if (before == after) {
                ++failures;
                report << QString("%1 %2 then %3").arg(s.window).arg(s.control).arg(s.key);
            }
        }
        QVERIFY2(failures == 0, qPrintable("the key did nothing after: " + report.join(", ")));

        // Dragged by its background, the player goes where the window manager takes it, and
        // the keyboard still belongs to the main window afterwards.
        const QString player = [&] {
            for (const QString& id : display.Run("xdotool", {"search", "--onlyvisible", "--pid", pid, ""}).split('\n'))
                if (!id.isEmpty() && id != main && Geometry(id).size() == windows["PLAYER"]->size()) return id;
            return QString();
        }();
        QVERIFY(!player.isEmpty());
        const QPoint from = Geometry(player).topLeft();
        const QPoint grip = from + QPoint(2, 2);
        display.Run("xdotool", {"mousemove", "--sync", QString::number(grip.x()), QString::number(grip.y())});
        display.Run("xdotool", {"mousedown", "1"});
        for (int i = 1; i <= 8; ++i) {
            display.Run("xdotool", {"mousemove", "--sync", QString::number(grip.x() + 10 * i), QString::number(grip.y() + 5 * i)});
            QTest::qWait(30);
        }
        display.Run("xdotool", {"mouseup", "1"});
        display.Run("xdotool", {"mousemove", "--sync", "1200", "1000"});
        QTRY_VERIFY_WITH_TIMEOUT((Geometry(player).topLeft() - from).manhattanLength() >= 60, 3000);
        QTest::qWait(400);
        const QImage before = Grab(roll);
        display.Run("xdotool", {"key", "Right"});
        QTest::qWait(400);
        QVERIFY2(Grab(roll) != before, "the key did nothing after the drag");
    }
};

QTEST_MAIN(ToolWindowFocusTest)
#include "tool_window_focus_test.moc"
