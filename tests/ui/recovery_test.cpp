// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the recovery copies: writing, finding the newest, the keeper and the start-up offer.
#include <QtTest>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <cstdio>

#include "editor/document_fixture.h"
#include "song/document.h"
#include "ui/recovery.h"

using tav::test::AddNote;
using tav::test::DocumentFixture;
namespace song = tav::song;
namespace ui = tav::ui;

namespace {

// Checks recovery copies by writing real files, then reading them back, searching their folder and
// offering them as at start-up. A copy's path comes from a folder and a process id, so the tests
// pass made-up ids and decide through a predicate, or an id no process has, whose run is over. The
// newest copy is judged by file time, which is why SetTime gives a file a fixed access and
// modification time instead of waiting for the clock. ScriptedPrompt answers the offer's question,
// and the last test forks a child that holds a real lock.
void SetTime(const std::string& path, std::int64_t seconds) {
    utimbuf times{static_cast<time_t>(seconds), static_cast<time_t>(seconds)};
    QCOMPARE(utime(path.c_str(), &times), 0);
}

// Passed to the search as its question whether a run still goes on. Answering no for each id keeps
// made-up ones such as 11 or 4242 usable even when a real process happens to have them.
const auto NoneRunning = [](std::int64_t) { return false; };
// Answers the start-up offer with `answer`, keeping the last question and counting them.
struct ScriptedPrompt : ui::RecoveryPrompt {
    explicit ScriptedPrompt(song::MessageAnswer a) : answer(a) {}
    song::MessageAnswer answer;
    QString asked;
    // Zero shows that the offer ended without a question, which its false result alone cannot tell
    // from a cancel.
    int count = 0;
    song::MessageAnswer Ask(const QString& question) override {
        asked = question;
        ++count;
        return answer;
    }
};

// A process id above the usual limits of the kernel, so no running process has it.
constexpr std::int64_t EndedRun = 3999999;

}  // namespace

class RecoveryTest : public QObject {
    Q_OBJECT
private slots:
    void folderFollowsTheConfigHome();
    void copyHoldsTheSongAndItsOrigin();
    void newestCopyOfAnEndedRunIsFound();
    void keeperWritesOnlyWhileModifiedAndRemovesWhenSafe();
    void offerOpensDiscardsOrKeeps();
    void aKilledEditorsCopyIsOfferedAtOnceAndALivingOnesNever();
};

void RecoveryTest::folderFollowsTheConfigHome() {
    QCOMPARE(ui::RecoveryFolderFor("/cfg", "/home/u"), std::string("/cfg/tavrelo/recovery"));
    QCOMPARE(ui::RecoveryFolderFor("", "/home/u"), std::string("/home/u/.config/tavrelo/recovery"));
    // A relative config home is passed over just like an empty one, as the XDG base directory
    // rules ask.
    QCOMPARE(ui::RecoveryFolderFor("relative", "/home/u"), std::string("/home/u/.config/tavrelo/recovery"));
}

void RecoveryTest::copyHoldsTheSongAndItsOrigin() {
    DocumentFixture f;
    AddNote(*f.ws.song, 3, 44, 50);
    f.ws.document.songPath = "/music/tune.tav";
    f.ws.document.songUntitled = false;
    const std::string folder = f.Path("deep/recovery");
    QVERIFY(ui::WriteRecoveryCopy(*f.ws.song, f.ws.document, folder, 4242));
    const std::string copy = ui::RecoveryCopyPath(folder, 4242);
    auto loaded = std::make_unique<song::SongBlock>();
    QVERIFY(song::LoadSongFile(copy, *loaded).ok());
    // The track's first is an index into its pool, so the note is reached through the head of the
    // list and not at a fixed slot.
    QCOMPARE(loaded->tracks[3].pool[loaded->tracks[3].first].x, 44);
    struct stat info {};
    QCOMPARE(stat(folder.c_str(), &info), 0);
    // The mask drops the file type bits; 0700 lets the owner alone list and enter the folder.
    QCOMPARE(int(info.st_mode & 0777), 0700);

    ui::RecoveryCopy found;
    QVERIFY(ui::FindNewestRecoveryCopy(folder, NoneRunning, found));
    QCOMPARE(found.originalPath, std::string("/music/tune.tav"));
    QCOMPARE(found.pid, std::int64_t{4242});

    // An untitled song leaves an empty origin.
    f.ws.document.songPath = song::UntitledName();
    f.ws.document.songUntitled = true;
    // The same folder and process id give the same path, so this write replaces the copy above.
    // Its origin has to be replaced too, or the search would still report /music/tune.tav.
    QVERIFY(ui::WriteRecoveryCopy(*f.ws.song, f.ws.document, folder, 4242));
    QVERIFY(ui::FindNewestRecoveryCopy(folder, NoneRunning, found));
    QVERIFY(found.originalPath.empty());

    ui::RemoveRecoveryCopy(copy);
    QVERIFY(!QFile::exists(QString::fromStdString(copy)));
    QVERIFY(!QFile::exists(QString::fromStdString(ui::RecoveryOriginPath(copy))));
    QVERIFY(!ui::FindNewestRecoveryCopy(folder, NoneRunning, found));
    // A folder that is a file cannot take copies.
    QFile file(QString::fromStdString(f.Path("plain")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(!ui::WriteRecoveryCopy(*f.ws.song, f.ws.document, f.Path("plain"), 1));
}

void RecoveryTest::newestCopyOfAnEndedRunIsFound() {
    DocumentFixture f;
    const std::string folder = f.Path("r");
    for (std::int64_t pid : {11, 12, 13}) {
        QVERIFY(ui::WriteRecoveryCopy(*f.ws.song, f.ws.document, folder, pid));
        // Three writes can fall within one second and tie, so the times are set a second apart:
        // 1000011, 1000012 and 1000013.
        SetTime(ui::RecoveryCopyPath(folder, pid), 1000000 + pid);
    }
    // Not ours or not a song: skipped however new they are.
    QFile junk(QString::fromStdString(folder + "/session-99.tav"));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("garbage");
    junk.close();
    // The file is named like a copy and is the newer one by its set time, so only its content can
    // rule it out.
    SetTime(folder + "/session-99.tav", 2000000);
    QFile other(QString::fromStdString(folder + "/notes-5.tav"));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.close();

    ui::RecoveryCopy found;
    QVERIFY(ui::FindNewestRecoveryCopy(folder, NoneRunning, found));
    QCOMPARE(found.pid, std::int64_t{13});
    QCOMPARE(found.modified, std::int64_t{1000013});
    // A run that still goes on keeps its copy to itself.
    QVERIFY(ui::FindNewestRecoveryCopy(folder, [](std::int64_t pid) { return pid == 13; }, found));
    QCOMPARE(found.pid, std::int64_t{12});
    QVERIFY(!ui::FindNewestRecoveryCopy(f.Path("none"), NoneRunning, found));

    QVERIFY(ui::ProcessIsRunning(QCoreApplication::applicationPid()));
    // To kill, id 0 means the caller's whole process group, so a check resting on that call has to
    // rule 0 out first.
    QVERIFY(!ui::ProcessIsRunning(0));
}

void RecoveryTest::keeperWritesOnlyWhileModifiedAndRemovesWhenSafe() {
    DocumentFixture f;
    const std::string folder = f.Path("k");
    std::string copy;
    {
        ui::RecoveryKeeper keeper(f.ws, folder, 77);
        // Kept outside the block because the path is checked again after the keeper is gone.
        copy = keeper.copyPath();
        QVERIFY(!keeper.Tick());
        QVERIFY(!QFile::exists(QString::fromStdString(copy)));
        f.ws.document.songModified = true;
        QVERIFY(keeper.Tick());
        QVERIFY(song::ProbeSongFile(copy));
        keeper.DocumentSafe();
        QVERIFY(!QFile::exists(QString::fromStdString(copy)));
        // The test never clears songModified, so this tick writes the copy again and gives the
        // keeper's end something to remove.
        QVERIFY(keeper.Tick());
    }
    // A run that ends normally leaves nothing behind.
    QVERIFY(!QFile::exists(QString::fromStdString(copy)));
}

void RecoveryTest::offerOpensDiscardsOrKeeps() {
    DocumentFixture f;
    const std::string folder = f.Path("o");
    AddNote(*f.ws.song, 0, 28, 36);
    f.ws.document.songPath = "/music/lost.tav";
    f.ws.document.songUntitled = false;
    auto write = [&] {
        QVERIFY(ui::WriteRecoveryCopy(*f.ws.song, f.ws.document, folder, EndedRun));
        SetTime(ui::RecoveryCopyPath(folder, EndedRun), 1700000000);
    };
    const std::string copy = ui::RecoveryCopyPath(folder, EndedRun);

    // The copy is written from f and offered to g, so the note found in g at the end can only have
    // come through the file.
    DocumentFixture g;
    write();
    ScriptedPrompt cancel(song::AnswerCancel);
    QVERIFY(!ui::OfferRecoveryCopy(g.context, folder, cancel));
    QVERIFY(cancel.asked.contains(QStringLiteral("lost.tav")));
    QVERIFY(QFile::exists(QString::fromStdString(copy)));

    ScriptedPrompt no(song::AnswerNo);
    QVERIFY(!ui::OfferRecoveryCopy(g.context, folder, no));
    QVERIFY(!QFile::exists(QString::fromStdString(copy)));
    ScriptedPrompt yes(song::AnswerYes);
    QVERIFY(!ui::OfferRecoveryCopy(g.context, folder, yes));
    QVERIFY(yes.asked.isEmpty());  // nothing left to offer

    write();
    QVERIFY(ui::OfferRecoveryCopy(g.context, folder, yes));
    QVERIFY(!QFile::exists(QString::fromStdString(copy)));
    QCOMPARE(g.ws.song->track(0).pool[g.ws.song->track(0).first].x, 28);
    // The origin comes back as the path, yet both flags are set: what was taken over has not been
    // saved there, and the copy itself is already removed.
    QCOMPARE(g.ws.document.songPath, std::string("/music/lost.tav"));
    QVERIFY(g.ws.document.songModified);
    QVERIFY(g.ws.document.songUntitled);
}

void RecoveryTest::aKilledEditorsCopyIsOfferedAtOnceAndALivingOnesNever() {
    DocumentFixture f;
    const std::string folder = f.Path("r");
    AddNote(*f.ws.song, 0, 12, 40);
    f.ws.document.songModified = true;
    // A child stands for another editor: it holds its copy's lock until it is killed.
    int ready[2];
    QCOMPARE(::pipe(ready), 0);
    // The child starts with a duplicate of the stdio buffers; emptying them first keeps pending
    // output from being printed twice.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        ui::RecoveryLock lock(ui::RecoveryCopyPath(folder, ::getpid()));
        const char held = lock.held() ? 1 : 0;
        (void)::write(ready[1], &held, 1);
        // Keeps the lock object alive and never lets the child run on into the test's own code. A
        // handled signal ends pause, hence the loop.
        for (;;) ::pause();
    }
    QVERIFY(child > 0);
    ::close(ready[1]);
    char held = 0;
    // Blocks until the child has tried to take its lock, so no sleep is needed. With the parent's
    // write end closed, a child that died early gives a read of 0 bytes instead of a hang.
    QCOMPARE(::read(ready[0], &held, 1), ssize_t(1));
    ::close(ready[0]);
    QCOMPARE(held, char(1));
    QVERIFY(ui::WriteRecoveryCopy(*f.ws.song, f.ws.document, folder, child));
    const std::string copy = ui::RecoveryCopyPath(folder, child);
    QVERIFY(ui::RecoveryCopyIsHeld(copy));

    DocumentFixture g;
    ScriptedPrompt cancel(song::AnswerCancel);
    QVERIFY(!ui::OfferRecoveryCopy(g.context, folder, cancel));
    QCOMPARE(cancel.count, 0);  // its editor still runs

    // Killed and not yet reaped: the id still exists, the lock is gone.
    ::kill(child, SIGKILL);
    siginfo_t info{};
    // Waits for the child's end but leaves it unreaped because of WNOWAIT, so its id stays in use.
    // A plain wait would free the id, and the test could no longer show that the lock, not the id,
    // decides.
    QCOMPARE(::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT), 0);
    QVERIFY(ui::ProcessIsRunning(child));
    QVERIFY(!ui::RecoveryCopyIsHeld(copy));
    ScriptedPrompt yes(song::AnswerYes);
    QVERIFY(ui::OfferRecoveryCopy(g.context, folder, yes));
    QCOMPARE(g.ws.song->track(0).pool[g.ws.song->track(0).first].x, 12);
    ::waitpid(child, nullptr, 0);
    QVERIFY(!QFile::exists(QString::fromStdString(copy)));
    QVERIFY(!QFile::exists(QString::fromStdString(ui::RecoveryLockPath(copy))));
}

QTEST_MAIN(RecoveryTest)
#include "recovery_test.moc"
