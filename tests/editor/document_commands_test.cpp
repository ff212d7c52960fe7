// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the document commands: prompt, save, load, recent files, drops and their states.
#include <sys/stat.h>

#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>

#include "editor/command.h"
#include "editor/document_fixture.h"
#include "song/document.h"
#include "song/undo_history.h"
#include "sound/midi_export.h"
#include "sound/sound_engine.h"
#include "sound/test_instruments.h"

using tav::test::AddNote;
using tav::test::DocumentFixture;
namespace song = tav::song;
namespace editor = tav::editor;
using namespace tav::editor;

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

TEST(DocumentCommands, editSaveUndoCycleKeepsTitleAndModifiedInStep) {
    DocumentFixture f;
    song::SetModified(f.ws.document, false, f.host);
    EXPECT_EQ(f.Title(), std::string("Untitled - Tavrelo 3"));

    Edit(f, 0);
    EXPECT_TRUE(f.ws.document.songModified);
    EXPECT_EQ(f.Title(), std::string("*Untitled - Tavrelo 3"));

    // Saving an untitled song asks for a name, proposing the current one.
    const std::string path = f.Path("tune.tav");
    f.chosen = {path};
    EXPECT_TRUE(editor::SaveSong(f.context, false));
    EXPECT_EQ(f.dialogs, 1);
    EXPECT_EQ(f.lastProposed, std::string("Untitled"));
    EXPECT_EQ(f.Title(), std::string("tune.tav - Tavrelo 3"));
    EXPECT_TRUE(!f.ws.document.songModified);
    EXPECT_TRUE(!f.ws.document.songUntitled);
    EXPECT_EQ(f.recent.Slot(0), path);
    EXPECT_TRUE(song::ProbeSongFile(path));

    // The next edit marks it again; a plain Save then writes without a dialog.
    Edit(f, 8);
    EXPECT_EQ(f.Title(), std::string("*tune.tav - Tavrelo 3"));
    EXPECT_TRUE(editor::SaveSong(f.context, false));
    EXPECT_EQ(f.dialogs, 1);
    EXPECT_EQ(f.Title(), std::string("tune.tav - Tavrelo 3"));

    // Undo after the save: modified until back at the first snapshot, then clear.
    song::UndoCommand(*f.ws.history, *f.ws.song, f.ws.document, f.host);
    EXPECT_TRUE(f.ws.document.songModified);
    EXPECT_EQ(f.Title(), std::string("*tune.tav - Tavrelo 3"));
    song::UndoCommand(*f.ws.history, *f.ws.song, f.ws.document, f.host);
    EXPECT_TRUE(!f.ws.document.songModified);
    EXPECT_EQ(f.Title(), std::string("tune.tav - Tavrelo 3"));
    EXPECT_EQ(f.ws.song->track(1).first, song::NoLink);
    song::RedoCommand(*f.ws.history, *f.ws.song, f.ws.document, f.host);
    EXPECT_TRUE(f.ws.document.songModified);

    // The file on disk holds the second save: two notes on track 1.
    auto loaded = std::make_unique<song::SongBlock>();
    EXPECT_TRUE(song::LoadSongFile(path, *loaded).ok());
    const song::Track& t = loaded->tracks[1];
    EXPECT_TRUE(t.first != song::NoLink);
    EXPECT_TRUE(t.pool[t.first].next != song::NoLink);
}

TEST(DocumentCommands, promptAnswers) {
    struct Case {
        const char* label;
        int quitMessage;
        bool modified;
        bool untitled;
        int answer;
        bool chooseFile;
        bool goesOn;
        bool asked;
        bool saved;
    };
    const Case cases[] = {
        {"prompt off", 0, true, false, 0, false, true, false, false},
        {"not modified", 1, false, false, 0, false, true, false, false},
        {"cancel", 1, true, false, int(song::AnswerCancel), false, false, true, false},
        {"no", 1, true, false, int(song::AnswerNo), false, true, true, false},
        {"yes titled", 1, true, false, int(song::AnswerYes), false, true, true, true},
        {"yes untitled, dialog cancelled", 1, true, true, int(song::AnswerYes), false, false, true, false},
        {"yes untitled, name chosen", 1, true, true, int(song::AnswerYes), true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const int quitMessage = c.quitMessage;
        const bool modified = c.modified;
        const bool untitled = c.untitled;
        const int answer = c.answer;
        const bool chooseFile = c.chooseFile;
        const bool goesOn = c.goesOn;
        const bool asked = c.asked;
        const bool saved = c.saved;
        DocumentFixture f;
        f.ws.preferences.quitMessage = quitMessage;
        const std::string path = f.Path("dir with space/song.tav");
        std::filesystem::create_directories(f.dir.File("dir with space"));
        f.ws.document.songUntitled = untitled;
        f.ws.document.songPath = untitled ? song::UntitledName() : path;
        f.ws.document.songModified = modified;
        if (answer) f.host.answers = {song::MessageAnswer(answer)};
        if (chooseFile) f.chosen = {path};

        const std::string before = f.ws.document.songPath;
        EXPECT_EQ(editor::AskToSaveChanges(f.context), goesOn);
        EXPECT_EQ(f.host.Called("message 31/37"), asked);
        // The question names the whole path.
        if (asked) {
            EXPECT_TRUE(f.host.Called("argument " + before));
        }
        EXPECT_EQ(song::ProbeSongFile(path), saved);
        EXPECT_EQ(f.ws.document.songModified, modified && !saved);
    }
}

TEST(DocumentCommands, failedSaveKeepsTheDocument) {
    DocumentFixture f;
    Edit(f, 0);
    const std::string good = f.WriteSong("good.tav", 0);
    f.ws.document.songPath = good;
    f.ws.document.songUntitled = false;
    // Save As into a folder that does not exist fails: the name, the mark and the list stay.
    f.chosen = {f.Path("missing/other.tav")};
    f.host.calls.clear();
    EXPECT_TRUE(!editor::SaveSong(f.context, true));
    EXPECT_EQ(f.host.Messages(), std::vector<std::string>{"46/19"});
    EXPECT_EQ(f.ws.document.songPath, good);
    EXPECT_TRUE(f.ws.document.songModified);
    EXPECT_TRUE(!f.ws.document.songUntitled);
    EXPECT_TRUE(f.recent.IsEmpty(0));
    // A prompt answered Yes whose save fails cancels what was pending.
    f.ws.document.songUntitled = true;
    f.chosen = {f.Path("missing/other.tav")};
    f.host.answers = {song::AnswerYes};
    EXPECT_TRUE(!editor::AskToSaveChanges(f.context));
}

TEST(DocumentCommands, unreadableFileLeavesTheSongAndItsName) {
    DocumentFixture f;
    const std::string good = f.WriteSong("good.tav", 16);
    EXPECT_TRUE(editor::LoadChosenSong(f.context, good));
    Edit(f, 32);
    // Passes the header check, fails the reader: a truncated event column.
    const std::string bad = f.Path("bad.tav");
    WriteBytes(bad, std::string("Tav-02") + std::string(60, '\0'));
    EXPECT_TRUE(song::ProbeSongFile(bad));
    f.ws.preferences.quitMessage = 0;
    f.host.calls.clear();
    EXPECT_TRUE(!editor::LoadChosenSong(f.context, bad));
    EXPECT_EQ(f.host.Messages(), std::vector<std::string>{"12/14"});
    EXPECT_EQ(f.ws.document.songPath, good);
    EXPECT_TRUE(f.ws.document.songModified);
    EXPECT_TRUE(f.Title().empty());  // the title was not touched
    EXPECT_TRUE(f.ws.history->canUndo());
    EXPECT_EQ(f.ws.song->track(1).pool[f.ws.song->track(1).first].x, 32);
    EXPECT_EQ(f.recent.Slot(0), good);
    // The next Save therefore writes the kept song to its own file, not over bad.tav.
    EXPECT_TRUE(editor::SaveSong(f.context, false));
    EXPECT_EQ(std::filesystem::file_size(bad), std::uintmax_t(66));

    // A FIFO no one writes to is refused at once with the same message, by every open path.
    const std::string fifo = f.Path("fifo.tav");
    EXPECT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    f.host.calls.clear();
    EXPECT_TRUE(!editor::LoadChosenSong(f.context, fifo));
    EXPECT_EQ(f.host.Messages(), std::vector<std::string>{"12/14"});
    EXPECT_TRUE(!editor::OpenCommandLineSong(f.context, fifo));
    f.chosen = {fifo};
    editor::OpenSongCommand(f.context);
    EXPECT_EQ(f.ws.document.songPath, good);
    EXPECT_TRUE(f.Title().empty());
    EXPECT_EQ(f.ws.song->track(1).pool[f.ws.song->track(1).first].x, 32);
}

TEST(DocumentCommands, openDialogRefusesAFileFailingTheHeaderCheck) {
    DocumentFixture f;
    const std::string text = f.Path("notes.txt");
    WriteBytes(text, "hello world");
    f.chosen = {text};
    editor::OpenSongCommand(f.context);
    EXPECT_EQ(f.host.Messages(), std::vector<std::string>{"64/14"});
    EXPECT_EQ(f.ws.document.songPath, song::UntitledName());
    // Cancelling the dialog changes nothing and shows nothing.
    f.host.calls.clear();
    editor::OpenSongCommand(f.context);
    EXPECT_TRUE(f.host.calls.empty());
    // A good file loads with every follow-up.
    const std::string good = f.WriteSong("good.tav", 4, 90);
    f.chosen = {good};
    f.ws.midiExport.program[2] = 40;
    editor::OpenSongCommand(f.context);
    EXPECT_EQ(f.ws.document.songPath, good);
    EXPECT_EQ(f.Title(), std::string("good.tav - Tavrelo 3"));
    EXPECT_TRUE(f.host.Called("control 1004 90"));
    EXPECT_TRUE(f.host.Called("control 1005 1"));
    EXPECT_EQ(int(f.ws.midiExport.program[2]), int(tav::sound::FollowWaveform));
    EXPECT_EQ(f.ws.song->track(0).pool[f.ws.song->track(0).first].x, 4);
}

TEST(DocumentCommands, newSongResetsDocumentAndPlayer) {
    DocumentFixture f;
    EXPECT_TRUE(editor::LoadChosenSong(f.context, f.WriteSong("a.tav", 0)));
    f.ws.selection.track = 2;
    Edit(f, 8);
    // With the prompt off a modified song is discarded without a question.
    f.ws.preferences.quitMessage = 0;
    f.host.calls.clear();
    editor::NewSongCommand(f.context);
    EXPECT_TRUE(f.host.Messages().empty());
    EXPECT_EQ(f.ws.document.songPath, song::UntitledName());
    EXPECT_TRUE(f.ws.document.songUntitled);
    EXPECT_TRUE(!f.ws.document.songModified);
    EXPECT_EQ(f.Title(), std::string("Untitled - Tavrelo 3"));
    EXPECT_TRUE(!f.ws.history->canUndo());
    EXPECT_TRUE(!f.ws.selection.Exists());
    EXPECT_TRUE(f.host.Called("seek 0"));
    EXPECT_TRUE(f.host.Called("control 1006 0"));
    EXPECT_EQ(f.ws.song->track(0).first, song::NoLink);
    EXPECT_EQ(int(f.ws.song->wait), 128);
}

TEST(DocumentCommands, recentFilesMoveToTheTopAndStayWhenMissing) {
    DocumentFixture f;
    const std::string a = f.WriteSong("a.tav", 0);
    const std::string b = f.WriteSong("b.tav", 4);
    EXPECT_TRUE(editor::LoadChosenSong(f.context, a));
    EXPECT_TRUE(editor::LoadChosenSong(f.context, b));
    EXPECT_TRUE(editor::LoadChosenSong(f.context, a));
    EXPECT_EQ(f.recent.Slot(0), a);
    EXPECT_EQ(f.recent.Slot(1), b);
    EXPECT_TRUE(f.recent.IsEmpty(2));
    EXPECT_TRUE(f.host.Called("label 40124   &1 a.tav\tCtrl+Shift+Home"));

    // Slot 1 through its menu number.
    EXPECT_TRUE(editor::RunDocumentCommand(CommandFirstRecent + 1, f.context));
    EXPECT_EQ(f.ws.document.songPath, b);

    // A deleted file shows 64/14, leaves the song alone and stays in the list.
    std::filesystem::remove(a);
    f.host.calls.clear();
    EXPECT_TRUE(!editor::OpenRecentFileCommand(f.context, 1));
    EXPECT_EQ(f.host.Messages(), std::vector<std::string>{"64/14"});
    EXPECT_EQ(f.ws.document.songPath, b);
    EXPECT_EQ(f.recent.Slot(1), a);

    // Clear Recent Files: OK empties the list; then Ctrl+Shift+Home finds nothing to open.
    f.host.answers = {song::AnswerOk};
    f.host.calls.clear();
    EXPECT_TRUE(editor::RunDocumentCommand(song::ClearRecentFilesCommand, f.context));
    EXPECT_EQ(f.host.Messages(), (std::vector<std::string>{"35/7", "26/36"}));
    EXPECT_TRUE(f.host.Called("label 40124   &1 (none)\tCtrl+Shift+Home"));
    f.host.calls.clear();
    EXPECT_TRUE(editor::RunDocumentCommand(song::FirstRecentAccelerator, f.context));
    EXPECT_EQ(f.host.Messages(), std::vector<std::string>{"64/14"});
}

TEST(DocumentCommands, recentFileWhilePlayingStopsPlaybackFirst) {
    DocumentFixture f;
    tav::test::TestInstruments instruments;
    tav::sound::SoundEngine engine(*f.ws.song, instruments);
    f.port.Attach(engine);
    const std::string a = f.WriteSong("a.tav", 0, 77);
    f.recent.AddRecentFile(a, f.host);
    engine.StartPlayback(0);
    EXPECT_TRUE(f.ws.Playing());
    int waitWhenStopped = -1;
    f.onStop = [&] {
        waitWhenStopped = f.ws.song->wait;
        engine.StopPlayback();
    };
    EXPECT_TRUE(editor::OpenRecentFileCommand(f.context, 0));
    EXPECT_EQ(waitWhenStopped, 128);  // stopped while the old song was still in place
    EXPECT_TRUE(!engine.playing());
    EXPECT_EQ(int(f.ws.song->wait), 77);
    f.port.Detach();
}

TEST(DocumentCommands, droppedFileIsCheckedPromptedAndLoaded) {
    DocumentFixture f;
    const std::string song = f.WriteSong("drop.tav", 12);
    const std::string text = f.Path("drop.txt");
    WriteBytes(text, "not a song");
    EXPECT_TRUE(!editor::DropSongFile(f.context, text));
    EXPECT_EQ(f.host.Messages(), std::vector<std::string>{"64/14"});

    // A modified song: Cancel keeps everything.
    Edit(f, 0);
    f.host.answers = {song::AnswerCancel};
    EXPECT_TRUE(!editor::DropSongFile(f.context, song));
    EXPECT_EQ(f.ws.document.songPath, song::UntitledName());

    // The drop keeps the export's program choices, which Open and the recent files reset.
    f.ws.midiExport.program[2] = 40;
    f.host.answers = {song::AnswerNo};
    EXPECT_TRUE(editor::DropSongFile(f.context, song));
    EXPECT_EQ(int(f.ws.midiExport.program[2]), 40);
    EXPECT_EQ(f.ws.document.songPath, song);
    EXPECT_TRUE(!f.ws.document.songModified);
    EXPECT_TRUE(!f.ws.document.songUntitled);
    EXPECT_EQ(f.Title(), std::string("drop.tav - Tavrelo 3"));
    EXPECT_EQ(f.ws.song->track(0).pool[f.ws.song->track(0).first].x, 12);
}

TEST(DocumentCommands, commandLineSongWithAndWithoutQuotes) {
    DocumentFixture f;
    std::filesystem::create_directories(f.dir.File("my songs"));
    const std::string spaced = f.WriteSong("my songs/a b.tav", 4);
    EXPECT_TRUE(editor::OpenCommandLineSong(f.context, "\"" + spaced + "\""));
    EXPECT_EQ(f.ws.document.songPath, spaced);
    EXPECT_TRUE(editor::OpenCommandLineSong(f.context, spaced));

    // A file failing the header check is ignored without a word.
    DocumentFixture g;
    const std::string text = g.Path("x.tav");
    WriteBytes(text, "nothing");
    EXPECT_TRUE(!editor::OpenCommandLineSong(g.context, text));
    EXPECT_TRUE(!editor::OpenCommandLineSong(g.context, "\""));
    EXPECT_TRUE(g.host.Messages().empty());
    EXPECT_EQ(g.ws.document.songPath, song::UntitledName());
}

TEST(DocumentCommands, relativePathsBecomeAbsolute) {
    DocumentFixture f;
    std::filesystem::create_directories(f.dir.File("songs"));
    const std::string written = f.WriteSong("songs/x.tav", 4);
    // Relative names are given from inside the folder; the working folder comes back however
    // the test ends.
    struct WorkingFolder {
        std::filesystem::path before = std::filesystem::current_path();
        explicit WorkingFolder(const std::string& to) { std::filesystem::current_path(to); }
        ~WorkingFolder() { std::filesystem::current_path(before); }
    } inside(f.dir.path());
    EXPECT_TRUE(editor::OpenCommandLineSong(f.context, "songs/../songs/x.tav"));
    EXPECT_EQ(f.ws.document.songPath, written);
    EXPECT_EQ(f.recent.Slot(0), written);
    f.chosen.push_back("songs/y.tav");
    EXPECT_TRUE(editor::SaveSong(f.context, true));
    EXPECT_EQ(f.ws.document.songPath, f.Path("songs/y.tav"));
    EXPECT_EQ(f.recent.Slot(0), f.Path("songs/y.tav"));
    EXPECT_EQ(f.Title(), std::string("y.tav - Tavrelo 3"));
}

TEST(DocumentCommands, recoveryCopyOpensUntitledAndModified) {
    DocumentFixture f;
    const std::string copy = f.WriteSong("session-1.tav", 20);
    const std::string original = "/home/someone/tune.tav";
    EXPECT_TRUE(editor::OpenRecoveryCopy(f.context, copy, original));
    EXPECT_EQ(f.ws.document.songPath, original);
    EXPECT_TRUE(f.ws.document.songUntitled);
    EXPECT_TRUE(f.ws.document.songModified);
    EXPECT_EQ(f.Title(), std::string("*tune.tav - Tavrelo 3"));
    EXPECT_TRUE(f.recent.IsEmpty(0));  // a copy is no file of the user's
    // Save therefore asks, starting from the original path.
    f.chosen = {f.Path("saved.tav")};
    EXPECT_TRUE(editor::SaveSong(f.context, false));
    EXPECT_EQ(f.lastProposed, original);
}

TEST(DocumentCommands, dispatchCoversEveryDocumentNumber) {
    for (int c : {CommandNew, CommandNewKey, CommandOpen, CommandOpenKey, CommandSave, CommandSaveKey, CommandSaveAs, CommandSaveAsKey, CommandClearRecentFiles, CommandFirstRecentKey, CommandFirstRecent, CommandLastRecent})
        EXPECT_TRUE(editor::IsDocumentCommand(c)) << c;
    for (int c : {CommandToStartCtrlKey, CommandRecentHeading, CommandSpaceKey, CommandQuit, CommandExportMidi})
        EXPECT_TRUE(!editor::IsDocumentCommand(c)) << c;
    // Save As always asks, even for a song with a file.
    DocumentFixture f;
    EXPECT_TRUE(editor::LoadChosenSong(f.context, f.WriteSong("a.tav", 0)));
    EXPECT_TRUE(editor::RunDocumentCommand(CommandSaveAsKey, f.context));
    EXPECT_EQ(f.dialogs, 1);
    EXPECT_TRUE(!editor::RunDocumentCommand(CommandQuit, f.context));
}

