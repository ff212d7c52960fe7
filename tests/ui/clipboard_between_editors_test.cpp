// SPDX-License-Identifier: GPL-3.0-or-later
// Two editors on one real X display (Xvfb): events copied with Ctrl+A, Ctrl+C in one are pasted
// with Ctrl+V in the other, saved with Ctrl+S, and both quit with Ctrl+Q. Skipped when Xvfb or
// xdotool is missing.
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "edit/event_list_helpers.h"
#include "song/host.h"
#include "song/song.h"
#include "song/song_file.h"
#include "x_display.h"

using namespace tav;

class ClipboardBetweenEditorsTest : public QObject {
    Q_OBJECT

    QTemporaryDir temp;
    test::XDisplay display;

    // Each editor from a folder of its own, since it keeps its settings beside itself.
    std::unique_ptr<test::Child> StartEditor(const QString& folder, const QString& song) {
        QDir().mkpath(temp.filePath(folder));
        const QString editor = temp.filePath(folder + "/tavrelo");
        if (!QFile::exists(editor)) QFile::copy(QStringLiteral(TAVRELO_EDITOR), editor);
        return display.StartEditor(editor, {song}, temp.filePath(folder));
    }

    // Focuses the window and sends it the keys (xdotool names), one after another.
    void Keys(const QString& window, const QStringList& keys) {
        bool ok = false;
        display.Run("xdotool", {"windowfocus", "--sync", window}, &ok);
        QVERIFY(ok);
        for (const QString& key : keys) {
            display.Run("xdotool", {"key", "--clearmodifiers", key}, &ok);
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
        QVERIFY2(display.Start(), "Xvfb did not start or named no display");
    }

    void copyInOnePasteInTheOther() {
        song::Host quiet;
        auto source = std::make_unique<song::Song>();
        song::InitSong(*source, quiet);
        test::AddEvent(*source, 0, test::NoteAt(2, 2, 40));
        test::AddEvent(*source, 0, test::NoteAt(9, 2, 45));
        const QString a = temp.filePath("a.tav");
        const QString b = temp.filePath("b.tav");
        QVERIFY(song::SaveSongFile(*source, a.toStdString()).ok());
        auto empty = std::make_unique<song::Song>();
        song::InitSong(*empty, quiet);
        QVERIFY(song::SaveSongFile(*empty, b.toStdString()).ok());

        auto first = StartEditor("first", a);
        const QString copying = display.FindWindow("a.tav - Tavrelo 3");
        QVERIFY2(!copying.isEmpty(), "the first editor shows no window");
        Keys(copying, {"ctrl+a", "ctrl+c"});

        auto second = StartEditor("second", b);
        const QString pasting = display.FindWindow("b.tav - Tavrelo 3");
        QVERIFY2(!pasting.isEmpty(), "the second editor shows no window");
        Keys(pasting, {"ctrl+v"});
        QVERIFY2(!display.FindWindow("*b.tav - Tavrelo 3").isEmpty(), "the paste did not change the second song");
        Keys(display.FindWindow("*b.tav - Tavrelo 3"), {"ctrl+s"});
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                const auto saved = Load(b);
                return saved && song::CountNotes(*saved, 0) == 2 && song::CountNotes(*saved, 0, 2, 2) == 1 &&
                       song::CountNotes(*saved, 0, 9, 9) == 1;
            }(),
            5000);

        // Ctrl+Q ends both; nothing is left unsaved, so neither asks.
        Keys(display.FindWindow("b.tav - Tavrelo 3"), {"ctrl+q"});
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
