// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the WAV export: the last pass and its fade, stem names, files, cancel and errors.
#include <QtTest>

#include "sound/test_instruments.h"
#include "support/recording_host.h"
#include "ui/document_fixture.h"
#include "ui/wav_export.h"
#include "ui/wav_export_dialog.h"

namespace song = tav::song;
namespace ui = tav::ui;

namespace {

// A short song: 8 steps of 10 ms, the repeat range steps 4..7, notes on tracks 0 and 8.
std::unique_ptr<song::Song> ShortSong() {
    auto s = std::make_unique<song::Song>();
    tav::test::RecordingHost host;
    song::InitSong(*s, host);
    s->wait = 10;
    s->repeatStart = 4;
    // The end is exclusive: 8 makes step 7 the last one repeated.
    s->repeatEnd = 8;
    // Track 0 sounds through all 8 steps, track 8 for one step at the start of the repeat range.
    // The other tracks stay empty, which the stem test relies on.
    tav::test::AddNote(*s, 0, 0, 36, 8);
    tav::test::AddNote(*s, 8, 4, 36, 1);
    return s;
}

// A file that cannot be opened reads as empty, so callers compare content or size to notice a
// missing one.
QByteArray ReadAll(const std::string& path) {
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each byte becomes unsigned before it is widened; where char is signed, a byte from 0x80 up would
// otherwise set all the higher bits. The bytes 10 27 00 00 give 0x2710, or 10000. Needs four bytes
// from at on.
std::uint32_t Le32(const QByteArray& b, int at) {
    return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8 |
           std::uint32_t(std::uint8_t(b[at + 2])) << 16 | std::uint32_t(std::uint8_t(b[at + 3])) << 24;
}

}  // namespace

// Exports a short song to temporary folders and checks the bytes, the file names and the reported
// results. The frame counts expected of a file come from the same RenderOptionsFor and
// RenderFrameCount that describe the render, so they follow the options. Later tests cover
// cancelling, refused options and the command with its dialogs replaced by scripted answers.
class WavExportTest : public QObject {
    Q_OBJECT
private slots:
    void lastPassAndFade();
    void stemPaths_data();
    void stemPaths();
    void mixAndStemsAreWritten();
    void cancelAndFailureLeaveNoFiles();
    void dialogKeepsItsOptions();
};

void WavExportTest::lastPassAndFade() {
    auto s = ShortSong();
    ui::WavExportOptions o;
    o.extraRepeats = 2;
    const tav::sound::RenderOptions r = ui::RenderOptionsFor(o);
    // Extra repeats come on top of the first pass, so 2 give 3 passes.
    QCOMPARE(r.passes, 3);
    // 8 steps, then two passes of 4, at 10 ms a step and 48000 Hz: 480 frames a step.
    const ui::FramesSpan span = ui::LastPassFrames(*s, r);
    // The first pass takes 8 steps and the second 4, so the last runs from step 12 to 16, frames
    // 5760 to 7680.
    QCOMPARE(span.start, std::int64_t{12 * 480});
    QCOMPARE(span.end, std::int64_t{16 * 480});
    QCOMPARE(ui::FadeGain(span, 0), 1.0f);
    QCOMPARE(ui::FadeGain(span, span.start), 1.0f);
    // The fade is linear: frame 6720, halfway, has gain 0.5. Before the span the gain stays at 1.
    QCOMPARE(ui::FadeGain(span, (span.start + span.end) / 2), 0.5f);
    QCOMPARE(ui::FadeGain(span, span.end), 0.0f);
    // One pass only: the fade covers the whole song.
    o.extraRepeats = 0;
    QCOMPARE(ui::LastPassFrames(*s, ui::RenderOptionsFor(o)).start, std::int64_t{0});
}

void WavExportTest::stemPaths_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("track");
    QTest::addColumn<QString>("stem");
    QTest::newRow("melody") << "/x/song.wav" << 0 << "/x/song-1.wav";
    QTest::newRow("drum") << "/x/song.wav" << 9 << "/x/song-W.wav";
    // The dot in the folder name is not taken for an extension, so the track name goes at the very
    // end.
    QTest::newRow("no extension") << "/x.y/song" << 15 << "/x.y/song-I";
    // A leading dot starts a hidden name rather than an extension, so here too the suffix is
    // appended.
    QTest::newRow("hidden name") << "/x/.wav" << 1 << "/x/.wav-2";
}

void WavExportTest::stemPaths() {
    QFETCH(QString, path);
    QFETCH(int, track);
    QFETCH(QString, stem);
    QCOMPARE(QString::fromStdString(ui::StemPath(path.toStdString(), track)), stem);
}

void WavExportTest::mixAndStemsAreWritten() {
    QTemporaryDir dir;
    auto s = ShortSong();
    tav::test::TestInstruments instruments;
    ui::WavExportOptions o;
    o.extraRepeats = 1;
    o.fadeOut = true;
    const std::string path = dir.filePath(QStringLiteral("mix.wav")).toStdString();
    std::int64_t lastDone = 0, lastTotal = 0;
    // Returning true lets the export go on; the last values are kept to show that progress ends at
    // its total.
    const auto progress = [&](std::int64_t done, std::int64_t total) {
        lastDone = done;
        lastTotal = total;
        return true;
    };
    std::vector<std::string> written;
    QCOMPARE(ui::ExportWav(*s, instruments, o, path, progress, &written), ui::WavExportResult::Done);
    QCOMPARE(written, std::vector<std::string>{path});
    const QByteArray wav = ReadAll(path);
    const std::int64_t frames = tav::sound::RenderFrameCount(*s, ui::RenderOptionsFor(o));
    QCOMPARE(wav.left(4), QByteArray("RIFF"));
    // Offset 40 holds the size of the data chunk in a 44-byte WAV header. A frame is 4 bytes: two
    // channels of 16 bits.
    QCOMPARE(std::int64_t(Le32(wav, 40)), frames * 4);
    QCOMPARE(std::int64_t(wav.size()), 44 + frames * 4);
    QCOMPARE(lastDone, lastTotal);
    // Sound in the first pass; silence from the end of the faded last pass on.
    const auto* samples = reinterpret_cast<const std::int16_t*>(wav.constData() + 44);
    int loudFirst = 0, loudAfter = 0;
    const ui::FramesSpan span = ui::LastPassFrames(*s, ui::RenderOptionsFor(o));
    // Counts single samples, two a frame, so i / 2 is the frame. With one extra repeat, the frames
    // before span.start are the first pass at full gain, and those from span.end on are the tail,
    // which the fade must leave silent.
    for (std::int64_t i = 0; i < frames * 2; ++i) {
        if (i / 2 < span.start && samples[i] != 0) ++loudFirst;
        if (i / 2 >= span.end && samples[i] != 0) ++loudAfter;
    }
    QVERIFY(loudFirst > 0);
    QCOMPARE(loudAfter, 0);

    // Stems: the two tracks with notes, nothing for the empty ones.
    o.stems = true;
    // An empty progress function is accepted. The list still holds the mix from the export before
    // and must come back with the stems alone.
    QCOMPARE(ui::ExportWav(*s, instruments, o, path, {}, &written), ui::WavExportResult::Done);
    QCOMPARE(written, (std::vector<std::string>{ui::StemPath(path, 0), ui::StemPath(path, 8)}));
    QVERIFY(ReadAll(ui::StemPath(path, 0)) != ReadAll(ui::StemPath(path, 8)));
    // The mix written earlier plus two stems.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 3);
}

void WavExportTest::cancelAndFailureLeaveNoFiles() {
    QTemporaryDir dir;
    auto s = ShortSong();
    tav::test::TestInstruments instruments;
    ui::WavExportOptions o;
    o.stems = true;
    // 8 + 20 * 4 = 88 steps, or 42240 frames before the tail, so 1000 frames into the second stem
    // is well short of its end.
    o.extraRepeats = 20;
    const std::string path = dir.filePath(QStringLiteral("out.wav")).toStdString();
    // Cancelled in the second stem: the first one is taken back too.
    const std::int64_t frames = tav::sound::RenderFrameCount(*s, ui::RenderOptionsFor(o));
    // Progress counts on across the stems, so passing one stem's frames means the second is being
    // written. Returning false cancels.
    const auto cancelLate = [frames](std::int64_t done, std::int64_t) { return done < frames + 1000; };
    // Starts with an entry so that the check for an empty list shows that a cancelled export
    // clears it.
    std::vector<std::string> written{"x"};
    QCOMPARE(ui::ExportWav(*s, instruments, o, path, cancelLate, &written), ui::WavExportResult::Cancelled);
    QVERIFY(written.empty());
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());

    QCOMPARE(ui::ExportWav(*s, instruments, o, dir.filePath("missing/out.wav").toStdString(), {}),
             ui::WavExportResult::CannotWrite);
    // One above the limit is refused as a bad option, although the path itself could be written.
    o.extraRepeats = ui::MaxExtraRepeats + 1;
    QCOMPARE(ui::ExportWav(*s, instruments, o, path, {}), ui::WavExportResult::BadOptions);
    // Too long for a WAV file's 32-bit sizes (with a repeat, the repeat range plays whole).
    s->wait = 60000;
    // 15984 steps of 60 s are 959040 s; at 48000 frames of 4 bytes that is about 184 billion
    // bytes, far above the 4.29 billion that 32 bits can hold.
    s->repeatEnd = 15984;
    o.extraRepeats = 1;
    QCOMPARE(ui::ExportWav(*s, instruments, o, path, {}), ui::WavExportResult::TooLong);
    QVERIFY(!ui::WavExportMessage(ui::WavExportResult::TooLong).isEmpty());
    // Cancelling is the user's own choice, so it has no message to show.
    QVERIFY(ui::WavExportMessage(ui::WavExportResult::Cancelled).isEmpty());
}

void WavExportTest::dialogKeepsItsOptions() {
    ui::WavExportOptions o;
    o.extraRepeats = 3;
    o.fadeOut = true;
    o.sampleRate = 44100;
    ui::WavExportDialog dialog(o);
    const ui::WavExportOptions back = dialog.options();
    QCOMPARE(back.extraRepeats, 3);
    QVERIFY(back.fadeOut);
    QVERIFY(!back.stems);
    QCOMPARE(back.sampleRate, 44100);
    // The command with scripted dialogs writes the file and remembers the options.
    QTemporaryDir dir;
    ui::Workspace ws;
    tav::test::RecordingHost host;
    song::InitSong(*ws.song, host);
    ws.song->wait = 10;
    ws.song->repeatEnd = 8;
    tav::test::AddNote(*ws.song, 0, 0, 36, 8);
    tav::test::TestInstruments instruments;
    // Passed to the command, which writes the edited options back into it; the 2 extra repeats
    // checked below come from EditOptions.
    ui::WavExportOptions kept;
    QString proposed;
    // Scripted answers in place of the dialogs.
    struct Prompts : ui::WavExportPrompts {
        QString path;
        QString proposed;
        QStringList errors;
        bool EditOptions(ui::WavExportOptions& e) override {
            // A mix rather than stems, so the file appears under exactly the chosen name.
            e.stems = false;
            e.extraRepeats = 2;
            return true;
        }
        QString ChooseFile(const QString& p) override {
            // Keeps the name the command offers, which for a song not yet named is Untitled.wav.
            proposed = p;
            return path;
        }
        void ShowError(const QString& text) override { errors << text; }
    } prompts;
    prompts.path = dir.filePath(QStringLiteral("song.wav"));
    const QString& path = prompts.path;
    QCOMPARE(ui::ExportWavCommand(ws, instruments, kept, nullptr, prompts), ui::WavExportResult::Done);
    proposed = prompts.proposed;
    QVERIFY(prompts.errors.isEmpty());
    QCOMPARE(kept.extraRepeats, 2);
    QCOMPARE(proposed, QStringLiteral("Untitled.wav"));
    QVERIFY(QFile::exists(path));
}

// The dialog is a widget, so a QApplication has to exist.
QTEST_MAIN(WavExportTest)
#include "wav_export_test.moc"
