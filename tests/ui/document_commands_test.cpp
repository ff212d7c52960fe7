// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the document commands: prompt, save, load, recent files, drops and their states.
#include <sys/stat.h>

#include <QtTest>
#include <fstream>

#include "song/document.h"
#include "song/undo_history.h"
#include "sound/sound_engine.h"
#include "sound/test_instruments.h"
#include "ui/document_fixture.h"

using tav::test::AddNote;
using tav::test::DocumentFixture;
namespace song = tav::song;
namespace ui = tav::ui;

namespace {

// An edit as the editing commands make it: a snapshot, then the change.
void Edit(DocumentFixture& f, int x) {
    song::RecordUndo(*f.ws.history, *f.ws.song, f.ws.document, f.host);
    AddNote(*f.ws.song, 1, x, 30);
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

class DocumentCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void editSaveUndoCycleKeepsTitleAndModifiedInStep();
    void promptAnswers_data();
    void promptAnswers();
    void failedSaveKeepsTheDocument();
    void unreadableFileLeavesTheSongAndItsName();
    void openDialogRefusesAFileFailingTheHeaderCheck();
    void newSongResetsDocumentAndPlayer();
    void recentFilesMoveToTheTopAndStayWhenMissing();
    void recentFileWhilePlayingStopsPlaybackFirst();
    void droppedFileIsCheckedPromptedAndLoaded();
    void commandLineSongWithAndWithoutQuotes();
    void recoveryCopyOpensUntitledAndModified();
    void dispatchCoversEveryDocumentNumber();
};

void DocumentCommandsTest::editSaveUndoCycleKeepsTitleAndModifiedInStep() {
    DocumentFixture f;
    song::SetModified(f.ws.document, false, f.host);
    QCOMPARE(f.Title(), std::string("Untitled - Tavrelo 3"));

    Edit(f, 0);
    QVERIFY(f.ws.document.songModified);
    QCOMPARE(f.Title(), std::string("*Untitled - Tavrelo 3"));

    // Saving an untitled song asks for a name, proposing the current one.
    const std::string path = f.Path("tune.tav");
    f.chosen = {path};
    QVERIFY(ui::SaveSong(f.context, false));
    QCOMPARE(f.dialogs, 1);
    QCOMPARE(f.lastProposed, std::string("Untitled"));
    QCOMPARE(f.Title(), std::string("tune.tav - Tavrelo 3"));
    QVERIFY(!f.ws.document.songModified);
    QVERIFY(!f.ws.document.songUntitled);
    QCOMPARE(f.recent.Slot(0), path);
    QVERIFY(song::ProbeSongFile(path));

    // The next edit marks it again; a plain Save then writes without a dialog.
    Edit(f, 8);
    QCOMPARE(f.Title(), std::string("*tune.tav - Tavrelo 3"));
    QVERIFY(ui::SaveSong(f.context, false));
    QCOMPARE(f.dialogs, 1);
    QCOMPARE(f.Title(), std::string("tune.tav - Tavrelo 3"));

    // Undo after the save: modified until back at the first snapshot, then clear.
    song::UndoCommand(*f.ws.history, *f.ws.song, f.ws.document, f.host);
    QVERIFY(f.ws.document.songModified);
    QCOMPARE(f.Title(), std::string("*tune.tav - Tavrelo 3"));
    song::UndoCommand(*f.ws.history, *f.ws.song, f.ws.document, f.host);
    QVERIFY(!f.ws.document.songModified);
    QCOMPARE(f.Title(), std::string("tune.tav - Tavrelo 3"));
    QCOMPARE(f.ws.song->track(1).first, song::NoLink);
    song::RedoCommand(*f.ws.history, *f.ws.song, f.ws.document, f.host);
    QVERIFY(f.ws.document.songModified);

    // The file on disk holds the second save: two notes on track 1.
    auto loaded = std::make_unique<song::SongBlock>();
    QVERIFY(song::LoadSongFile(path, *loaded).ok());
    const song::Track& t = loaded->tracks[1];
    QVERIFY(t.first != song::NoLink);
    QVERIFY(t.pool[t.first].next != song::NoLink);
}

void DocumentCommandsTest::promptAnswers_data() {
    QTest::addColumn<int>("quitMessage");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<bool>("untitled");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("chooseFile");
    QTest::addColumn<bool>("goesOn");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("saved");
    QTest::newRow("prompt off") << 0 << true << false << 0 << false << true << false << false;
    QTest::newRow("not modified") << 1 << false << false << 0 << false << true << false << false;
    QTest::newRow("cancel") << 1 << true << false << int(song::AnswerCancel) << false << false << true << false;
    QTest::newRow("no") << 1 << true << false << int(song::AnswerNo) << false << true << true << false;
    QTest::newRow("yes titled") << 1 << true << false << int(song::AnswerYes) << false << true << true << true;
    QTest::newRow("yes untitled, dialog cancelled")
        << 1 << true << true << int(song::AnswerYes) << false << false << true << false;
    QTest::newRow("yes untitled, name chosen")
        << 1 << true << true << int(song::AnswerYes) << true << true << true << true;
}

void DocumentCommandsTest::promptAnswers() {
    QFETCH(int, quitMessage);
    QFETCH(bool, modified);
    QFETCH(bool, untitled);
    QFETCH(int, answer);
    QFETCH(bool, chooseFile);
    QFETCH(bool, goesOn);
    QFETCH(bool, asked);
    QFETCH(bool, saved);
    DocumentFixture f;
    f.ws.preferences.quitMessage = quitMessage;
    const std::string path = f.Path("dir with space/song.tav");
    QDir().mkpath(f.dir.filePath(QStringLiteral("dir with space")));
    f.ws.document.songUntitled = untitled;
    f.ws.document.songPath = untitled ? song::UntitledName() : path;
    f.ws.document.songModified = modified;
    if (answer) f.host.answers = {song::MessageAnswer(answer)};
    if (chooseFile) f.chosen = {path};

    const std::string before = f.ws.document.songPath;
    QCOMPARE(ui::AskToSaveChanges(f.context), goesOn);
    QCOMPARE(f.host.Called("message 31/37"), asked);
    // The question names the whole path.
    if (asked) QVERIFY(f.host.Called("argument " + before));
    QCOMPARE(song::ProbeSongFile(path), saved);
    QCOMPARE(f.ws.document.songModified, modified && !saved);
}

void DocumentCommandsTest::failedSaveKeepsTheDocument() {
    DocumentFixture f;
    Edit(f, 0);
    const std::string good = f.WriteSong("good.tav", 0);
    f.ws.document.songPath = good;
    f.ws.document.songUntitled = false;
    // Save As into a folder that does not exist fails: the name, the mark and the list stay.
    f.chosen = {f.Path("missing/other.tav")};
    f.host.calls.clear();
    QVERIFY(!ui::SaveSong(f.context, true));
    QCOMPARE(f.host.Messages(), std::vector<std::string>{"46/19"});
    QCOMPARE(f.ws.document.songPath, good);
    QVERIFY(f.ws.document.songModified);
    QVERIFY(!f.ws.document.songUntitled);
    QVERIFY(f.recent.IsEmpty(0));
    // A prompt answered Yes whose save fails cancels what was pending.
    f.ws.document.songUntitled = true;
    f.chosen = {f.Path("missing/other.tav")};
    f.host.answers = {song::AnswerYes};
    QVERIFY(!ui::AskToSaveChanges(f.context));
}

void DocumentCommandsTest::unreadableFileLeavesTheSongAndItsName() {
    DocumentFixture f;
    const std::string good = f.WriteSong("good.tav", 16);
    QVERIFY(ui::LoadChosenSong(f.context, good));
    Edit(f, 32);
    // Passes the header check, fails the reader: a truncated event column.
    const std::string bad = f.Path("bad.tav");
    WriteBytes(bad, std::string("Tav-02") + std::string(60, '\0'));
    QVERIFY(song::ProbeSongFile(bad));
    f.ws.preferences.quitMessage = 0;
    f.host.calls.clear();
    QVERIFY(!ui::LoadChosenSong(f.context, bad));
    QCOMPARE(f.host.Messages(), std::vector<std::string>{"12/14"});
    QCOMPARE(f.ws.document.songPath, good);
    QVERIFY(f.ws.document.songModified);
    QVERIFY(f.Title().empty());  // the title was not touched
    QVERIFY(f.ws.history->canUndo());
    QCOMPARE(f.ws.song->track(1).pool[f.ws.song->track(1).first].x, 32);
    QCOMPARE(f.recent.Slot(0), good);
    // The next Save therefore writes the kept song to its own file, not over bad.tav.
    QVERIFY(ui::SaveSong(f.context, false));
    QCOMPARE(QFileInfo(QString::fromStdString(bad)).size(), qint64(66));

    // A FIFO no one writes to is refused at once with the same message, by every open path.
    const std::string fifo = f.Path("fifo.tav");
    QCOMPARE(::mkfifo(fifo.c_str(), 0644), 0);
    f.host.calls.clear();
    QVERIFY(!ui::LoadChosenSong(f.context, fifo));
    QCOMPARE(f.host.Messages(), std::vector<std::string>{"12/14"});
    QVERIFY(!ui::OpenCommandLineSong(f.context, fifo));
    f.chosen = {fifo};
    ui::OpenSongCommand(f.context);
    QCOMPARE(f.ws.document.songPath, good);
    QVERIFY(f.Title().empty());
    QCOMPARE(f.ws.song->track(1).pool[f.ws.song->track(1).first].x, 32);
}

void DocumentCommandsTest::openDialogRefusesAFileFailingTheHeaderCheck() {
    DocumentFixture f;
    const std::string text = f.Path("notes.txt");
    WriteBytes(text, "hello world");
    f.chosen = {text};
    ui::OpenSongCommand(f.context);
    QCOMPARE(f.host.Messages(), std::vector<std::string>{"64/14"});
    QCOMPARE(f.ws.document.songPath, song::UntitledName());
    // Cancelling the dialog changes nothing and shows nothing.
    f.host.calls.clear();
    ui::OpenSongCommand(f.context);
    QVERIFY(f.host.calls.empty());
    // A good file loads with every follow-up.
    const std::string good = f.WriteSong("good.tav", 4, 90);
    f.chosen = {good};
    int resets = 0;
    f.context.resetMidiPrograms = [&resets] { ++resets; };
    ui::OpenSongCommand(f.context);
    QCOMPARE(f.ws.document.songPath, good);
    QCOMPARE(f.Title(), std::string("good.tav - Tavrelo 3"));
    QVERIFY(f.host.Called("control 1004 90"));
    QVERIFY(f.host.Called("control 1005 1"));
    QCOMPARE(resets, 1);
    QCOMPARE(f.ws.song->track(0).pool[f.ws.song->track(0).first].x, 4);
}

void DocumentCommandsTest::newSongResetsDocumentAndPlayer() {
    DocumentFixture f;
    QVERIFY(ui::LoadChosenSong(f.context, f.WriteSong("a.tav", 0)));
    f.ws.selection.track = 2;
    Edit(f, 8);
    // With the prompt off a modified song is discarded without a question.
    f.ws.preferences.quitMessage = 0;
    f.host.calls.clear();
    ui::NewSongCommand(f.context);
    QVERIFY(f.host.Messages().empty());
    QCOMPARE(f.ws.document.songPath, song::UntitledName());
    QVERIFY(f.ws.document.songUntitled);
    QVERIFY(!f.ws.document.songModified);
    QCOMPARE(f.Title(), std::string("Untitled - Tavrelo 3"));
    QVERIFY(!f.ws.history->canUndo());
    QVERIFY(!f.ws.selection.Exists());
    QVERIFY(f.host.Called("seek 0"));
    QVERIFY(f.host.Called("control 1006 0"));
    QCOMPARE(f.ws.song->track(0).first, song::NoLink);
    QCOMPARE(int(f.ws.song->wait), 128);
}

void DocumentCommandsTest::recentFilesMoveToTheTopAndStayWhenMissing() {
    DocumentFixture f;
    const std::string a = f.WriteSong("a.tav", 0);
    const std::string b = f.WriteSong("b.tav", 4);
    QVERIFY(ui::LoadChosenSong(f.context, a));
    QVERIFY(ui::LoadChosenSong(f.context, b));
    QVERIFY(ui::LoadChosenSong(f.context, a));
    QCOMPARE(f.recent.Slot(0), a);
    QCOMPARE(f.recent.Slot(1), b);
    QVERIFY(f.recent.IsEmpty(2));
    QVERIFY(f.host.Called("label 40124   &1 a.tav\tCtrl+Shift+Home"));

    // Slot 1 through its menu number.
    QVERIFY(ui::RunDocumentCommand(40125, f.context));
    QCOMPARE(f.ws.document.songPath, b);

    // A deleted file shows 64/14, leaves the song alone and stays in the list.
    QFile::remove(QString::fromStdString(a));
    f.host.calls.clear();
    QVERIFY(!ui::OpenRecentFileCommand(f.context, 1));
    QCOMPARE(f.host.Messages(), std::vector<std::string>{"64/14"});
    QCOMPARE(f.ws.document.songPath, b);
    QCOMPARE(f.recent.Slot(1), a);

    // Clear Recent Files: OK empties the list; then Ctrl+Shift+Home finds nothing to open.
    f.host.answers = {song::AnswerOk};
    f.host.calls.clear();
    QVERIFY(ui::RunDocumentCommand(song::ClearRecentFilesCommand, f.context));
    QCOMPARE(f.host.Messages(), (std::vector<std::string>{"35/7", "26/36"}));
    QVERIFY(f.host.Called("label 40124   &1 (none)\tCtrl+Shift+Home"));
    f.host.calls.clear();
    QVERIFY(ui::RunDocumentCommand(song::FirstRecentAccelerator, f.context));
    QCOMPARE(f.host.Messages(), std::vector<std::string>{"64/14"});
}

void DocumentCommandsTest::recentFileWhilePlayingStopsPlaybackFirst() {
    DocumentFixture f;
    tav::test::TestInstruments instruments;
    tav::sound::SoundEngine engine(*f.ws.song, instruments);
    f.ws.engine = &engine;
    const std::string a = f.WriteSong("a.tav", 0, 77);
    f.recent.AddRecentFile(a, f.host);
    engine.StartPlayback(0);
    QVERIFY(f.ws.Playing());
    int waitWhenStopped = -1;
    f.context.stopPlayback = [&] {
        waitWhenStopped = f.ws.song->wait;
        engine.StopPlayback();
    };
    QVERIFY(ui::OpenRecentFileCommand(f.context, 0));
    QCOMPARE(waitWhenStopped, 128);  // stopped while the old song was still in place
    QVERIFY(!engine.playing());
    QCOMPARE(int(f.ws.song->wait), 77);
    f.ws.engine = nullptr;
}

void DocumentCommandsTest::droppedFileIsCheckedPromptedAndLoaded() {
    DocumentFixture f;
    const std::string song = f.WriteSong("drop.tav", 12);
    const std::string text = f.Path("drop.txt");
    WriteBytes(text, "not a song");
    QVERIFY(!ui::DropSongFile(f.context, text));
    QCOMPARE(f.host.Messages(), std::vector<std::string>{"64/14"});

    // A modified song: Cancel keeps everything.
    Edit(f, 0);
    f.host.answers = {song::AnswerCancel};
    QVERIFY(!ui::DropSongFile(f.context, song));
    QCOMPARE(f.ws.document.songPath, song::UntitledName());

    // The drop keeps the export's program choices, which Open and the recent files reset.
    int resets = 0;
    f.context.resetMidiPrograms = [&resets] { ++resets; };
    f.host.answers = {song::AnswerNo};
    QVERIFY(ui::DropSongFile(f.context, song));
    QCOMPARE(resets, 0);
    QCOMPARE(f.ws.document.songPath, song);
    QVERIFY(!f.ws.document.songModified);
    QVERIFY(!f.ws.document.songUntitled);
    QCOMPARE(f.Title(), std::string("drop.tav - Tavrelo 3"));
    QCOMPARE(f.ws.song->track(0).pool[f.ws.song->track(0).first].x, 12);
}

void DocumentCommandsTest::commandLineSongWithAndWithoutQuotes() {
    DocumentFixture f;
    QDir().mkpath(f.dir.filePath(QStringLiteral("my songs")));
    const std::string spaced = f.WriteSong("my songs/a b.tav", 4);
    QVERIFY(ui::OpenCommandLineSong(f.context, "\"" + spaced + "\""));
    QCOMPARE(f.ws.document.songPath, spaced);
    QVERIFY(ui::OpenCommandLineSong(f.context, spaced));

    // A file failing the header check is ignored without a word.
    DocumentFixture g;
    const std::string text = g.Path("x.tav");
    WriteBytes(text, "nothing");
    QVERIFY(!ui::OpenCommandLineSong(g.context, text));
    QVERIFY(!ui::OpenCommandLineSong(g.context, "\""));
    QVERIFY(g.host.Messages().empty());
    QCOMPARE(g.ws.document.songPath, song::UntitledName());
}

void DocumentCommandsTest::recoveryCopyOpensUntitledAndModified() {
    DocumentFixture f;
    const std::string copy = f.WriteSong("session-1.tav", 20);
    const std::string original = "/home/someone/tune.tav";
    QVERIFY(ui::OpenRecoveryCopy(f.context, copy, original));
    QCOMPARE(f.ws.document.songPath, original);
    QVERIFY(f.ws.document.songUntitled);
    QVERIFY(f.ws.document.songModified);
    QCOMPARE(f.Title(), std::string("*tune.tav - Tavrelo 3"));
    QVERIFY(f.recent.IsEmpty(0));  // a copy is no file of the user's
    // Save therefore asks, starting from the original path.
    f.chosen = {f.Path("saved.tav")};
    QVERIFY(ui::SaveSong(f.context, false));
    QCOMPARE(f.lastProposed, original);
}

void DocumentCommandsTest::dispatchCoversEveryDocumentNumber() {
    for (int c : {40011, 40266, 40007, 40022, 40016, 40023, 40006, 40024, 40134, 40137, 40124, 40133})
        QVERIFY2(ui::IsDocumentCommand(c), qPrintable(QString::number(c)));
    for (int c : {40123, 40135, 40136, 40008, 40259})
        QVERIFY2(!ui::IsDocumentCommand(c), qPrintable(QString::number(c)));
    // Save As always asks, even for a song with a file.
    DocumentFixture f;
    QVERIFY(ui::LoadChosenSong(f.context, f.WriteSong("a.tav", 0)));
    QVERIFY(ui::RunDocumentCommand(40024, f.context));
    QCOMPARE(f.dialogs, 1);
    QVERIFY(!ui::RunDocumentCommand(40008, f.context));
}

QTEST_MAIN(DocumentCommandsTest)
#include "document_commands_test.moc"
