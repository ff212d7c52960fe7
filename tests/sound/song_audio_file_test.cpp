// SPDX-License-Identifier: GPL-3.0-or-later
// Audio files of the render: every format read back, tags, the 16-bit conversion, normalizing,
// a writer told of more frames than come, and the refusals that leave no file.
#include "sound/song_audio_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "sound/loudness.h"
#include "sound/sample_convert.h"
#include "sound/render_fixture.h"
#include "sound/song_fixture.h"
#include "sound/test_instruments.h"

namespace tav::sound {
namespace {

namespace fs = std::filesystem;

// What libsndfile reads back from a file.
struct ReadBack {
    // Stays false when sf_open fails. The samples and tags are then empty too, so a caller checks
    // this before it compares anything.
    bool opened = false;
    SF_INFO info{};
    std::vector<float> samples;
    std::vector<std::int32_t> ints;  // the same samples as 32-bit integers (16-bit ones << 16)
    std::string title, artist;
};

// Decodes the whole file twice through one handle, first as floats and then as 32-bit integers, so
// a test can compare in whichever form the format stores exactly. A file that cannot be opened
// gives a result with opened still false, not a test failure.
ReadBack Read(const std::string& path) {
    ReadBack r;
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &r.info);
    if (f == nullptr) return r;
    r.opened = true;
    // Sized from the header first, because libsndfile writes into the buffer, then cut to what was
    // really decoded. A stereo header promising 100 frames of which 90 decode gives 200 values,
    // then 180, with no zeros left at the end to pass for samples.
    r.samples.resize(static_cast<std::size_t>(r.info.frames * r.info.channels));
    r.samples.resize(static_cast<std::size_t>(sf_readf_float(f, r.samples.data(), r.info.frames) * r.info.channels));
    // The float read left the position at the end; without this seek the integer read would return
    // no frames.
    sf_seek(f, 0, SEEK_SET);
    r.ints.resize(r.samples.size());
    r.ints.resize(static_cast<std::size_t>(sf_readf_int(f, r.ints.data(), r.info.frames) * r.info.channels));
    // A missing tag comes back as null, which must not be assigned to a std::string. The text is
    // copied here because the pointer belongs to the handle closed below.
    if (const char* t = sf_get_string(f, SF_STR_TITLE)) r.title = t;
    if (const char* a = sf_get_string(f, SF_STR_ARTIST)) r.artist = a;
    sf_close(f);
    return r;
}

// Counts direct entries only: a subfolder is one, whatever it holds. A temporary file left behind
// in the folder raises the count.
std::size_t EntriesIn(const fs::path& dir) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

struct AudioFileFixture : test::SongRenderFixture {
    fs::path dir;

    void SetUp() override {
        dir = test::EmptyTestFolder("audio_file_");
        song->wait = 50;
        song->repeatStart = 0;
        song->repeatEnd = 32;
        options.sampleRate = 44100;
        options.tailMs = 200;
        for (int t = 8; t < 16; ++t) song->track(t).waveNumber = 0;
        // Eight notes at steps 0, 4, ... 28, keys 40 to 68. The last ends at step 31, inside the
        // repeat end of 32. They are added in rising step order because AddEvent appends to the
        // track and does not sort.
        for (int x = 0; x < 32; x += 4) test::AddEvent(*song, 0, x, 3, 40 + x, 254, 6);
        test::AddEvent(*song, 8, 0, 1, 27);
    }
    // Runs even when a fatal assertion ends the test early, so the files and subfolders a test
    // made go with the folder.
    void TearDown() override { fs::remove_all(dir); }
    // Only joins the names and creates nothing, so a path may name a folder that does not exist.
    std::string Path(const std::string& name) const { return (dir / name).string(); }
};

// Renders the song once into memory, then has each format render it again into a file, and
// compares the two. This relies on equal songs and options rendering to identical samples.
TEST_F(AudioFileFixture, EveryFormatReadsBackWithTheRightLengthRateAndChannels) {
    struct Case {
        const char* name;
        AudioFormat format;
        SampleBits bits;
        int major;
        int subtype;
        bool exactSamples;  // the samples are the render's, converted as the format stores them
        bool exactLength;
    };
    const Case cases[] = {
        {"a.wav", AudioFormat::Wav, SampleBits::Int16, SF_FORMAT_WAV, SF_FORMAT_PCM_16, true, true},
        {"b.wav", AudioFormat::Wav, SampleBits::Int24, SF_FORMAT_WAV, SF_FORMAT_PCM_24, true, true},
        {"c.wav", AudioFormat::Wav, SampleBits::Float32, SF_FORMAT_WAV, SF_FORMAT_FLOAT, true, true},
        {"d.flac", AudioFormat::Flac, SampleBits::Int16, SF_FORMAT_FLAC, SF_FORMAT_PCM_16, true, true},
        {"e.flac", AudioFormat::Flac, SampleBits::Int24, SF_FORMAT_FLAC, SF_FORMAT_PCM_24, true, true},
        {"f.ogg", AudioFormat::Ogg, SampleBits::Int16, SF_FORMAT_OGG, SF_FORMAT_VORBIS, false, true},
        // An MP3 decoder may add the encoder's delay and padding frames.
        {"g.mp3", AudioFormat::Mp3, SampleBits::Int16, SF_FORMAT_MPEG, SF_FORMAT_MPEG_LAYER_III, false, false},
    };
    const std::vector<float> rendered = Render();
    const std::int64_t frames = RenderFrameCount(*song, options);
    // Samples are interleaved stereo, two floats a frame. The comparisons below index by this
    // size.
    ASSERT_EQ(rendered.size(), static_cast<std::size_t>(frames) * 2);
    std::vector<std::int16_t> as16(rendered.size());
    // The converters write through a bare pointer, so the output must already have the input's
    // length.
    FloatToInt16(rendered, as16.data());
    std::vector<std::int32_t> as24(rendered.size());
    FloatToInt24(rendered, as24.data());
    for (const Case& c : cases) {
        AudioFileOptions file;
        file.format = c.format;
        file.bits = c.bits;
        ASSERT_EQ(WriteSongAudio(*song, data, options, file, Path(c.name)), AudioWriteResult::Done) << c.name;
        const ReadBack r = Read(Path(c.name));
        ASSERT_TRUE(r.opened) << c.name;
        // libsndfile packs container and encoding into one integer; the masks take them apart.
        EXPECT_EQ(r.info.format & SF_FORMAT_TYPEMASK, c.major) << c.name;
        EXPECT_EQ(r.info.format & SF_FORMAT_SUBMASK, c.subtype) << c.name;
        EXPECT_EQ(r.info.samplerate, 44100) << c.name;
        EXPECT_EQ(r.info.channels, 2) << c.name;
        if (c.exactLength) {
            EXPECT_EQ(r.info.frames, frames) << c.name;
        } else {
            // Extra frames are allowed, up to 4608 or about a tenth of a second at 44100 Hz, but a
            // missing frame is not.
            EXPECT_GE(r.info.frames, frames) << c.name;
            EXPECT_LE(r.info.frames, frames + 4 * 1152) << c.name;
        }
        if (!c.exactSamples) continue;
        ASSERT_EQ(r.samples.size(), rendered.size()) << c.name;
        // Mismatches are counted and reported once, so a broken format gives one message instead
        // of one for each sample.
        std::size_t differ = 0;
        for (std::size_t i = 0; i < rendered.size(); ++i) {
            // Read as 32-bit integers, 16-bit samples sit in the upper half: a stored 1 reads as
            // 65536. FloatToInt24 already gives its values in the upper 24 bits, so those compare
            // directly, and floats must match exactly.
            if (c.bits == SampleBits::Int16) differ += r.ints[i] != std::int32_t{as16[i]} * 65536;
            else if (c.bits == SampleBits::Int24) differ += r.ints[i] != as24[i];
            else differ += r.samples[i] != rendered[i];
        }
        EXPECT_EQ(differ, 0u) << c.name;
    }
    // The lossy files still hold the music: their level is near the render's.
    double renderedEnergy = 0, oggEnergy = 0;
    // Reads the file the loop above left in the folder. The plain sums of squares can be compared
    // because this file was required to have the render's exact frame count.
    const ReadBack ogg = Read(Path("f.ogg"));
    for (float v : rendered) renderedEnergy += double{v} * v;
    for (float v : ogg.samples) oggEnergy += double{v} * v;
    // Within 1 dB either way, an energy ratio between about 0.79 and 1.26.
    EXPECT_NEAR(10 * std::log10(oggEnergy / renderedEnergy), 0.0, 1.0);
}

TEST_F(AudioFileFixture, A16BitWavKeepsTheCanonicalLayoutAndTheFormatsCarryTags) {
    ASSERT_EQ(WriteSongAudio(*song, data, options, {}, Path("plain.wav")), AudioWriteResult::Done);
    std::ifstream in(Path("plain.wav"), std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    const auto frames = static_cast<std::size_t>(RenderFrameCount(*song, options));
    // Two channels of two bytes make 4 bytes a frame, so 100 frames would give 444 bytes. It is
    // asserted because the lines below index into the header.
    ASSERT_EQ(bytes.size(), 44 + frames * 4);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(bytes[16], 16);  // a plain 16-byte format chunk
    EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "data");

    AudioFileOptions file;
    file.tags = {"Night Train", "(C) Someone, 2026"};
    for (AudioFormat format : {AudioFormat::Wav, AudioFormat::Flac, AudioFormat::Ogg}) {
        file.format = format;
        // The name has no extension, so the format is told by file.format alone.
        const std::string path = Path("tagged" + std::to_string(static_cast<int>(format)));
        ASSERT_EQ(WriteSongAudio(*song, data, options, file, path), AudioWriteResult::Done);
        const ReadBack r = Read(path);
        EXPECT_EQ(r.title, "Night Train") << static_cast<int>(format);
        EXPECT_EQ(r.artist, "(C) Someone, 2026") << static_cast<int>(format);
    }
}

TEST_F(AudioFileFixture, AWriterToldOfMoreFramesThanComeWritesOnlyThoseThatCame) {
    // Several of the writer's blocks of samples, in pieces that do not divide them, and space
    // reserved for far more frames than arrive: the file holds exactly what was written. With
    // a tag the header is longer, so a block ends in the middle of a frame.
    constexpr std::int64_t written = 1100000;
    std::vector<float> samples(static_cast<std::size_t>(written) * 2);
    // A ramp from -1.0 to 0.999 in steps of 0.001: index 0 gives -1, 1000 gives 0, 1999 gives
    // 0.999. It stays inside -1..1, so clamping plays no part here.
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<float>(i % 2000) / 1000.0f - 1.0f;
    std::vector<std::int16_t> as16(samples.size());
    FloatToInt16(samples, as16.data());
    for (const AudioTags& tags : {AudioTags{}, AudioTags{"Odd", ""}}) {
        const std::string path = Path(tags.title.empty() ? "short.wav" : "tagged.wav");
        // The test owns the descriptor: the writer gets it already open, and the inner scope
        // destroys the writer before the descriptor is closed.
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        {
            AudioFileWriter writer;
            ASSERT_TRUE(writer.Open(fd, AudioFormat::Wav, SampleBits::Int16, 48000, tags));
            // Announces 4,400,000 frames where 1,100,000 follow.
            writer.ExpectFrames(written * 4);
            // Pieces of 6000 floats are 3000 frames. The 2,200,000 floats make 366 full pieces and
            // a last one of 4000; the minimum keeps that subspan inside the buffer.
            for (std::size_t at = 0; at < samples.size(); at += 6000)
                ASSERT_TRUE(writer.Write(std::span<const float>(samples).subspan(at, std::min<std::size_t>(6000, samples.size() - at))));
            ASSERT_TRUE(writer.Close());
        }
        ::close(fd);
        if (tags.title.empty()) {
            EXPECT_EQ(fs::file_size(path), 44 + static_cast<std::uintmax_t>(written) * 4);
        }
        const ReadBack r = Read(path);
        // Fatal on purpose: the loop below reads r.ints at every index of samples.
        ASSERT_EQ(r.info.frames, written) << path;
        EXPECT_EQ(r.title, tags.title);
        std::size_t differ = 0;
        for (std::size_t i = 0; i < samples.size(); ++i) differ += r.ints[i] != std::int32_t{as16[i]} * 65536;
        EXPECT_EQ(differ, 0u) << path;
    }
}

TEST_F(AudioFileFixture, WritersThatClampMakeTheSameFileFromUnclampedSamples) {
    // What lets a render into such a file leave out the engine's own clamp: samples beyond
    // -1..1 and their clamped values make the same file; a 32-bit float WAV keeps them.
    std::vector<float> wild(4000), tame(4000);
    for (std::size_t i = 0; i < wild.size(); ++i) {
        // Every third sample swings to 2.5 and the others stay within 0.7. At index 30 wild is
        // about 2.49 and tame 1.0; at index 31 both are about 0.70.
        wild[i] = std::sin(static_cast<float>(i) * 0.05f) * (i % 3 == 0 ? 2.5f : 0.7f);
        tame[i] = std::clamp(wild[i], -1.0f, 1.0f);
    }
    struct Case {
        AudioFormat format;
        SampleBits bits;
    };
    const Case cases[] = {{AudioFormat::Wav, SampleBits::Int16},  {AudioFormat::Wav, SampleBits::Int24},
                          {AudioFormat::Flac, SampleBits::Int16}, {AudioFormat::Flac, SampleBits::Int24},
                          {AudioFormat::Ogg, SampleBits::Int16},  {AudioFormat::Mp3, SampleBits::Int16},
                          {AudioFormat::Wav, SampleBits::Float32}};
    for (const Case& c : cases) {
        std::vector<float> decoded[2];
        for (int k = 0; k < 2; ++k) {
            const std::string path = Path("clamp" + std::to_string(k));
            // The same two paths serve every case, so O_TRUNC must empty what the previous format
            // left.
            const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            ASSERT_GE(fd, 0);
            {
                AudioFileWriter writer;
                ASSERT_TRUE(writer.Open(fd, c.format, c.bits, 44100, {}));
                ASSERT_TRUE(writer.Write(k == 0 ? wild : tame));
                ASSERT_TRUE(writer.Close());
            }
            ::close(fd);
            decoded[k] = Read(path).samples;
        }
        const std::string label = std::to_string(static_cast<int>(c.format)) + "/" + std::to_string(static_cast<int>(c.bits));
        // Two unreadable files would both decode to nothing and compare equal, so emptiness is
        // ruled out first.
        ASSERT_FALSE(decoded[0].empty()) << label;
        // Checks WriterClampsSamples in both directions: true must go with equal decoded samples,
        // false with different ones.
        EXPECT_EQ(decoded[0] == decoded[1], WriterClampsSamples(c.format, c.bits)) << label;
    }
}

TEST(AudioTags, TheMidiTitleAndAuthorTagTheFileUnlessStillThePlaceholders) {
    song::MidiExportDefaults midi = song::DefaultSettings(2026).midiExport;
    EXPECT_TRUE(AudioTagsFor(midi, 2026).title.empty());
    EXPECT_TRUE(AudioTagsFor(midi, 2026).artist.empty());
    midi.author = song::DefaultMidiAuthor(2019);  // a placeholder kept from another year
    EXPECT_TRUE(AudioTagsFor(midi, 2026).artist.empty());
    midi.title = "Night Train";
    midi.author = "(C) Someone, 2026";
    EXPECT_EQ(AudioTagsFor(midi, 2026).title, "Night Train");
    EXPECT_EQ(AudioTagsFor(midi, 2026).artist, "(C) Someone, 2026");
    // The folder name has a dot of its own, so the format must come from the end of the file name.
    for (AudioFormat f : {AudioFormat::Wav, AudioFormat::Flac, AudioFormat::Ogg, AudioFormat::Mp3})
        EXPECT_EQ(FormatFromPath("/a.b/song" + std::string(FormatExtension(f))), f);
    // Here the only dot is in the folder name, which must not count as an extension.
    EXPECT_FALSE(FormatFromPath("/a.wav/song").has_value());
}

TEST(SampleConvert, SixteenBitsClampAndRoundLikeTheScalarRule) {
    // Ties, the clamp edges and beyond; at lengths that end in each of the wide, narrow and
    // scalar loops.
    const std::vector<float> values = {0.0f, 1.0f, -1.0f, 1.5f, -7.0f, 0.5f / 32767, 1.5f / 32767, -2.5f / 32767,
                                       0.25f, -0.75f, 1e-9f, 0.999999f, -0.3f};
    std::vector<float> in;
    // Each repeat starts one value later, so a value meets different positions in a block: 1.5
    // lands at 3, 15, 26 and 36. With the four added below, the input has 50 values.
    for (int r = 0; r < 4; ++r) in.insert(in.end(), values.begin() + r, values.end());
    in.insert(in.end(), values.begin(), values.begin() + 4);
    for (const std::size_t length : {std::size_t{7}, std::size_t{16}, std::size_t{29}, in.size()}) {
        std::vector<std::int16_t> out(length);
        FloatToInt16(std::span<const float>(in).first(length), out.data());
        for (std::size_t i = 0; i < length; ++i) {
            // The clamp comes before scaling, so -7 gives -32767 and -32768 never appears. lrint
            // by default rounds exact ties to even: 0.5 to 0, 1.5 to 2, -2.5 to -2.
            const float v = std::fmax(-1.0f, std::fmin(1.0f, in[i]));
            EXPECT_EQ(out[i], static_cast<std::int16_t>(std::lrint(v * 32767.0f))) << length << " " << in[i];
        }
    }
    std::vector<std::int32_t> wide(in.size());
    FloatToInt24(in, wide.data());
    // Indexes 1 and 4 hold 1.0 and -7.0: full scale, and a value clamped to the same size on the
    // negative side.
    EXPECT_EQ(wide[1], 8388607 * 256);
    EXPECT_EQ(wide[4], -8388607 * 256);
}

TEST_F(AudioFileFixture, NormalizeReachesTheLoudnessTargetWithinTheTruePeakCeiling) {
    // A longer song of chords on four tracks: loud enough to measure, quiet enough to raise.
    song->repeatEnd = 128;
    // Tracks 1 to 3 hold keys 34, 38 and 42, each note 8 steps long and followed at once by the
    // next, over the notes SetUp put on track 0.
    for (int t = 1; t < 4; ++t)
        for (int x = 0; x < 128; x += 8) test::AddEvent(*song, t, x, 8, 30 + 4 * t, 150, 6);
    AudioFileOptions file;
    file.normalize = true;
    file.bits = SampleBits::Float32;
    std::vector<std::int64_t> told;
    ASSERT_EQ(WriteSongAudio(*song, data, options, file, Path("loud.wav"),
                             [&](std::int64_t done, std::int64_t total) {
                                 told.push_back(done);
                                 // With normalizing on, progress counts the song's frames twice,
                                 // and the last call must report the full total.
                                 EXPECT_EQ(total, 2 * RenderFrameCount(*song, options));
                                 return true;
                             }),
              AudioWriteResult::Done);
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), 2 * RenderFrameCount(*song, options));
    const ReadBack r = Read(Path("loud.wav"));
    // Measured afresh from the decoded file, not taken from figures the writer worked out.
    const LoudnessFigures figures = MeasureLoudness(r.samples, r.info.samplerate);
    const double lufs = figures.integratedLufs;
    const double peakDb = figures.truePeakDbfs();
    EXPECT_LE(peakDb, NormalizeCeilingDbfs + 0.05);
    // One of the two limits is reached: the target loudness or the peak ceiling.
    EXPECT_TRUE(std::fabs(lufs - NormalizeTargetLufs) < 0.1 || std::fabs(peakDb - NormalizeCeilingDbfs) < 0.1)
        << lufs << " LUFS, " << peakDb << " dBTP";
}

TEST_F(AudioFileFixture, RefusedAndFailedRendersLeaveNoFile) {
    fs::create_directories(dir / "folder");
    const auto empty = test::MakeSong();
    AudioFileOptions mp3;
    mp3.format = AudioFormat::Mp3;
    AudioFileOptions flacFloat;
    flacFloat.format = AudioFormat::Flac;
    flacFloat.bits = SampleBits::Float32;
    const AudioFileOptions plain;
    RenderOptions highRate = options;
    highRate.sampleRate = 96000;
    struct Case {
        const song::Song* song;
        RenderOptions render;
        AudioFileOptions file;
        std::string path;
        AudioWriteResult result;
    };
    const Case cases[] = {
        {empty.get(), options, plain, Path("empty.wav"), AudioWriteResult::NoEvents},
        {song.get(), highRate, mp3, Path("fast.mp3"), AudioWriteResult::BadFormat},
        {song.get(), options, flacFloat, Path("float.flac"), AudioWriteResult::BadFormat},
        {song.get(), options, plain, Path("missing/out.wav"), AudioWriteResult::CannotWrite},
        {song.get(), options, plain, Path("folder"), AudioWriteResult::NotRegularFile},
    };
    for (const Case& c : cases) {
        // CheckRender is given no path, so the two cases that fail because of their path still
        // check as Done; the others must be refused with the same result as the write.
        EXPECT_EQ(CheckRender(*c.song, c.render, c.file).check,
                  c.result == AudioWriteResult::CannotWrite || c.result == AudioWriteResult::NotRegularFile
                      ? AudioWriteResult::Done
                      : c.result)
            << c.path;
        EXPECT_EQ(WriteSongAudio(*c.song, data, c.render, c.file, c.path), c.result) << c.path;
        EXPECT_FALSE(AudioWriteMessage(c.result).empty());
    }
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
    // Counted before kept.wav is made. It also shows that the folder "missing" was not created for
    // the refused path.
    EXPECT_EQ(EntriesIn(dir), 1u) << "only the folder";

    // A cancel half-way keeps the file that was there and leaves no temporary.
    std::ofstream(Path("kept.wav")) << "old";
    const std::int64_t frames = RenderFrameCount(*song, options);
    // The callback returns false once half the frames are done, which cancels the render after
    // writing has begun.
    EXPECT_EQ(WriteSongAudio(*song, data, options, {}, Path("kept.wav"),
                             [&](std::int64_t done, std::int64_t) { return done < frames / 2; }),
              AudioWriteResult::Cancelled);
    std::ifstream kept(Path("kept.wav"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "old");
    EXPECT_EQ(EntriesIn(dir), 2u);
}

TEST_F(AudioFileFixture, CheckRenderGivesTheLengthADialogShows) {
    const RenderLength length = CheckRender(*song, options, {});
    EXPECT_EQ(length.check, AudioWriteResult::Done);
    EXPECT_EQ(length.frames, RenderFrameCount(*song, options));
    // Divides by the sample rate set in SetUp, so the two must change together.
    EXPECT_DOUBLE_EQ(length.seconds, static_cast<double>(length.frames) / 44100);
    // 32 steps of 50 ms and 200 ms of tail.
    EXPECT_NEAR(length.seconds, 1.8, 1e-4);
}

}  // namespace
}  // namespace tav::sound
