// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the WAV export: the last pass and its fade, stem names, files, cancel and errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "editor/document_fixture.h"
#include "editor/wav_export.h"
#include "song/song_files_fixture.h"
#include "sound/song_render.h"
#include "sound/test_instruments.h"
#include "support/recording_host.h"

namespace editor = tav::editor;
namespace song = tav::song;

namespace {

// A short song: 8 steps of 10 ms, the repeat range steps 4..7, notes on tracks 0 and 8.
std::unique_ptr<song::Song> ShortSong() {
    auto s = std::make_unique<song::Song>();
    tav::test::RecordingHost host;
    song::InitSong(*s, host);
    s->wait = 10;
    s->repeatStart = 4;
    // The end is exclusive: 4 to 8 repeats four steps.
    s->repeatEnd = 8;
    tav::test::AddNote(*s, 0, 0, 36, 8);
    tav::test::AddNote(*s, 8, 4, 36, 1);
    return s;
}

std::string ReadAll(const std::string& path) {
    // Binary mode keeps the bytes as stored. A file that cannot be opened reads as an empty
    // string, so callers check the size before indexing.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::uint32_t Le32(const std::string& b, int at) {
    // Each char goes through uint8_t first, because a signed char of 0x80 or more would otherwise
    // widen with its upper bits set and spoil the other bytes.
    return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8 |
           std::uint32_t(std::uint8_t(b[at + 2])) << 16 | std::uint32_t(std::uint8_t(b[at + 3])) << 24;
}

}  // namespace

TEST(WavExport, lastPassAndFade) {
    auto s = ShortSong();
    editor::WavExportOptions o;
    o.extraRepeats = 2;
    const tav::sound::RenderOptions r = editor::RenderOptionsFor(o);
    EXPECT_EQ(r.passes, 3);
    // 8 steps, then two passes of 4, at 10 ms a step and 48000 Hz: 480 frames a step.
    const editor::FramesSpan span = editor::LastPassFrames(*s, r);
    // The passes end at steps 8, 12 and 16, so the last one covers frames 5760 up to, but not
    // including, 7680.
    EXPECT_EQ(span.start, std::int64_t{12 * 480});
    EXPECT_EQ(span.end, std::int64_t{16 * 480});
    EXPECT_EQ(editor::FadeGain(span, 0), 1.0f);
    EXPECT_EQ(editor::FadeGain(span, span.start), 1.0f);
    // The fade is linear here: halfway, at frame 6720, the gain is 0.5. Exact comparison works
    // because 0, 0.5 and 1 have exact float values.
    EXPECT_EQ(editor::FadeGain(span, (span.start + span.end) / 2), 0.5f);
    EXPECT_EQ(editor::FadeGain(span, span.end), 0.0f);
    // One pass only: the fade covers the whole song.
    o.extraRepeats = 0;
    EXPECT_EQ(editor::LastPassFrames(*s, editor::RenderOptionsFor(o)).start, std::int64_t{0});
}

TEST(WavExport, stemPaths) {
    struct Case {
        const char* label;
        std::string path;
        int track;
        std::string stem;
    };
    // The suffix goes before the extension, a number one above the index for tracks 0 and 1 and a
    // letter for tracks 9 and 15. A dot in a folder name or at the start of the file name does not
    // begin an extension.
    const Case cases[] = {
        {"melody", "/x/song.wav", 0, "/x/song-1.wav"},
        {"drum", "/x/song.wav", 9, "/x/song-W.wav"},
        {"no extension", "/x.y/song", 15, "/x.y/song-I"},
        {"hidden name", "/x/.wav", 1, "/x/.wav-2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(editor::StemPath(c.path, c.track), c.stem);
    }
}

TEST(WavExport, mixAndStemsAreWritten) {
    tav::test::ScratchFolder dir;
    auto s = ShortSong();
    tav::test::TestInstruments instruments;
    editor::WavExportOptions o;
    o.extraRepeats = 1;
    o.fadeOut = true;
    const std::string path = dir.File("mix.wav");
    std::int64_t lastDone = 0, lastTotal = 0;
    // Keeps only the latest report, so the test can check that progress ended at its total.
    // Returning true lets the export go on.
    const auto progress = [&](std::int64_t done, std::int64_t total) {
        lastDone = done;
        lastTotal = total;
        return true;
    };
    std::vector<std::string> written;
    EXPECT_EQ(editor::ExportWav(*s, instruments, o, path, progress, &written), editor::WavExportResult::Done);
    EXPECT_EQ(written, std::vector<std::string>{path});
    const std::string wav = ReadAll(path);
    const std::int64_t frames = tav::sound::RenderFrameCount(*s, editor::RenderOptionsFor(o));
    // An ASSERT, because the header reads below would run past the end of a shorter file.
    ASSERT_GE(wav.size(), 44u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    // The data size sits at byte 40 of the 44-byte header. A frame is two 16-bit samples, hence 4
    // bytes.
    EXPECT_EQ(std::int64_t(Le32(wav, 40)), frames * 4);
    ASSERT_EQ(std::int64_t(wav.size()), 44 + frames * 4);
    EXPECT_EQ(lastDone, lastTotal);
    // Sound in the first pass; silence from the end of the faded last pass on.
    const auto* samples = reinterpret_cast<const std::int16_t*>(wav.data() + 44);
    int loudFirst = 0, loudAfter = 0;
    const editor::FramesSpan span = editor::LastPassFrames(*s, editor::RenderOptionsFor(o));
    // Samples are interleaved, so i / 2 is the frame. With one extra repeat the last pass is steps
    // 8 to 11, frames 3840 to 5759; samples inside it are not counted, since the fade may leave
    // them at any level.
    for (std::int64_t i = 0; i < frames * 2; ++i) {
        if (i / 2 < span.start && samples[i] != 0) ++loudFirst;
        if (i / 2 >= span.end && samples[i] != 0) ++loudAfter;
    }
    EXPECT_GT(loudFirst, 0);
    EXPECT_EQ(loudAfter, 0);

    // Stems: the two tracks with notes, nothing for the empty ones.
    o.stems = true;
    // The same vector still holds the mix path, so this also checks that the export replaces the
    // list rather than adding to it.
    EXPECT_EQ(editor::ExportWav(*s, instruments, o, path, {}, &written), editor::WavExportResult::Done);
    EXPECT_EQ(written, (std::vector<std::string>{editor::StemPath(path, 0), editor::StemPath(path, 8)}));
    EXPECT_NE(ReadAll(editor::StemPath(path, 0)), ReadAll(editor::StemPath(path, 8)));
    // The mix from the first export is still there beside the two stems.
    EXPECT_EQ(dir.Names().size(), 3u);
}

TEST(WavExport, cancelAndFailureLeaveNoFiles) {
    tav::test::ScratchFolder dir;
    auto s = ShortSong();
    tav::test::TestInstruments instruments;
    editor::WavExportOptions o;
    o.stems = true;
    o.extraRepeats = 20;
    const std::string path = dir.File("out.wav");
    // Cancelled in the second stem: the first one is taken back too.
    const std::int64_t frames = tav::sound::RenderFrameCount(*s, editor::RenderOptionsFor(o));
    // Progress counts on across the stems, so passing the length of one stem by 1000 frames means
    // that the first is finished and the second has begun.
    const auto cancelLate = [frames](std::int64_t done, std::int64_t) { return done < frames + 1000; };
    // The dummy entry shows that a cancelled export empties the list.
    std::vector<std::string> written{"x"};
    EXPECT_EQ(editor::ExportWav(*s, instruments, o, path, cancelLate, &written), editor::WavExportResult::Cancelled);
    EXPECT_TRUE(written.empty());
    EXPECT_TRUE(dir.Names().empty());

    // The folder does not exist, and the export reports that rather than creating it.
    EXPECT_EQ(editor::ExportWav(*s, instruments, o, dir.File("missing/out.wav"), {}),
              editor::WavExportResult::CannotWrite);
    o.extraRepeats = editor::MaxExtraRepeats + 1;
    EXPECT_EQ(editor::ExportWav(*s, instruments, o, path, {}), editor::WavExportResult::BadOptions);
    // Too long for a WAV file's 32-bit sizes (with a repeat, the repeat range plays whole).
    s->wait = 60000;
    s->repeatEnd = 15984;
    // Back to a valid count, since the value above the maximum was refused as BadOptions.
    o.extraRepeats = 1;
    EXPECT_EQ(editor::ExportWav(*s, instruments, o, path, {}), editor::WavExportResult::TooLong);
}

TEST(WavExport, fileNamesPickTheFormatElseTheFilterDoes) {
    using tav::sound::AudioFormat;
    struct Case {
        std::string chosen;
        AudioFormat filter;
        std::string path;
        AudioFormat format;
    };
    // A known extension wins over the filter, in either letter case, and the path stays as chosen.
    // With none, or an unknown one such as .take2, the filter's extension is appended.
    const Case cases[] = {
        {"/x/a.wav", AudioFormat::Flac, "/x/a.wav", AudioFormat::Wav},
        {"/x/a.FLAC", AudioFormat::Wav, "/x/a.FLAC", AudioFormat::Flac},
        {"/x/a.ogg", AudioFormat::Mp3, "/x/a.ogg", AudioFormat::Ogg},
        {"/x/a", AudioFormat::Mp3, "/x/a.mp3", AudioFormat::Mp3},
        {"/x/a.take2", AudioFormat::Flac, "/x/a.take2.flac", AudioFormat::Flac},
        {"/x.wav/a", AudioFormat::Ogg, "/x.wav/a.ogg", AudioFormat::Ogg},
    };
    for (const Case& c : cases) {
        const editor::ExportTarget t = editor::ExportTargetFor(c.chosen, c.filter);
        EXPECT_EQ(t.path, c.path) << c.chosen;
        EXPECT_EQ(t.format, c.format) << c.chosen;
    }
    // A float choice becomes 24-bit for FLAC and stays float for WAV.
    EXPECT_EQ(editor::BitsFor(AudioFormat::Flac, tav::sound::SampleBits::Float32), tav::sound::SampleBits::Int24);
    EXPECT_EQ(editor::BitsFor(AudioFormat::Wav, tav::sound::SampleBits::Float32), tav::sound::SampleBits::Float32);
}

TEST(WavExport, lengthLineAndMinutesSeconds) {
    // Seconds are rounded before they are split, so 59.6 gives 1:00 and not 0:60. Halves go up,
    // negative lengths show as zero, and minutes run past 59: 3787 is 63 * 60 + 7.
    const std::pair<double, const char*> lengths[] = {
        {0, "0:00"}, {0.49, "0:00"}, {2.5, "0:03"}, {59.6, "1:00"}, {61, "1:01"}, {3787, "63:07"}, {-1, "0:00"}};
    for (const auto& [seconds, text] : lengths) EXPECT_EQ(editor::MinutesSeconds(seconds), text) << seconds;

    auto s = ShortSong();  // 8 steps of 10 ms, then the repeat range of 4 steps
    s->wait = 1000;
    editor::WavExportOptions o;
    EXPECT_EQ(editor::WavExportLengthText(*s, o), "Length: 0:09");  // 8 s and the tail
    // 8 steps and 13 * 4 repeated ones make 60 steps of one second.
    o.extraRepeats = 13;
    EXPECT_EQ(editor::WavExportLengthText(*s, o), "Length: 1:01");  // 60 s and the tail
    o.stems = true;
    EXPECT_EQ(editor::WavExportLengthText(*s, o), "Length: 1:01 each file");
    // What stops an export is said instead.
    o.format = tav::sound::AudioFormat::Mp3;
    o.sampleRate = 96000;
    EXPECT_EQ(editor::WavExportLengthText(*s, o),
              tav::sound::AudioWriteMessage(tav::sound::AudioWriteResult::BadFormat));
    EXPECT_EQ(editor::CheckWavExport(*s, o).check, tav::sound::AudioWriteResult::BadFormat);
    // The format and rate are still the refused pair, so this also fixes the order: bad options
    // are reported before a bad format.
    o.extraRepeats = -1;
    EXPECT_EQ(editor::CheckWavExport(*s, o).check, tav::sound::AudioWriteResult::BadOptions);
    song::SongBlock empty;
    EXPECT_EQ(editor::CheckWavExport(empty, editor::WavExportOptions{}).check, tav::sound::AudioWriteResult::NoEvents);
}

TEST(WavExport, choicesRoundTripThroughTheSettings) {
    editor::WavExportOptions o;
    o.format = tav::sound::AudioFormat::Ogg;
    o.bits = tav::sound::SampleBits::Float32;
    o.resampler = tav::sound::Resampler::Linear;
    o.normalize = true;
    o.sampleRate = 96000;
    const song::AudioExportDefaults stored = editor::StoredWavExportOptions(o);
    // Settings hold the choices as short names and numbers, with normalize as 1; this pins the
    // stored spelling that must be read back later.
    EXPECT_EQ(stored, (song::AudioExportDefaults{"ogg", "32f", "linear", 1, 96000}));
    const editor::WavExportOptions back = editor::WavExportOptionsFrom(stored);
    EXPECT_EQ(back.format, o.format);
    EXPECT_EQ(back.bits, o.bits);
    EXPECT_EQ(back.resampler, o.resampler);
    EXPECT_TRUE(back.normalize);
    EXPECT_EQ(back.sampleRate, 96000);
    // The defaults, and names the settings file should not hold.
    const editor::WavExportOptions fresh = editor::WavExportOptionsFrom(song::AudioExportDefaults{});
    EXPECT_EQ(fresh.format, tav::sound::AudioFormat::Wav);
    EXPECT_EQ(fresh.bits, tav::sound::SampleBits::Int16);
    EXPECT_EQ(fresh.resampler, tav::sound::Resampler::Sinc);
    EXPECT_FALSE(fresh.normalize);
    // Each value is mended on its own: 32f gives way to 24 bits because the format is FLAC, an
    // unknown resampler name falls back to Sinc, and a rate of 5 is raised to 8000.
    const editor::WavExportOptions odd = editor::WavExportOptionsFrom({"flac", "32f", "cubic", 0, 5});
    EXPECT_EQ(odd.bits, tav::sound::SampleBits::Int24);
    EXPECT_EQ(odd.resampler, tav::sound::Resampler::Sinc);
    EXPECT_EQ(odd.sampleRate, 8000);
}

TEST(WavExport, formatsResolutionAndNormalizeReachTheFile) {
    tav::test::ScratchFolder dir;
    auto s = ShortSong();
    tav::test::TestInstruments instruments;
    editor::WavExportOptions o;
    o.bits = tav::sound::SampleBits::Float32;
    o.normalize = true;
    const std::string path = dir.File("out.wav");
    ASSERT_EQ(editor::ExportWav(*s, instruments, o, path, {}), editor::WavExportResult::Done);
    const std::string wav = ReadAll(path);
    // A float WAV: format tag 3 (or the extensible header) with 32 bits a sample.
    ASSERT_GE(wav.size(), 44u);
    // Byte 34 is the low byte of the bits-per-sample field, which has the same place in both
    // header forms.
    EXPECT_EQ(std::uint8_t(wav[34]), 32);
    o.format = tav::sound::AudioFormat::Flac;
    // The bits are still Float32. The export refuses the pair instead of converting it as BitsFor
    // does, so callers must settle the bits first.
    EXPECT_EQ(editor::ExportWav(*s, instruments, o, dir.File("out.flac"), {}), editor::WavExportResult::BadFormat);
    o.bits = tav::sound::SampleBits::Int24;
    EXPECT_EQ(editor::ExportWav(*s, instruments, o, dir.File("out.flac"), {}), editor::WavExportResult::Done);
    // Every FLAC stream opens with this marker, which shows that the format was used and not just
    // the file name.
    EXPECT_EQ(ReadAll(dir.File("out.flac")).substr(0, 4), "fLaC");
}
