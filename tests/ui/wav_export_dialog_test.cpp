// SPDX-License-Identifier: GPL-3.0-or-later
// The WAV export's dialog and messages: the options round-trip, the command with scripted
// dialogs, and the texts of the results.
#include <QtTest>

#include "editor/document_fixture.h"
#include "editor/wav_export.h"
#include "sound/test_instruments.h"
#include "support/recording_host.h"
#include "ui/wav_export_dialog.h"

namespace editor = tav::editor;
namespace song = tav::song;
namespace ui = tav::ui;

class WavExportDialogTest : public QObject {
    Q_OBJECT
private slots:
    void resultMessages();
    void dialogKeepsItsOptions();
};

void WavExportDialogTest::resultMessages() {
    QVERIFY(!ui::WavExportMessage(editor::WavExportResult::TooLong).isEmpty());
    QVERIFY(ui::WavExportMessage(editor::WavExportResult::Cancelled).isEmpty());
}

void WavExportDialogTest::dialogKeepsItsOptions() {
    editor::WavExportOptions o;
    o.extraRepeats = 3;
    o.fadeOut = true;
    o.sampleRate = 44100;
    ui::WavExportDialog dialog(o);
    const editor::WavExportOptions back = dialog.options();
    QCOMPARE(back.extraRepeats, 3);
    QVERIFY(back.fadeOut);
    QVERIFY(!back.stems);
    QCOMPARE(back.sampleRate, 44100);
    // The command with scripted dialogs writes the file and remembers the options.
    QTemporaryDir dir;
    editor::Workspace ws;
    tav::test::RecordingHost host;
    song::InitSong(*ws.song, host);
    ws.song->wait = 10;
    ws.song->repeatEnd = 8;
    tav::test::AddNote(*ws.song, 0, 0, 36, 8);
    tav::test::TestInstruments instruments;
    editor::WavExportOptions kept;
    QString proposed;
    // Scripted answers in place of the dialogs.
    struct Prompts : ui::WavExportPrompts {
        QString path;
        QString proposed;
        QStringList errors;
        bool EditOptions(editor::WavExportOptions& e) override {
            e.stems = false;
            e.extraRepeats = 2;
            return true;
        }
        QString ChooseFile(const QString& p) override {
            proposed = p;
            return path;
        }
        void ShowError(const QString& text) override { errors << text; }
    } prompts;
    prompts.path = dir.filePath(QStringLiteral("song.wav"));
    const QString& path = prompts.path;
    QCOMPARE(ui::ExportWavCommand(ws, instruments, kept, nullptr, prompts), editor::WavExportResult::Done);
    proposed = prompts.proposed;
    QVERIFY(prompts.errors.isEmpty());
    QCOMPARE(kept.extraRepeats, 2);
    QCOMPARE(proposed, QStringLiteral("Untitled.wav"));
    QVERIFY(QFile::exists(path));
}

QTEST_MAIN(WavExportDialogTest)
#include "wav_export_dialog_test.moc"
