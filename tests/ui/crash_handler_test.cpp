// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the crash handler: a child process of this test crashes with a modified song and
// must leave the emergency copy and start the reporter; the message box's texts.
#include <QtTest>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>

#include "editor/document_fixture.h"
#include "editor/workspace.h"
#include "song/song_file.h"
#include "support/recording_host.h"
#include "ui/crash_handler.h"
#include "ui/recovery.h"

namespace song = tav::song;
namespace editor = tav::editor;
namespace ui = tav::ui;

namespace {

constexpr char ChildArgument[] = "--crash-child";
constexpr std::int64_t ChildRun = 3999998;

// The crashing child: argv = test, ChildArgument, folder, marker, "modified" or "clean",
// "segv" or "abort".
int RunCrashingChild(char** argv) {
    // Sets both the soft and the hard limit to zero, so that the deliberate crashes leave no core
    // files behind.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    editor::Workspace ws;
    tav::test::RecordingHost host;
    song::InitSong(*ws.song, host);
    tav::test::AddNote(*ws.song, 5, 60, 48);
    ws.document.songPath = "/songs/crashed.tav";
    ws.document.songUntitled = false;
    ws.document.songModified = std::string(argv[4]) == "modified";
    // After sh -c, the word following the script becomes $0, so the trailing "sh" fills that place
    // and an argument added by the handler arrives as $1. With none, printf writes nothing but the
    // redirection still creates the marker, so an empty marker proves that the reporter ran.
    const std::string script = std::string("printf '%s' \"$1\" > '") + argv[3] + "'";
    ui::CrashHandler handler(ws, argv[2], ChildRun, {"/bin/sh", "-c", script, "sh"});
    // Exit code 3, like the 0 at the end, is a normal exit, so the parent's check for CrashExit
    // fails if the handler was not installed or the fault did not kill the child.
    if (!handler.Install()) return 3;
    if (std::string(argv[5]) == "abort") std::abort();
    // A real fault, not a sent signal.
    volatile int* nowhere = nullptr;
    *nowhere = 1;
    return 0;
}

}  // namespace

class CrashHandlerTest : public QObject {
    Q_OBJECT
private slots:
    void crashWritesTheCopyAndStartsTheReporter_data();
    void crashWritesTheCopyAndStartsTheReporter();
    void messageHasTheFixedTexts();
};

void CrashHandlerTest::crashWritesTheCopyAndStartsTheReporter_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("how");
    QTest::newRow("modified, segmentation fault") << "modified" << "segv";
    QTest::newRow("modified, abort") << "modified" << "abort";
    // The child adds its note in this row too but leaves songModified false, so the flag, not the
    // content, decides whether a copy is written.
    QTest::newRow("saved, segmentation fault") << "clean" << "segv";
}

void CrashHandlerTest::crashWritesTheCopyAndStartsTheReporter() {
    QFETCH(QString, state);
    QFETCH(QString, how);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("recovery"));
    const QString marker = dir.filePath(QStringLiteral("reported"));
    QProcess child;
    // The program path takes argv[0], so these five arguments make argc 6, the least main accepts
    // for a child run.
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(ChildArgument), folder, marker, state, how});
    QVERIFY(child.waitForFinished(20000));
    // The process still ends by its signal.
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    // The reporter runs on its own; wait for what it writes.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 10000);
    QFile reported(marker);
    QVERIFY(reported.open(QIODevice::ReadOnly));
    const QString copyArgument = QString::fromLocal8Bit(reported.readAll());
    const std::string copy = ui::RecoveryCopyPath(folder.toStdString(), ChildRun);
    if (state == QLatin1String("modified")) {
        QCOMPARE(copyArgument.toStdString(), copy);
        auto loaded = std::make_unique<song::SongBlock>();
        QVERIFY(song::LoadSongFile(copy, *loaded).ok());
        // The note the child put on track 5 at 60, which shows that the copy holds the song as it
        // was in memory.
        QCOMPARE(loaded->tracks[5].pool[loaded->tracks[5].first].x, 60);
        ui::RecoveryCopy found;
        QVERIFY(ui::FindNewestRecoveryCopy(folder.toStdString(), {}, found));
        QCOMPARE(found.originalPath, std::string("/songs/crashed.tav"));
    } else {
        QVERIFY(copyArgument.isEmpty());
        QVERIFY(!QFile::exists(QString::fromStdString(copy)));
    }
}

void CrashHandlerTest::messageHasTheFixedTexts() {
    auto box = ui::MakeCrashMessage(QString());
    QCOMPARE(box->windowTitle(), QStringLiteral("Tavrelo Crash"));
    QCOMPARE(box->text(), QStringLiteral("A fatal error has occurred. The program will now exit."));
    QCOMPARE(box->icon(), QMessageBox::Critical);
    QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(box->informativeText().isEmpty());
    QVERIFY(ui::MakeCrashMessage(QStringLiteral("/x/session-1.tav"))->informativeText().contains("/x/session-1.tav"));

    char program[] = "tavrelo";
    char report[] = "--crash-report";
    char song[] = "song.tav";
    char* reportArgs[] = {program, report};
    char* songArgs[] = {program, song};
    QVERIFY(ui::IsCrashReportRun(2, reportArgs));
    QVERIFY(!ui::IsCrashReportRun(2, songArgs));
    // The flag is in the array but beyond the count of 1, so the function has to go by argc.
    QVERIFY(!ui::IsCrashReportRun(1, reportArgs));
}

int main(int argc, char** argv) {
    // Comes before QApplication, so the child crashes without a GUI application. The count is
    // tested first because RunCrashingChild reads up to argv[5] unchecked.
    if (argc >= 6 && std::string(argv[1]) == ChildArgument) return RunCrashingChild(argv);
    QApplication app(argc, argv);
    CrashHandlerTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "crash_handler_test.moc"
