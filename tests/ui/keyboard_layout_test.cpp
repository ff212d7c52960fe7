// SPDX-License-Identifier: GPL-3.0-or-later
// The editor on a real X display (Xvfb) with German and French layouts: keys pressed through the
// X server reach the track, mute and piano keys by their place on the keyboard. Skipped when
// Xvfb, setxkbmap or xdotool is missing.
#include <QApplication>
#include <QKeyEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <memory>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "song/song.h"
#include "ui/editor_session.h"
#include "ui/main_window.h"
#include "ui/piano_roll_view.h"
#include "session_folder.h"

extern char** environ;

using namespace tav;
using namespace tav::ui;
using tav::editor::Workspace;

namespace {

// X key codes of a few physical keys (Linux input codes plus 8).
constexpr int XDigit1 = 10;      // "1" on US, "&" on French
constexpr int XUsQ = 24;         // "q" on US and German, "a" on French
constexpr int XUsY = 29;         // "y" on US, "z" on German
constexpr int XUsSemicolon = 47; // ";" on US, "ö" on German, "m" on French; no command
constexpr int XUsP = 33;         // "p" on all three: a left press at the pointer
constexpr int XBottomLeft = 52;  // "z" on US, "y" on German, "w" on French: the lowest piano key
constexpr int LowestPianoKey = 33;
constexpr int TrackQ = 8;
constexpr int TrackY = 13;

// Xvfb on a display of its own choosing, started before the application connects to it.
struct XServer {
    pid_t pid = -1;
    QString display;

    bool Start() {
        int out[2];
        if (pipe(out) != 0) return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        char* argv[] = {const_cast<char*>("Xvfb"), const_cast<char*>("-displayfd"), const_cast<char*>("1"),
                        const_cast<char*>("-screen"), const_cast<char*>("0"), const_cast<char*>("1024x768x24"),
                        const_cast<char*>("-nolisten"), const_cast<char*>("tcp"), nullptr};
        const bool spawned = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv, environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        if (!spawned) {
            pid = -1;
            close(out[0]);
            return false;
        }
        // Xvfb writes the display number and a newline once it accepts clients.
        QByteArray number;
        char c = 0;
        while (read(out[0], &c, 1) == 1 && c != '\n') number.append(c);
        close(out[0]);
        if (number.isEmpty()) return false;
        display = ":" + QString::fromLatin1(number);
        return true;
    }
    ~XServer() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
};

// The last key press that reached the main window, as the X server's layout made it.
struct PressRecorder : QObject {
    int key = 0;
    quint32 scanCode = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* k = static_cast<QKeyEvent*>(event);
            key = k->key();
            scanCode = k->nativeScanCode();
        }
        return false;
    }
};

}  // namespace

class KeyboardLayoutTest : public QObject {
    Q_OBJECT

public:
    explicit KeyboardLayoutTest(QString display) : display_(std::move(display)) {}

private:
    QString display_;
    QTemporaryDir dir_;
    std::unique_ptr<EditorSession> session_;
    PressRecorder recorder_;

    Workspace& ws() { return session_->workspace(); }

    void Run(const QString& program, const QStringList& args) {
        QProcess p;
        p.start(program, args);
        QVERIFY2(p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0,
                 qPrintable(program + " " + args.join(' ') + ": " + QString::fromUtf8(p.readAllStandardError())));
    }
    // Presses and releases the key with this X key code, with Shift when asked.
    void Key(int code, bool shift = false) {
        Run("xdotool", {"key", "--clearmodifiers", (shift ? "shift+" : "") + QString::number(code)});
    }
    // Switches the X server's layout and waits until the editor reads keys by it: the key at
    // the US semicolon types the layout's own letter.
    void Layout(const QString& name, int keyAtUsSemicolon) {
        Run("setxkbmap", {"-display", display_, name});
        for (int i = 0; i < 50 && recorder_.key != keyAtUsSemicolon; ++i) {
            Key(XUsSemicolon);
            QTest::qWait(50);
        }
        QCOMPARE(recorder_.key, keyAtUsSemicolon);
    }

private slots:
    void initTestCase() {
        if (display_.isEmpty()) QSKIP("Xvfb, setxkbmap or xdotool is not installed");
        QCOMPARE(QGuiApplication::platformName(), QString("xcb"));
        QVERIFY(dir_.isValid());
        EditorOptions options = test::OptionsIn(dir_);
        options.offerRecovery = false;
        session_ = std::make_unique<EditorSession>(options);
        session_->Start({});
        MainWindow& w = session_->window();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        qApp->installEventFilter(&recorder_);
        // No window manager: the window is given the focus, keys then go where the focus is.
        Run("xdotool", {"windowfocus", "--sync", QString::number(w.winId())});
        QTRY_VERIFY(w.isActiveWindow());
    }
    void cleanupTestCase() {
        qApp->removeEventFilter(&recorder_);
        session_.reset();
    }

    void germanBottomLeftKeyPlaysAndKeepsTheTrack() {
        Layout("de", Qt::Key_Odiaeresis);
        Key(XDigit1);
        QTRY_COMPARE(ws().song->currentTrack, 0);
        Run("xdotool", {"keydown", QString::number(XBottomLeft)});
        QTRY_COMPARE(int(ws().heldKeys[LowestPianoKey]), 1);
        QCOMPARE(recorder_.key, int(Qt::Key_Y));  // the layout types "y" there
        Run("xdotool", {"keyup", QString::number(XBottomLeft)});
        QTRY_COMPARE(int(ws().heldKeys[LowestPianoKey]), 0);
        QCOMPARE(ws().song->currentTrack, 0);
        // Shift with it plays an octave down and mutes nothing.
        Key(XBottomLeft, true);
        QTest::qWait(100);
        QCOMPARE(ws().song->currentTrack, 0);
        QCOMPARE(int(ws().song->muted[TrackY].load()), 0);
        // AltGr with the key at the US Q types "@": no track.
        Run("xdotool", {"keydown", "ISO_Level3_Shift"});
        Run("xdotool", {"key", QString::number(XUsQ)});
        Run("xdotool", {"keyup", "ISO_Level3_Shift"});
        QTest::qWait(100);
        QCOMPARE(recorder_.key, int(Qt::Key_At));
        QCOMPARE(ws().song->currentTrack, 0);
        // With Ctrl the letter counts: P places a note at the pointer, Ctrl and the key that
        // types "z" undoes it, Ctrl and the one that types "y" redoes it.
        const QPoint at = session_->window().pianoRoll()->mapToGlobal(QPoint(150, 120));
        Run("xdotool", {"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())});
        Key(XUsP);
        QTRY_COMPARE(song::CountNotes(*ws().song, 0), 1);
        Run("xdotool", {"key", "--clearmodifiers", "ctrl+" + QString::number(XUsY)});
        QTRY_COMPARE(song::CountNotes(*ws().song, 0), 0);
        Run("xdotool", {"key", "--clearmodifiers", "ctrl+" + QString::number(XBottomLeft)});
        QTRY_COMPARE(song::CountNotes(*ws().song, 0), 1);
        // The key at the US Y types "z" and makes track Y current.
        Key(XUsY);
        QTRY_COMPARE(ws().song->currentTrack, TrackY);
        QCOMPARE(recorder_.key, int(Qt::Key_Z));
    }

    void frenchDigitRowSelectsAndShiftOneMutes() {
        Layout("fr", Qt::Key_M);
        // & é " ' ( - è _ select tracks 1 to 8.
        for (int t = 7; t >= 0; --t) {
            Key(XDigit1 + t);
            QTRY_COMPARE(ws().song->currentTrack, t);
        }
        QCOMPARE(recorder_.key, int(Qt::Key_Ampersand));
        // The key at the US Q types "a" and makes track Q current.
        Key(XUsQ);
        QTRY_COMPARE(ws().song->currentTrack, TrackQ);
        QCOMPARE(recorder_.key, int(Qt::Key_A));
        // The bottom-left key types "w" and is the lowest piano key, not track W.
        Run("xdotool", {"keydown", QString::number(XBottomLeft)});
        QTRY_COMPARE(int(ws().heldKeys[LowestPianoKey]), 1);
        Run("xdotool", {"keyup", QString::number(XBottomLeft)});
        QTRY_COMPARE(int(ws().heldKeys[LowestPianoKey]), 0);
        QCOMPARE(ws().song->currentTrack, TrackQ);
        // Shift with the 1 key types "1" and mutes track 1, a second time unmutes it.
        Key(XDigit1, true);
        QTRY_COMPARE(int(ws().song->muted[0].load()), 1);
        QCOMPARE(recorder_.key, int(Qt::Key_1));
        Key(XDigit1, true);
        QTRY_COMPARE(int(ws().song->muted[0].load()), 0);
        QCOMPARE(ws().song->currentTrack, TrackQ);
    }
};

int main(int argc, char** argv) {
    XServer server;
    bool tools = true;
    for (const char* tool : {"Xvfb", "setxkbmap", "xdotool"})
        tools = tools && !QStandardPaths::findExecutable(tool).isEmpty();
    if (tools && server.Start()) {
        qputenv("DISPLAY", server.display.toLocal8Bit());
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else {
        server.display.clear();
    }
    QApplication app(argc, argv);
    KeyboardLayoutTest test(server.display);
    return QTest::qExec(&test, argc, argv);
}

#include "keyboard_layout_test.moc"
