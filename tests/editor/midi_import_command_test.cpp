// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the MIDI import command: the prompt, the file, the replaced song and its document
// state, the one report box, refused files and dropped MIDI files.
#include <gtest/gtest.h>

#include <fstream>

#include "editor/command.h"
#include "editor/document_fixture.h"
#include "editor/midi_import_command.h"
#include "song/document.h"
#include "song/file_texts.h"
#include "song/undo_history.h"
#include "sound/midi_export.h"
#include "support/smf_bytes.h"

using tav::test::AddNote;
using tav::test::DocumentFixture;
using tav::test::Smf;
using tav::test::TrackBytes;
namespace song = tav::song;
namespace sound = tav::sound;
using namespace tav::editor;

namespace {

void WriteBytes(const std::string& path, const tav::test::Bytes& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// Two notes of channel 1 on the export's grid, with a title; `tempoChange` adds a later
// tempo change, which the import reports.
std::string WriteTune(DocumentFixture& f, const std::string& name, bool tempoChange = false) {
    TrackBytes t;
    t.Meta(0, 0x03, "Tune").Tempo(0, 500000);
    t.Ev(0, {0xC0, 42}).Ev(0, {0x90, 60, 100}).Ev(48, {0x80, 60, 0}).Ev(0, {0x90, 62, 50});
    if (tempoChange) t.Tempo(12, 400000).Ev(12, {0x80, 62, 0});
    else t.Ev(24, {0x80, 62, 0});
    t.End();
    const std::string path = f.Path(name);
    WriteBytes(path, Smf(0, 96, {t}));
    return path;
}

// An edited song with an undo step, so that what the import replaces is visible.
void EditOpenSong(DocumentFixture& f) {
    song::RecordUndo(*f.ws.history, *f.ws.song, f.ws.document, f.host);
    AddNote(*f.ws.song, 3, 0, 20);
    f.ws.midiExport.program[2] = 7;
    f.host.calls.clear();
}

TEST(MidiImportCommand, asksToSaveThenOpensAnUntitledModifiedSong) {
    DocumentFixture f;
    EditOpenSong(f);
    const std::string midi = WriteTune(f, "tune.mid");
    f.chosen = {midi};
    f.host.answers = {song::AnswerNo};  // do not save the edited song
    EXPECT_TRUE(RunDocumentCommand(CommandImportMidi, f.context));

    // The same question New and Open ask, then one file dialog.
    EXPECT_EQ(f.host.Messages().front(), "31/37");
    EXPECT_EQ(f.dialogs, 1);
    // The song is the file's, with its instruments and grid; the old track 3 is gone.
    const song::Song& s = *f.ws.song;
    EXPECT_EQ(song::CountNotes(s, 0), 2);
    EXPECT_EQ(song::CountNotes(s, 3), 0);
    EXPECT_EQ(s.wait, 125);
    EXPECT_EQ(s.track(0).waveNumber, 42);
    EXPECT_TRUE(f.host.Called("wave 0 42 0"));
    // Untitled and modified under the MIDI file's name, so Save asks where to put it.
    EXPECT_EQ(f.ws.document.songPath, f.Path("tune.tav"));
    EXPECT_TRUE(f.ws.document.songUntitled);
    EXPECT_TRUE(f.ws.document.songModified);
    EXPECT_EQ(f.Title(), "*tune.tav - Tavrelo 3");
    EXPECT_FALSE(f.ws.history->canUndo());
    EXPECT_EQ(f.recent.Slot(0), "@") << "an import is no song file yet";
    // The file's title becomes the MIDI export's; the programs follow the waveforms again.
    EXPECT_EQ(f.ws.midiExport.title, "Tune");
    EXPECT_EQ(f.ws.midiExport.program[2], sound::FollowWaveform);
    EXPECT_TRUE(f.host.Called("control 1005 1"));
    // Nothing was dropped or changed: no report.
    EXPECT_EQ(f.host.Messages().size(), 1u);

    const std::string saved = f.Path("saved.tav");
    f.chosen = {saved};
    EXPECT_TRUE(SaveSong(f.context, false));
    EXPECT_EQ(f.dialogs, 2);
    EXPECT_EQ(f.lastProposed, f.Path("tune.tav"));
    EXPECT_TRUE(song::ProbeSongFile(saved));
    EXPECT_FALSE(f.ws.document.songUntitled);
}

TEST(MidiImportCommand, whatWasChangedIsReportedInOneBox) {
    DocumentFixture f;
    f.chosen = {WriteTune(f, "tempo.mid", true)};
    EXPECT_TRUE(ImportMidiCommand(f.context));
    ASSERT_EQ(f.host.Messages(), std::vector<std::string>{"2010/2009"});
    // The box's text is the report: the summary line, then what was ignored.
    std::string argument;
    for (const std::string& c : f.host.calls)
        if (c.rfind("argument ", 0) == 0) argument = c.substr(9);
    EXPECT_EQ(argument, "Imported 2 notes on 1 melody track and 0 drum hits on 0 drum tracks.\n"
                        "1 tempo change ignored: a song keeps one tempo.");
    // The report comes after the view shows the new song.
    const auto redraw = std::find(f.host.calls.begin(), f.host.calls.end(), "redraw");
    const auto box = std::find(f.host.calls.begin(), f.host.calls.end(), "message 2010/2009");
    EXPECT_LT(redraw, box);
}

TEST(MidiImportCommand, cancellingOrARefusedFileLeavesTheSongAsItWas) {
    DocumentFixture f;
    EditOpenSong(f);
    const std::string midi = WriteTune(f, "tune.mid");
    const std::string before = f.ws.document.songPath;

    // Cancel at the question: no dialog.
    f.chosen = {midi};
    f.host.answers = {song::AnswerCancel};
    EXPECT_FALSE(ImportMidiCommand(f.context));
    EXPECT_EQ(f.dialogs, 0);
    // Cancel in the dialog.
    f.chosen = {""};
    f.host.answers = {song::AnswerNo};
    EXPECT_FALSE(ImportMidiCommand(f.context));
    EXPECT_EQ(f.dialogs, 1);

    // Files the import refuses: a format 2 file, a cut one, one that is no MIDI file.
    TrackBytes t;
    t.Ev(0, {0x90, 60, 100}).Ev(24, {0x80, 60, 0}).End();
    tav::test::Bytes cut = Smf(1, 96, {t});
    cut.resize(cut.size() - 3);
    const std::pair<const char*, tav::test::Bytes> files[] = {
        {"format2.mid", Smf(2, 96, {t})}, {"cut.mid", cut}, {"text.mid", {'h', 'e', 'l', 'l', 'o'}}};
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        WriteBytes(f.Path(name), bytes);
        f.host.calls.clear();
        f.chosen = {f.Path(name)};
        f.host.answers = {song::AnswerNo};
        EXPECT_FALSE(ImportMidiCommand(f.context));
        EXPECT_EQ(f.host.Messages(), (std::vector<std::string>{"31/37", "2008/14"}));
        EXPECT_EQ(song::CountNotes(*f.ws.song, 3), 1);
        EXPECT_TRUE(f.ws.history->canUndo());
        EXPECT_EQ(f.ws.document.songPath, before);
        EXPECT_EQ(f.ws.midiExport.program[2], 7);
        EXPECT_FALSE(f.host.Called("redraw"));
    }
    // A missing file too.
    f.host.calls.clear();
    f.chosen = {f.Path("gone.mid")};
    f.host.answers = {song::AnswerNo};
    EXPECT_FALSE(ImportMidiCommand(f.context));
    EXPECT_EQ(f.host.Messages().back(), "2008/14");
}

TEST(MidiImportCommand, droppedMidiFilesAreImported) {
    DocumentFixture f;
    EditOpenSong(f);
    const std::string midi = WriteTune(f, "Dropped.MID");
    f.host.answers = {song::AnswerNo};
    EXPECT_TRUE(DropSongFile(f.context, midi));
    EXPECT_EQ(f.host.Messages().front(), "31/37");
    EXPECT_EQ(song::CountNotes(*f.ws.song, 0), 2);
    EXPECT_EQ(f.ws.document.songPath, f.Path("Dropped.tav"));
    EXPECT_TRUE(f.ws.document.songUntitled);
    EXPECT_TRUE(f.ws.document.songModified);
    EXPECT_EQ(f.dialogs, 0);
    // A song file still opens as a song; Cancel at the question keeps the import.
    f.host.answers = {song::AnswerCancel};
    EXPECT_FALSE(DropSongFile(f.context, f.WriteSong("song.tav", 8)));
    EXPECT_EQ(song::CountNotes(*f.ws.song, 0), 2);
}

TEST(MidiImportCommand, midiFileNamesAndTheSongsName) {
    struct Case {
        const char* path;
        bool midi;
        const char* song;
    };
    const Case cases[] = {
        {"/x/tune.mid", true, "/x/tune.tav"},   {"/x/tune.MIDI", true, "/x/tune.tav"},
        {"/x/tune.Mid", true, "/x/tune.tav"},   {"/x/tune.tav", false, "/x/tune.tav"},
        {"/x.mid/tune", false, "/x.mid/tune.tav"}, {"/x/.mid", false, "/x/.mid.tav"},
        {"tune.mid.txt", false, "tune.mid.tav"}, {"a.b.mid", true, "a.b.tav"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsMidiFileName(c.path), c.midi) << c.path;
        EXPECT_EQ(ImportedSongPath(c.path), c.song) << c.path;
    }
    EXPECT_TRUE(IsDocumentCommand(CommandImportMidi));
}

}  // namespace
