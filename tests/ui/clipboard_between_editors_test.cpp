// SPDX-License-Identifier: GPL-3.0-or-later
// Two editors on one real X display (Xvfb): events copied with Ctrl+A, Ctrl+C in one are pasted
// with Ctrl+V in the other, saved with Ctrl+S, and both quit with Ctrl+Q. Skipped when Xvfb or
// xdotool is missing.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "song/host.h"
#include "song/song.h"
#include "song/song_file.h"

using namespace tav;

namespace {

// A running program that is ended (and waited for) when this goes.
struct Child {
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    ~Child() {
        if (process->state() != QProcess::NotRunning) {
            process->terminate();
            if (!process->waitForFinished(3000)) {
                process->kill();
                process->waitForFinished(3000);
            }
        }
    }
};

// Places a note on track t at step x directly in the pool, in time order.
void AddNote(song::Song& song, int t, int x, int key) {
    song::Track& track = song.track(t);
    const int r = song::FindFreeNote(song, t);
    QVERIFY(r >= 0);
    song::Note& n = track.pool[r];
    n.x = x;
    n.key = static_cast<std::uint8_t>(key);
    n.length = 2;
    n.volume = 200;
    n.pan = 6;
    int after = song::NoLink;
    for (int i = track.first; i != song::NoLink && track.pool[i].x < x; i = track.pool[i].next) after = i;
    song::LinkNoteAfter(track, r, after);
}

}  // namespace

class ClipboardBetweenEditorsTest : public QObject {
    Q_OBJECT

    QTemporaryDir temp;
    Child xvfb;
    QString display;

    QString Run(const QString& program, const QStringList& args, bool* ok = nullptr) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display);
        p.setProcessEnvironment(env);
        p.start(program, args);
        const bool done = p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        if (ok) *ok = done;
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

    QString FindWindow(const QString& name) {
        const QString pattern = "^" + QRegularExpression::escape(name) + "$";
        for (int i = 0; i < 100; ++i) {
            const QString ids = Run("xdotool", {"search", "--onlyvisible", "--name", pattern});
            if (!ids.isEmpty()) return ids.split('\n').first();
            QTest::qWait(50);
        }
        return {};
    }

    // Each editor from a folder of its own, since it keeps its settings beside itself.
    std::unique_ptr<Child> StartEditor(const QString& folder, const QString& song) {
        QDir().mkpath(temp.filePath(folder));
        const QString editor = temp.filePath(folder + "/tavrelo");
        if (!QFile::exists(editor)) QFile::copy(QStringLiteral(TAVRELO_EDITOR), editor);
        auto child = std::make_unique<Child>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display);
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("TAVRELO_AUDIO", "null");
        env.insert("XDG_CONFIG_HOME", temp.filePath(folder + "/config"));
        env.insert("XDG_DATA_HOME", temp.filePath(folder + "/data"));
        child->process->setProcessEnvironment(env);
        child->process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child->process->start(editor, {song});
        return child;
    }

    // Focuses the window and sends it the keys (xdotool names), one after another.
    void Keys(const QString& window, const QStringList& keys) {
        bool ok = false;
        Run("xdotool", {"windowfocus", "--sync", window}, &ok);
        QVERIFY(ok);
        for (const QString& key : keys) {
            Run("xdotool", {"key", "--clearmodifiers", key}, &ok);
            QVERIFY(ok);
            QTest::qWait(100);
        }
    }

    static std::unique_ptr<song::Song> Load(const QString& path) {
        auto s = std::make_unique<song::Song>();
        if (!song::LoadSongFile(path.toStdString(), *s).ok()) return nullptr;
        return s;
    }

private slots:
    void initTestCase() {
        for (const char* tool : {"Xvfb", "xdotool"})
            if (QStandardPaths::findExecutable(tool).isEmpty())
                QSKIP(qPrintable(QString("%1 is not installed").arg(tool)));
        QVERIFY(temp.isValid());
        xvfb.process->start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
        QVERIFY(xvfb.process->waitForStarted(5000));
        for (int i = 0; i < 100 && display.isEmpty(); ++i) {
            xvfb.process->waitForReadyRead(100);
            const QString out = QString::fromUtf8(xvfb.process->readAllStandardOutput()).trimmed();
            if (!out.isEmpty()) display = ":" + out;
        }
        QVERIFY2(!display.isEmpty(), "Xvfb named no display");
    }

    void copyInOnePasteInTheOther() {
        song::Host quiet;
        auto source = std::make_unique<song::Song>();
        song::InitSong(*source, quiet);
        AddNote(*source, 0, 2, 40);
        AddNote(*source, 0, 9, 45);
        const QString a = temp.filePath("a.tav");
        const QString b = temp.filePath("b.tav");
        QVERIFY(song::SaveSongFile(*source, a.toStdString()).ok());
        auto empty = std::make_unique<song::Song>();
        song::InitSong(*empty, quiet);
        QVERIFY(song::SaveSongFile(*empty, b.toStdString()).ok());

        auto first = StartEditor("first", a);
        const QString copying = FindWindow("a.tav - Tavrelo 3");
        QVERIFY2(!copying.isEmpty(), "the first editor shows no window");
        Keys(copying, {"ctrl+a", "ctrl+c"});

        auto second = StartEditor("second", b);
        const QString pasting = FindWindow("b.tav - Tavrelo 3");
        QVERIFY2(!pasting.isEmpty(), "the second editor shows no window");
        Keys(pasting, {"ctrl+v"});
        QVERIFY2(!FindWindow("*b.tav - Tavrelo 3").isEmpty(), "the paste did not change the second song");
        Keys(FindWindow("*b.tav - Tavrelo 3"), {"ctrl+s"});
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                const auto saved = Load(b);
                return saved && song::CountNotes(*saved, 0) == 2 && song::CountNotes(*saved, 0, 2, 2) == 1 &&
                       song::CountNotes(*saved, 0, 9, 9) == 1;
            }(),
            5000);

        // Ctrl+Q ends both; nothing is left unsaved, so neither asks.
        Keys(FindWindow("b.tav - Tavrelo 3"), {"ctrl+q"});
        QTRY_COMPARE_WITH_TIMEOUT(second->process->state(), QProcess::NotRunning, 5000);
        QCOMPARE(second->process->exitCode(), 0);
        Keys(copying, {"ctrl+q"});
        QTRY_COMPARE_WITH_TIMEOUT(first->process->state(), QProcess::NotRunning, 5000);
        QCOMPARE(first->process->exitCode(), 0);
        const auto original = Load(a);
        QVERIFY(original && song::CountNotes(*original, 0) == 2);
    }
};

QTEST_GUILESS_MAIN(ClipboardBetweenEditorsTest)
#include "clipboard_between_editors_test.moc"
