// SPDX-License-Identifier: GPL-3.0-or-later
// The audio export's dialog and command: the options round-trip, the length line following
// the choices, WAV and FLAC files written through the command's run path and read back, and
// the texts of the results.
#include <QtTest>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSpinBox>
#include <sndfile.h>

#include "editor/document_fixture.h"
#include "editor/wav_export.h"
#include "sound/test_instruments.h"
#include "support/recording_host.h"
#include "ui/wav_export_dialog.h"

namespace editor = tav::editor;
namespace song = tav::song;
namespace sound = tav::sound;
namespace ui = tav::ui;

namespace {

// 16 steps of 200 ms with one note over them: 3.2 s a pass, then the 0.5 s tail.
void MakeSong(editor::Workspace& ws) {
    tav::test::RecordingHost host;
    song::InitSong(*ws.song, host);
    ws.song->wait = 200;
    ws.song->repeatStart = 0;
    ws.song->repeatEnd = 16;
    tav::test::AddNote(*ws.song, 0, 0, 36, 16);
}

// Scripted answers in place of the dialogs.
struct Prompts : ui::WavExportPrompts {
    editor::WavExportOptions edit;  // what the options dialog returns
    QString path;                   // what the file dialog returns
    sound::AudioFormat filter = sound::AudioFormat::Wav;  // the filter chosen there
    QString proposed;
    sound::AudioFormat offered = sound::AudioFormat::Wav;
    QStringList errors;
    bool EditOptions(const song::SongBlock&, editor::WavExportOptions& o) override {
        const sound::AudioTags tags = o.tags;
        o = edit;
        o.tags = tags;
        return true;
    }
    QString ChooseFile(const QString& p, sound::AudioFormat& format) override {
        proposed = p;
        offered = format;
        format = filter;
        return path;
    }
    bool replace = true;    // the answer to the replace question
    QStringList asked;      // the files it was asked about
    bool ConfirmReplace(const QString& p) override {
        asked << p;
        return replace;
    }
    void ShowError(const QString& text) override { errors << text; }
};

struct FileInfo {
    bool opened = false;
    sf_count_t frames = 0;
    int rate = 0;
    int channels = 0;
    int format = 0;
};

FileInfo ReadBack(const QString& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.toLocal8Bit().constData(), SFM_READ, &info);
    FileInfo out;
    if (!file) return out;
    out = {true, info.frames, info.samplerate, info.channels, info.format};
    sf_close(file);
    return out;
}

}  // namespace

class WavExportDialogTest : public QObject {
    Q_OBJECT
private slots:
    void resultMessages();
    void dialogKeepsItsOptions();
    void lengthFollowsTheChoices();
    void runPathWritesWavAndFlac();
};

void WavExportDialogTest::resultMessages() {
    QVERIFY(!ui::WavExportMessage(editor::WavExportResult::TooLong).isEmpty());
    QVERIFY(ui::WavExportMessage(editor::WavExportResult::Cancelled).isEmpty());
    QVERIFY(ui::WavExportMessage(editor::WavExportResult::Done).isEmpty());
    QCOMPARE(ui::WavExportMessage(editor::WavExportResult::BadFormat),
             QString::fromUtf8(sound::AudioWriteMessage(sound::AudioWriteResult::BadFormat).data()));
    QCOMPARE(ui::WavExportMessage(editor::WavExportResult::NoEvents),
             QString::fromUtf8(sound::AudioWriteMessage(sound::AudioWriteResult::NoEvents).data()));
}

void WavExportDialogTest::dialogKeepsItsOptions() {
    editor::Workspace ws;
    MakeSong(ws);
    editor::WavExportOptions o;
    o.extraRepeats = 3;
    o.fadeOut = true;
    o.sampleRate = 44100;
    o.format = sound::AudioFormat::Flac;
    o.bits = sound::SampleBits::Int24;
    o.resampler = sound::Resampler::Linear;
    o.normalize = true;
    o.tags = {"Tune", "Me"};
    ui::WavExportDialog dialog(o, *ws.song);
    const editor::WavExportOptions back = dialog.options();
    QCOMPARE(back.extraRepeats, 3);
    QVERIFY(back.fadeOut);
    QVERIFY(!back.stems);
    QCOMPARE(back.sampleRate, 44100);
    QVERIFY(back.format == sound::AudioFormat::Flac);
    QVERIFY(back.bits == sound::SampleBits::Int24);
    QVERIFY(back.resampler == sound::Resampler::Linear);
    QVERIFY(back.normalize);
    QCOMPARE(QString::fromStdString(back.tags.title), QStringLiteral("Tune"));
    // A new export starts band-limited, as WAV, not normalized.
    ui::WavExportDialog fresh(editor::WavExportOptions{}, *ws.song);
    QVERIFY(fresh.options().resampler == sound::Resampler::Sinc);
    QVERIFY(!fresh.options().normalize);
}

void WavExportDialogTest::lengthFollowsTheChoices() {
    editor::Workspace ws;
    MakeSong(ws);
    ui::WavExportDialog dialog(editor::WavExportOptions{}, *ws.song);
    auto* repeats = dialog.findChild<QSpinBox*>(QStringLiteral("repeats"));
    auto* rate = dialog.findChild<QComboBox*>(QStringLiteral("rate"));
    auto* format = dialog.findChild<QComboBox*>(QStringLiteral("format"));
    auto* bits = dialog.findChild<QComboBox*>(QStringLiteral("bits"));
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    QVERIFY(repeats && rate && format && bits && buttons);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    QCOMPARE(dialog.LengthText(), QStringLiteral("Length: 0:04"));  // 3.7 s
    repeats->setValue(1);
    QCOMPARE(dialog.LengthText(), QStringLiteral("Length: 0:07"));  // 6.9 s
    repeats->setValue(20);
    QCOMPARE(dialog.LengthText(), QStringLiteral("Length: 1:08"));  // 67.7 s
    QVERIFY(ok->isEnabled());
    // MP3 at 96000 Hz cannot be written: the line says why and OK is grey.
    rate->setCurrentIndex(rate->findData(96000));
    QCOMPARE(dialog.LengthText(), QStringLiteral("Length: 1:08"));
    format->setCurrentIndex(format->findData(static_cast<int>(sound::AudioFormat::Mp3)));
    QCOMPARE(dialog.LengthText(), QString::fromUtf8(sound::AudioWriteMessage(sound::AudioWriteResult::BadFormat).data()));
    QVERIFY(!ok->isEnabled());
    QVERIFY(!bits->isEnabled());
    rate->setCurrentIndex(rate->findData(48000));
    QCOMPARE(dialog.LengthText(), QStringLiteral("Length: 1:08"));
    QVERIFY(ok->isEnabled());
    // FLAC has no float samples: 32-bit float becomes 24-bit.
    format->setCurrentIndex(format->findData(static_cast<int>(sound::AudioFormat::Wav)));
    bits->setCurrentIndex(bits->findData(static_cast<int>(sound::SampleBits::Float32)));
    QVERIFY(bits->isEnabled());
    format->setCurrentIndex(format->findData(static_cast<int>(sound::AudioFormat::Flac)));
    QVERIFY(dialog.options().bits == sound::SampleBits::Int24);
    QVERIFY(ok->isEnabled());
    // A song without events cannot be exported.
    editor::Workspace empty;
    tav::test::RecordingHost host;
    song::InitSong(*empty.song, host);
    ui::WavExportDialog none(editor::WavExportOptions{}, *empty.song);
    QCOMPARE(none.LengthText(), QString::fromUtf8(sound::AudioWriteMessage(sound::AudioWriteResult::NoEvents).data()));
    QVERIFY(!none.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled());
}

void WavExportDialogTest::runPathWritesWavAndFlac() {
    QTemporaryDir dir;
    editor::Workspace ws;
    MakeSong(ws);
    ws.song->wait = 10;  // 16 steps of 10 ms: 160 ms, then the tail
    tav::test::TestInstruments instruments;
    tav::test::RecordingHost host;
    const sound::RenderOptions render = editor::RenderOptionsFor(editor::WavExportOptions{});
    const sf_count_t frames = sound::RenderFrameCount(*ws.song, render);

    // 24-bit WAV, the name with its extension.
    Prompts wav;
    wav.edit.bits = sound::SampleBits::Int24;
    wav.path = dir.filePath(QStringLiteral("song.wav"));
    QCOMPARE(ui::ExportWavCommand(ws, instruments, nullptr, wav, host), editor::WavExportResult::Done);
    QVERIFY(wav.errors.isEmpty());
    QCOMPARE(wav.proposed, QStringLiteral("Untitled.wav"));
    FileInfo info = ReadBack(wav.path);
    QVERIFY(info.opened);
    QCOMPARE(info.frames, frames);
    QCOMPARE(info.rate, 48000);
    QCOMPARE(info.channels, 2);
    QCOMPARE(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_24);
    QVERIFY(host.Called("control 1074 Audio written: song.wav"));

    // FLAC by the dialog's filter: the name typed without an extension gets ".flac".
    Prompts flac;
    flac.edit.format = sound::AudioFormat::Wav;
    flac.edit.sampleRate = 44100;
    flac.filter = sound::AudioFormat::Flac;
    flac.path = dir.filePath(QStringLiteral("song"));
    QCOMPARE(ui::ExportWavCommand(ws, instruments, nullptr, flac, host), editor::WavExportResult::Done);
    QVERIFY(flac.errors.isEmpty());
    info = ReadBack(dir.filePath(QStringLiteral("song.flac")));
    QVERIFY(info.opened);
    editor::WavExportOptions at44;
    at44.sampleRate = 44100;
    QCOMPARE(info.frames, sf_count_t(sound::RenderFrameCount(*ws.song, editor::RenderOptionsFor(at44))));
    QCOMPARE(info.rate, 44100);
    QCOMPARE(info.channels, 2);
    QCOMPARE(info.format, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
    QVERIFY(host.Called("control 1074 Audio written: song.flac"));
    QVERIFY(flac.asked.isEmpty());
    // Once song.flac exists, the same answer asks before replacing it; No keeps it.
    Prompts again = flac;
    again.asked.clear();
    again.replace = false;
    host.calls.clear();
    QCOMPARE(ui::ExportWavCommand(ws, instruments, nullptr, again, host), editor::WavExportResult::Cancelled);
    QCOMPARE(again.asked, QStringList{dir.filePath(QStringLiteral("song.flac"))});
    QVERIFY(host.calls.empty());
    // The choices are kept for the next export and in the settings, the format the file's.
    QVERIFY(ws.wavExport.format == sound::AudioFormat::Flac);
    QCOMPARE(QString::fromStdString(ws.settings.audioExport.format), QStringLiteral("flac"));
    QCOMPARE(ws.settings.audioExport.sampleRate, 44100);

    // The next export offers the kept format; a failure shows its message and no status.
    Prompts bad;
    bad.edit = ws.wavExport;
    bad.path = dir.filePath(QStringLiteral("missing/song.flac"));
    bad.filter = sound::AudioFormat::Flac;
    host.calls.clear();
    QCOMPARE(ui::ExportWavCommand(ws, instruments, nullptr, bad, host), editor::WavExportResult::CannotWrite);
    QVERIFY(bad.offered == sound::AudioFormat::Flac);
    QCOMPARE(bad.proposed, QStringLiteral("Untitled.flac"));
    QCOMPARE(bad.errors.size(), 1);
    QVERIFY(host.calls.empty());
}

QTEST_MAIN(WavExportDialogTest)
#include "wav_export_dialog_test.moc"
