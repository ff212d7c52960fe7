// SPDX-License-Identifier: GPL-3.0-or-later
// tavrelo-cli render and devices run as a program: the audio files it writes, their length,
// exit codes and messages.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/cli_fixture.h"
#include "song/song.h"
#include "sound/instrument_source.h"
#include "sound/song_audio_file.h"

namespace tav::app {
namespace {

// Renders songs through the program and checks the files by their raw WAV header bytes, through
// libsndfile, or byte for byte against the same render made in-process. Expected lengths are
// worked out from steps, milliseconds per step and sample rate. The shared fixture saves one song
// before each test, and tests that need another song rebuild song_ and save it again. Status 1
// stands for a song or output that fails, status 2 for wrong arguments.
std::uint32_t Le(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t v = 0;
    // WAV numbers are little-endian, so the loop starts at the last byte: 80 BB 00 00 becomes
    // 0xBB80, which is 48000. The cast keeps bytes from 0x80 up from being sign-extended into the
    // higher bits.
    for (int i = size - 1; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
    return v;
}

// The header fields of a 44-byte canonical WAV file.
struct WavHeader {
    bool canonical = false;
    std::uint32_t channels = 0, rate = 0, byteRate = 0, blockAlign = 0, bits = 0, dataBytes = 0;
};

WavHeader ReadHeader(const std::string& wav) {
    WavHeader h;
    // Too short for the fixed offsets below; the header comes back with canonical false and every
    // number 0.
    if (wav.size() < 44) return h;
    // Canonical means the data chunk follows the format chunk directly, at byte 36. The RIFF size
    // leaves out its own first 8 bytes, the format chunk is 16 bytes long and format tag 1 is
    // integer PCM.
    h.canonical = wav.compare(0, 4, "RIFF") == 0 && wav.compare(8, 8, "WAVEfmt ") == 0 &&
                  wav.compare(36, 4, "data") == 0 && Le(wav, 4, 4) == wav.size() - 8 &&
                  Le(wav, 16, 4) == 16 && Le(wav, 20, 2) == 1;
    h.channels = Le(wav, 22, 2);
    h.rate = Le(wav, 24, 4);
    h.byteRate = Le(wav, 28, 4);
    h.blockAlign = Le(wav, 32, 2);
    h.bits = Le(wav, 34, 2);
    h.dataBytes = Le(wav, 40, 4);
    return h;
}

// The song is on disk before each test begins, so a later change to song_ does not reach songPath_
// until it is saved again.
class CliRenderTest : public CliTest {
protected:
    void SetUp() override {
        // The base call comes first because it creates the directory and the song that the lines
        // below use.
        CliTest::SetUp();
        // 100 ms steps, repeat range 16..64; one note on a melody track and one drum hit.
        song_->repeatStart = 16;
        Add(0, 0, 8, 36, 200, 6);
        Add(8, 20, 1, 30, 200, 3);
        songPath_ = SaveSong();
    }
    std::string Out(const std::string& name) const { return (dir_ / name).string(); }

    std::string songPath_;
};

TEST_F(CliRenderTest, WritesAStereo16BitWavOfTheRightLength) {
    struct Case {
        std::vector<std::string> options;
        std::uint32_t rate;
        std::uint32_t frames;
    };
    // A 100 ms step is a tenth of the rate in frames, 4800 at 48 kHz. The repeat returns to step
    // 16, so three passes take 64 + 48 + 48 = 160 steps; the half frame of the 5512.5-frame tail
    // is dropped, which gives 358312 frames.
    const Case cases[] = {
        // One pass up to the measure line after the last event (step 21: 32), 500 ms of tail.
        {{}, 48000, 32 * 4800 + 24000},
        // One pass of steps 0..63 at 48 kHz, then 500 ms of tail.
        {{"--until", "repeat-end"}, 48000, 64 * 4800 + 24000},
        // Pass 0 plays 64 steps, the two more passes 48 each; 250 ms tail at 22050 Hz (5512.5).
        {{"--passes", "3", "--rate", "22050", "--tail-ms", "250"}, 22050, 160 * 2205 + 5512},
        {{"--tail-ms", "0", "--rate", "8000", "--until", "repeat-end"}, 8000, 64 * 800},
    };
    // All cases write to the same name, so each run after the first also replaces an existing
    // file.
    for (const Case& c : cases) {
        std::vector<std::string> args = {"render", songPath_, Out("out.wav")};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const CliRun run = Cli(args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(run.out.empty());
        const std::string wav = ReadFile(Out("out.wav"));
        const WavHeader h = ReadHeader(wav);
        EXPECT_TRUE(h.canonical) << c.rate;
        EXPECT_EQ(h.channels, 2u);
        EXPECT_EQ(h.bits, 16u);
        EXPECT_EQ(h.blockAlign, 4u);
        EXPECT_EQ(h.rate, c.rate);
        // A frame is two channels of two bytes, so bytes per second and data size are both four
        // times the frame figures.
        EXPECT_EQ(h.byteRate, c.rate * 4);
        EXPECT_EQ(h.dataBytes, c.frames * 4) << c.rate;
        EXPECT_EQ(wav.size(), 44 + std::size_t{c.frames} * 4);
    }
}

TEST_F(CliRenderTest, WritesWhatThePlaybackEngineRenders) {
    const CliRun run = Cli({"render", songPath_, Out("cli.wav"), "--passes", "2", "--rate", "44100"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Fields not set here keep their defaults, and the command line above leaves the same choices
    // out. The byte comparison therefore also ties the program's defaults, such as the tail, to
    // those of RenderOptions.
    sound::RenderOptions options;
    options.passes = 2;
    options.sampleRate = 44100;
    const sound::BuiltinInstruments instruments;
    ASSERT_EQ(sound::WriteSongAudio(*song_, instruments, options, {}, Out("direct.wav")), sound::AudioWriteResult::Done);
    const std::string wav = ReadFile(Out("cli.wav"));
    EXPECT_EQ(wav, ReadFile(Out("direct.wav")));
    // The note sounds: the samples are not all silence.
    EXPECT_NE(wav.find_first_not_of('\0', 44), std::string::npos);
}

TEST_F(CliRenderTest, UsageErrorsExitWithTwoAndWriteNothing) {
    const std::string out = Out("out.wav");
    // Several numbers sit one step outside a limit: 7999 and 384001 are refused here, while 8000
    // and 384000 get past argument checking in other tests. The extension counts too: 32f does not
    // go with .flac, nor 24 bits with .ogg, and .aiff without a format option names no known
    // format.
    const std::vector<std::vector<std::string>> cases = {
        {"render"},
        {"render", songPath_},
        {"render", songPath_, out, "extra"},
        {"render", songPath_, out, "--passes"},
        {"render", songPath_, out, "--passes", "0"},
        {"render", songPath_, out, "--passes", "65536"},
        {"render", songPath_, out, "--rate", "7999"},
        {"render", songPath_, out, "--rate", "384001"},
        {"render", songPath_, out, "--rate", "48k"},
        {"render", songPath_, out, "--tail-ms", "-1"},
        {"render", songPath_, out, "--tail-ms", "600001"},
        {"render", songPath_, out, "--speed", "2"},
        {"render", songPath_, out, "--until", "end"},
        {"render", songPath_, out, "--until"},
        {"render", songPath_, out, "--format", "aiff"},
        {"render", songPath_, out, "--bits", "8"},
        {"render", songPath_, out, "--bits", "32"},
        {"render", songPath_, out, "--resampler", "cubic"},
        {"render", songPath_, Out("out.flac"), "--bits", "32f"},
        {"render", songPath_, Out("out.ogg"), "--bits", "24"},
        {"render", songPath_, Out("out.aiff")},
        {"devices", "--all"},
    };
    ExpectUsageErrors(cases);
    EXPECT_FALSE(fs::exists(out));
    EXPECT_FALSE(fs::exists(Out("out.flac")));
}

TEST_F(CliRenderTest, UnreadableSongExitsWithOneAndTheReadersMessage) {
    struct Case {
        std::string path;
        std::string message;
    };
    // The arguments are well formed here, so the status is 1 and not the 2 of a usage error.
    const Case cases[] = {
        {Out("missing.tav"), "Couldn't access file."},
        {WriteBytes("junk.tav", "not a song at all"), "The file is corrupt or in an invalid format."},
        {WriteBytes("short.tav", "Tav-02\x80"), "The file is corrupt or in an invalid format."},
    };
    for (const Case& c : cases) {
        const CliRun run = Cli({"render", c.path, Out("out.wav")});
        EXPECT_EQ(run.status, 1) << c.path;
        EXPECT_TRUE(run.out.empty());
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    EXPECT_FALSE(fs::exists(Out("out.wav")));
}

TEST_F(CliRenderTest, UnwritableOutputExitsWithOne) {
    // An existing directory in the output's place must be refused and left as it is.
    fs::create_directories(dir_ / "folder");
    const struct {
        std::string out;
        std::string message;
    } cases[] = {
        {Out("no/such/out.wav"), "Couldn't access file."},
        {Out("folder"), "This is not a regular file"},
    };
    for (const auto& c : cases) {
        const CliRun run = Cli({"render", songPath_, c.out});
        EXPECT_EQ(run.status, 1) << c.out;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    EXPECT_TRUE(fs::is_directory(dir_ / "folder"));
    // No temporary is left behind.
    EXPECT_TRUE(fs::is_empty(dir_ / "folder"));
    // Counting the whole scratch directory also catches a leftover under an unforeseen name. The
    // two stream files are there because Cli captures into the same directory.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++entries;
    EXPECT_EQ(entries, 4u) << "song, folder, stdout and stderr only";
}

TEST_F(CliRenderTest, OutputsAreWrittenSafely) {
    // The later outputs are compared byte for byte with this one, which relies on equal arguments
    // giving equal files.
    const std::string expected = Out("expected.wav");
    ASSERT_EQ(Cli({"render", songPath_, expected}).status, 0);

    // A FIFO at the output is refused at once and stays a FIFO.
    const std::string fifo = MakeFifo("o.wav");
    // Nothing reads from this FIFO, so a plain blocking open for writing would hang until the
    // alarm killed the run and the status would be -1. Getting 1 shows that the file type was
    // noticed first.
    CliRun run = Cli({"render", songPath_, fifo});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("This is not a regular file"), std::string::npos) << run.err;
    EXPECT_TRUE(fs::is_fifo(fifo));

    // A symbolic link is written through; a 0600 file stays 0600.
    const std::string real = WriteBytes("real.wav", "old");
    // A new file commonly gets wider permissions than these, so a replacement that did not carry
    // the old mode over would show below.
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
    // The link's target is relative, so it must be resolved from the link's own folder and not
    // from the working directory.
    fs::create_symlink("real.wav", dir_ / "link.wav");
    run = Cli({"render", songPath_, Out("link.wav")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.wav"));
    EXPECT_EQ(ReadFile(real), ReadFile(expected));
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

    // A 250-byte name.
    const std::string longOut = Out(std::string(246, 'w') + ".wav");
    // The name is 246 + 4 = 250 bytes, close to the usual Linux limit of 255. A temporary name
    // built by adding more than five bytes to it would be too long to create.
    run = Cli({"render", songPath_, longOut});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadFile(longOut), ReadFile(expected));
}

// Frames, rate and format of an audio file as libsndfile reads it; frames -1 if unreadable.
SF_INFO ReadInfo(const std::string& path) {
    // libsndfile expects the format field to be zero when it opens a file for reading, unless the
    // data is raw.
    SF_INFO info{};
    info.frames = -1;
    if (SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info)) sf_close(f);
    return info;
}

TEST_F(CliRenderTest, ASinglePassEndsAtTheLastEventsMeasureOrTheRepeatEndWhicheverComesFirst) {
    // 16 steps a measure, 100 ms a step: 4800 frames a step at 48 kHz, no tail.
    struct Case {
        const char* what;
        std::vector<std::array<int, 2>> notes;  // x, length on track 1
        int repeatStart, repeatEnd;
        std::vector<std::string> options;
        std::int64_t steps;
    };
    // Worked ends: notes up to step 20 round up to the measure line at 32, while a note ending
    // exactly on 16 stays at 16. With the repeat end at 20, the line at 32 comes too late and 20
    // wins. With several passes the last event no longer matters: 24 steps, then twice the 16 from
    // step 8 to 24, make 56.
    const Case cases[] = {
        {"repeat end after the last event", {{0, 4}, {17, 3}}, 0, 64, {}, 32},
        {"a note ending on a measure line", {{12, 4}}, 0, 64, {}, 16},
        {"repeat end at the last event's end", {{12, 8}}, 0, 20, {}, 20},
        {"repeat end before the last event", {{2, 2}, {40, 4}}, 0, 24, {}, 24},
        {"repeat-end keeps the repeat end", {{0, 4}}, 0, 64, {"--until", "repeat-end"}, 64},
        {"two passes keep the repeat range", {{0, 4}}, 16, 64, {"--passes", "2"}, 64 + 48},
        {"three passes, repeat end before the event", {{40, 4}}, 8, 24, {"--passes", "3"}, 24 + 2 * 16},
    };
    for (const Case& c : cases) {
        // A new song drops the notes of the case before, and the step time set by the fixture has
        // to be set again with it.
        song_ = std::make_unique<song::Song>();
        song_->wait = 100;
        song_->repeatStart = c.repeatStart;
        song_->repeatEnd = c.repeatEnd;
        for (const auto& [x, length] : c.notes) Add(0, x, length, 40, 200, 6);
        const std::string song = SaveSong("table.tav");
        // Without a tail the frame count is exactly steps times 4800.
        std::vector<std::string> args = {"render", song, Out("table.wav"), "--tail-ms", "0"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const CliRun run = Cli(args);
        ASSERT_EQ(run.status, 0) << c.what << ": " << run.err;
        EXPECT_EQ(ReadInfo(Out("table.wav")).frames, c.steps * 4800) << c.what;
    }
    // A song without events: a clear message and no file, whatever the options.
    song_ = std::make_unique<song::Song>();
    const std::string empty = SaveSong("empty.tav");
    // The song has no event to end at, but the refusal must not depend on that: an explicit repeat
    // end or several passes would give a length and are refused as well.
    for (const std::vector<std::string>& options : {std::vector<std::string>{}, {"--until", "repeat-end"}, {"--passes", "3"}}) {
        std::vector<std::string> args = {"render", empty, Out("empty.wav")};
        args.insert(args.end(), options.begin(), options.end());
        const CliRun run = Cli(args);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("no notes or other events"), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(Out("empty.wav")));
    }
}

TEST_F(CliRenderTest, TheExtensionOrFormatChoosesTheFileAndBitsItsResolution) {
    struct Case {
        std::string name;
        std::vector<std::string> options;
        int format;
    };
    // The extension is matched without regard to case. A format option supplies what an unknown
    // extension such as .audio cannot, and it wins over a known one: i.wav holds Ogg Vorbis.
    const Case cases[] = {
        {"a.wav", {}, SF_FORMAT_WAV | SF_FORMAT_PCM_16},
        {"b.WAV", {"--bits", "24"}, SF_FORMAT_WAV | SF_FORMAT_PCM_24},
        {"c.wav", {"--bits", "32f"}, SF_FORMAT_WAV | SF_FORMAT_FLOAT},
        {"d.flac", {}, SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
        {"e.flac", {"--bits", "24"}, SF_FORMAT_FLAC | SF_FORMAT_PCM_24},
        {"f.ogg", {"--normalize"}, SF_FORMAT_OGG | SF_FORMAT_VORBIS},
        {"g.mp3", {"--resampler", "linear"}, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III},
        {"h.audio", {"--format", "flac"}, SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
        {"i.wav", {"--format", "ogg", "--title", "T", "--artist", "A"}, SF_FORMAT_OGG | SF_FORMAT_VORBIS},
    };
    // This is the default length of the fixture's song, 32 steps and half a second of tail, 177600
    // frames in all.
    const std::int64_t frames = 32 * 4800 + 24000;
    for (const Case& c : cases) {
        std::vector<std::string> args = {"render", songPath_, Out(c.name)};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const CliRun run = Cli(args);
        ASSERT_EQ(run.status, 0) << c.name << ": " << run.err;
        // libsndfile judges the contents here, so a file that merely had the right name would not
        // pass.
        const SF_INFO info = ReadInfo(Out(c.name));
        EXPECT_EQ(info.format, c.format) << c.name;
        EXPECT_EQ(info.samplerate, 48000) << c.name;
        EXPECT_EQ(info.channels, 2) << c.name;
        // MP3 stores sound in blocks of fixed size, so the decoded length may exceed what was
        // rendered; the other formats must match to the frame.
        if ((c.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG) EXPECT_GE(info.frames, frames) << c.name;
        else EXPECT_EQ(info.frames, frames) << c.name;
    }
    // What a format cannot hold is said in the program's words, and nothing is written.
    const std::vector<std::pair<std::vector<std::string>, std::string>> refused = {
        {{"render", songPath_, Out("fast.mp3"), "--rate", "96000"}, "MP3 takes sample rates"},
        {{"render", songPath_, Out("fast.ogg"), "--rate", "384000"}, "Ogg Vorbis up to 192000 Hz"},
        {{"render", songPath_, Out("long.wav"), "--until", "repeat-end", "--passes", "65535", "--rate", "384000"},
         "too long for this file format"},
    };
    // The long WAV would need at least 48 steps of 38400 frames in each of 65535 passes, roughly
    // 480 GB at four bytes a frame, while the size fields of a WAV header hold 32 bits.
    for (const auto& [args, message] : refused) {
        const CliRun run = Cli(args);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
        // The general file error must not appear as well, since the cause is the format and not
        // access to the file.
        EXPECT_EQ(run.err.find("Couldn't access file."), std::string::npos) << run.err;
        // Index 2 is the output path, because each list begins with the command, the song and the
        // output.
        EXPECT_FALSE(fs::exists(args[2]));
    }
}

TEST_F(CliRenderTest, DevicesExitsWithZeroWithTheNullOutputOrNoDevice) {
    // The directory exists but stays empty, so a sound server looked up through it is not found.
    fs::create_directories(dir_ / "runtime");
    // The empty value unsets TAVRELO_AUDIO in the child, so a setting on the machine running the
    // test cannot steer the second case.
    const std::vector<std::vector<std::pair<std::string, std::string>>> environments = {
        {{"TAVRELO_AUDIO", "null"}},
        // The audio library itself, with no sound server to reach.
        {{"TAVRELO_AUDIO", ""}, {"XDG_RUNTIME_DIR", (dir_ / "runtime").string()},
         {"PULSE_SERVER", "unix:" + (dir_ / "runtime" / "none").string()}},
    };
    // The list is taken by value because one more variable is appended to it.
    for (auto env : environments) {
        // The system's sound libraries that the listing loads keep allocations of their own
        // until exit, which a leak-checking build would report as the program's.
        env.emplace_back("ASAN_OPTIONS", "detect_leaks=0");
        const CliRun run = Cli({"devices"}, env);
        EXPECT_EQ(run.status, 0) << run.err;
        // A search limited to position 0 tests how the output begins. Either beginning passes,
        // since whether the library starts depends on the machine.
        const bool listed = run.out.rfind("host APIs:", 0) == 0;
        const bool none = run.out.rfind("audio library could not start", 0) == 0;
        EXPECT_TRUE(listed || none) << run.out;
    }
}

}  // namespace
}  // namespace tav::app
