// SPDX-License-Identifier: GPL-3.0-or-later
// The Standard MIDI File reader on files written byte by byte: what it hands over, and every
// way a file can break the format.
#include "sound/smf_reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/smf_bytes.h"

namespace tav::sound {
namespace {

using test::Bytes;
using test::Smf;
using test::TrackBytes;

// Writes every event as a line of text.
class Recorder : public SmfHandler {
public:
    // One line per callback in the order of the calls, so comparing the whole list checks order,
    // ticks and values together, and an unexpected extra event fails too.
    std::vector<std::string> lines;
    void Header(const SmfHeader& h) override {
        Add("header " + N(h.format) + " " + N(h.tracks) + " " + N(h.division));
    }
    void TrackStart(int track) override { Add("track " + N(track)); }
    void Channel(const SmfChannelEvent& e) override {
        // Indexed by the value of SmfEventKind, so the order here must follow that enum.
        static const char* kinds[] = {"off", "on", "keypressure", "cc", "program", "pressure", "bend"};
        std::string line = N(e.tick) + " " + kinds[static_cast<int>(e.kind)] + " " + N(e.channel) + " ";
        // A bend joins its two data bytes into one 14-bit number, low seven bits first: 0x00 0x40
        // gives 64 * 128 = 8192, the centre. Other kinds print both data fields, and the second is
        // 0 for program changes and channel pressure, which carry a single byte.
        line += e.kind == SmfEventKind::PitchBend ? N(e.Bend()) : N(e.data1) + " " + N(e.data2);
        Add(line);
    }
    void Tempo(std::int64_t tick, std::uint32_t us) override { Add(N(tick) + " tempo " + N(us)); }
    // The second number is the one stored in the file, a power of two: 3/4 time is written as 3
    // and 2 and recorded as "3/2".
    void TimeSignature(std::int64_t tick, int n, int d) override {
        Add(N(tick) + " signature " + N(n) + "/" + N(d));
    }
    void Text(std::int64_t tick, int type, std::string_view text) override {
        // The view does not own its characters, so the line keeps a copy.
        Add(N(tick) + " text " + N(type) + " " + std::string(text));
    }
    void TrackEnd(int track, std::int64_t tick) override { Add("end " + N(track) + " " + N(tick)); }

private:
    static std::string N(std::int64_t v) { return std::to_string(v); }
    void Add(std::string s) { lines.push_back(std::move(s)); }
};

// Format 0: running status, a note-on of velocity 0, metas, a system exclusive message, an
// unknown chunk and padding after the end of the track.
Bytes FormatZeroFile() {
    TrackBytes t;
    t.Meta(0, 0x03, "Tune")
        .Meta(0, 0x02, "(C) Someone")
        .Tempo(0, 500000)
        .Ev(0, {0xFF, 0x58, 0x04, 3, 2, 24, 8})
        .Ev(0, {0xF0, 0x03, 0x7E, 0x7F, 0xF7})
        .Ev(0, {0xC0, 5})
        .Ev(0, {0xE0, 0x00, 0x40})
        .Ev(0, {0x90, 60, 100})
        .Ev(96, {62, 90})    // running status
        .Ev(0, {60, 0})      // note-on velocity 0 ends the first note
        .Ev(48, {0x80, 62, 64})
        .Ev(0, {0xB0, 10, 127})
        .Ev(0, {0xD0, 33})
        .Ev(0, {0xA0, 62, 12})
        .Ev(200, {0xE0, 0x7F, 0x7F})
        .End(10);
    Bytes body = t.Body();
    body.push_back(0x00);  // padding after the end of the track
    // The header announces one track although two chunks follow, because a chunk of an unknown
    // type does not count as a track.
    Bytes file = test::HeaderChunk(0, 1, 96);
    const Bytes unknown = test::Chunk("XFIH", {1, 2, 3});
    file.insert(file.end(), unknown.begin(), unknown.end());
    const Bytes track = test::Chunk("MTrk", body);
    file.insert(file.end(), track.begin(), track.end());
    return file;
}

// Ticks are running sums of the deltas: 96, 96 + 48 = 144, 144 + 200 = 344, and 344 + 10 = 354 at
// the end. The note-on of velocity 0 appears as "off", while the system exclusive message, the
// unknown chunk and the padding leave no line.
const std::vector<std::string> FormatZeroEvents = {
    "header 0 1 96", "track 0", "0 text 3 Tune", "0 text 2 (C) Someone", "0 tempo 500000",
    "0 signature 3/2", "0 program 0 5 0", "0 bend 0 8192", "0 on 0 60 100", "96 on 0 62 90",
    "96 off 0 60 0", "144 off 0 62 64", "144 cc 0 10 127", "144 pressure 0 33 0",
    "144 keypressure 0 62 12", "344 bend 0 16383", "end 0 354",
};

TEST(SmfReader, FormatZeroHandsOverEveryEventInOrder) {
    Recorder r;
    const SmfReadResult result = ReadSmf(FormatZeroFile(), r);
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(r.lines, FormatZeroEvents);
}

// Each track counts from zero again: the melody's first note is at 10 although the conductor track
// has already reached 480, and its end is at 10 + 20 + 5 = 35.
TEST(SmfReader, FormatOneCountsTicksPerTrack) {
    TrackBytes conductor, melody;
    conductor.Tempo(0, 600000).Tempo(480, 400000).End();
    melody.Ev(10, {0x91, 40, 1}).Ev(20, {0x81, 40, 0}).End(5);
    Recorder r;
    ASSERT_TRUE(ReadSmf(Smf(1, 480, {conductor, melody}), r).ok);
    EXPECT_EQ(r.lines, (std::vector<std::string>{"header 1 2 480", "track 0", "0 tempo 600000",
                                                 "480 tempo 400000", "end 0 480", "track 1", "10 on 1 40 1",
                                                 "30 off 1 40 0", "end 1 35"}));
}

TEST(SmfReader, LongTextsAreCutAndLongDeltasAdd) {
    TrackBytes t;
    // 0x0FFFFFFF is the largest delta that four bytes can hold, 268435455; two of them add up to
    // 536870910. The notes after the text show that the part cut off was still read past.
    t.Meta(0, 0x01, std::string(1000, 'x')).Ev(0x0FFFFFFF, {0x90, 1, 1}).Ev(0x0FFFFFFF, {1, 0}).End();
    Recorder r;
    ASSERT_TRUE(ReadSmf(Smf(0, 1, {t}), r).ok);
    ASSERT_EQ(r.lines.size(), 6u);
    EXPECT_EQ(r.lines[2], "0 text 1 " + std::string(SmfTextLimit, 'x'));
    EXPECT_EQ(r.lines[4], "536870910 off 0 1 0");
}

struct Refusal {
    const char* name;
    Bytes file;
    const char* message;  // a part of the message
};

// The chunk length is worked out from the body, so a fault in a case lies in the track's events or
// in the header values given, not in the framing.
Bytes WithTrack(int format, int division, const Bytes& body) {
    Bytes out = test::HeaderChunk(format, 1, division);
    const Bytes chunk = test::Chunk("MTrk", body);
    out.insert(out.end(), chunk.begin(), chunk.end());
    return out;
}

TEST(SmfReader, RefusesWhatBreaksTheFormat) {
    const Bytes end = {0x00, 0xFF, 0x2F, 0x00};
    // Both announced tracks are present and well formed, so the refusal can come only from format
    // 0 having more than one.
    Bytes twoTracks = test::HeaderChunk(0, 2, 96);
    for (int i = 0; i < 2; ++i) {
        const Bytes c = test::Chunk("MTrk", end);
        twoTracks.insert(twoTracks.end(), c.begin(), c.end());
    }
    // Four bytes hold the format and the track count but leave out the division, which a header of
    // six bytes would have.
    Bytes shortHeader = test::Chunk("MThd", {0, 0, 0, 1});
    // Each entry pairs a broken file with words its message must contain. A division with its top
    // bit set, such as 0xE728, means SMPTE time instead of ticks per quarter note. A meta event
    // cancels running status, so the 61 after one is a stray data byte. In the meta case the
    // length of 16 meets only five remaining bytes.
    const std::vector<Refusal> cases = {
        {"format 2", WithTrack(2, 96, end), "format 2"},
        {"SMPTE", WithTrack(1, 0xE728, end), "SMPTE"},
        {"not a MIDI file", {'R', 'I', 'F', 'F', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96}, "not a Standard MIDI File"},
        {"empty", {}, "not a Standard MIDI File"},
        {"format 3", WithTrack(3, 96, end), "unknown format 3"},
        {"division 0", WithTrack(1, 0, end), "division is 0"},
        {"format 0 with two tracks", twoTracks, "exactly one track"},
        {"header too short", shortHeader, "header chunk is too short"},
        {"fewer tracks than announced", test::HeaderChunk(1, 2, 96), "ends before track 1 of 2"},
        {"no end of track", WithTrack(0, 96, {0x00, 0x90, 60, 100}), "without an end-of-track"},
        {"data byte first", WithTrack(0, 96, {0x00, 60, 100, 0x00, 0xFF, 0x2F, 0x00}), "data byte where"},
        {"running status after a meta",
         WithTrack(0, 96, {0x00, 0x90, 60, 100, 0x00, 0xFF, 0x01, 0x00, 0x00, 61, 100, 0x00, 0xFF, 0x2F, 0x00}),
         "data byte where"},
        {"data byte above 127", WithTrack(0, 96, {0x00, 0x90, 60, 0x80, 0x00, 0xFF, 0x2F, 0x00}), "data byte 0x80"},
        {"delta of five bytes", WithTrack(0, 96, {0x81, 0x81, 0x81, 0x81, 0x01, 0xFF, 0x2F, 0x00}),
         "longer than four bytes"},
        {"meta past its chunk", WithTrack(0, 96, {0x00, 0xFF, 0x01, 0x10, 'a', 0x00, 0xFF, 0x2F, 0x00}),
         "meta event that runs past"},
        {"sysex past its chunk", WithTrack(0, 96, {0x00, 0xF0, 0x10, 0x00, 0xFF, 0x2F, 0x00}), "runs past its end"},
        {"event past its chunk", WithTrack(0, 96, {0x00, 0x90, 60}), "runs past its end"},
        {"system common status", WithTrack(0, 96, {0x00, 0xF3, 0x01, 0x00, 0xFF, 0x2F, 0x00}), "status byte 0xF3"},
        {"tempo of two bytes", WithTrack(0, 96, {0x00, 0xFF, 0x51, 0x02, 1, 2, 0x00, 0xFF, 0x2F, 0x00}),
         "tempo event"},
        {"signature of three bytes", WithTrack(0, 96, {0x00, 0xFF, 0x58, 0x03, 4, 2, 24, 0x00, 0xFF, 0x2F, 0x00}),
         "time signature"},
        {"end of track with data", WithTrack(0, 96, {0x00, 0xFF, 0x2F, 0x01, 0x00}), "end-of-track event with data"},
    };
    for (const Refusal& c : cases) {
        Recorder r;
        const SmfReadResult result = ReadSmf(c.file, r);
        EXPECT_FALSE(result.ok) << c.name;
        // Looking for the expected words, and not just for a failure, shows that the file was
        // refused for the intended reason.
        EXPECT_NE(result.message.find(c.message), std::string::npos) << c.name << ": " << result.message;
    }
}

// The cuts fall inside the header, deltas, metas, notes and the system exclusive message, and also
// exactly between chunks. A cut right after the first track leaves only whole chunks, and there
// the track count of 2 gives it away.
TEST(SmfReader, EveryTruncationOfAValidFileIsRefused) {
    TrackBytes conductor, melody;
    conductor.Meta(0, 0x03, "Name").Tempo(0, 500000).End();
    melody.Ev(0, {0x90, 60, 100}).Ev(96, {60, 0}).Ev(0, {0xF0, 0x02, 0x01, 0xF7}).End(1);
    const Bytes file = Smf(1, 96, {conductor, melody});
    {
        Recorder r;
        // The whole file has to pass first; otherwise every shorter one could fail for a reason
        // that has nothing to do with its length.
        ASSERT_TRUE(ReadSmf(file, r).ok);
    }
    for (std::size_t n = 0; n < file.size(); ++n) {
        Recorder r;
        const SmfReadResult result = ReadSmf(std::span(file.data(), n), r);
        EXPECT_FALSE(result.ok) << n;
        EXPECT_FALSE(result.message.empty()) << n;
    }
}

class SmfFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs at the same time out of each other's folder, which
        // TearDown removes with its contents.
        dir_ = std::filesystem::temp_directory_path() / ("smf_reader_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string Write(const Bytes& bytes) {
        const std::string path = (dir_ / "in.mid").string();
        // The temporary stream is closed at the end of this statement, so the bytes are in the
        // file before the path is returned. Opening it also empties an earlier in.mid, so a second
        // call replaces the first file.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    std::filesystem::path dir_;
};

// A file far larger than the reader's buffer: a long system exclusive message is skipped
// over buffer boundaries and notes run on after it.
TEST_F(SmfFileTest, AFileReadsAsTheSameBytesInMemory) {
    TrackBytes t;
    // The second event is only a delta and the status byte 0xF0; its length and data are appended
    // by hand below.
    t.Ev(0, {0x90, 60, 100}).Ev(0, {0xF0});
    Bytes file;
    {
        Bytes body = t.Body();
        const Bytes length = test::Vlq(123040);
        body.insert(body.end(), length.begin(), length.end());
        body.insert(body.end(), 123040, 0x11);
        TrackBytes rest;
        // The velocity runs from 1 to 100 and is never 0, so each of these events is recorded as a
        // note-on.
        for (int i = 0; i < 30000; ++i) rest.Ev(1, {0x90, 40 + i % 40, 1 + i % 100});
        rest.End();
        body.insert(body.end(), rest.Body().begin(), rest.Body().end());
        file = test::HeaderChunk(0, 1, 96);
        const Bytes chunk = test::Chunk("MTrk", body);
        file.insert(file.end(), chunk.begin(), chunk.end());
    }
    Recorder fromMemory, fromFile;
    ASSERT_TRUE(ReadSmf(file, fromMemory).ok);
    const std::string path = Write(file);
    const SmfReadResult result = ReadSmfFile(path, fromFile);
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(fromFile.lines, fromMemory.lines);
    // The header, the track start, the first note, 30000 further notes and the track end make
    // 30004 lines.
    EXPECT_EQ(fromFile.lines.size(), 30004u);

    // The track chunk's length still counts the byte removed here, so the file ends before its
    // chunk does.
    file.resize(file.size() - 1);
    Recorder truncated;
    EXPECT_FALSE(ReadSmfFile(Write(file), truncated).ok);
}

TEST_F(SmfFileTest, RefusesMissingHugeAndSpecialFiles) {
    Recorder r;
    EXPECT_EQ(ReadSmfFile((dir_ / "missing.mid").string(), r).message, "The file cannot be read.");
    EXPECT_EQ(ReadSmfFile(dir_.string(), r).message, "The file cannot be read.");
    // Opening a pipe that has no writer normally blocks, so a reader that simply opened it would
    // hang here instead of failing.
    const std::string fifo = (dir_ / "pipe.mid").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(ReadSmfFile(fifo, r).message, "The file cannot be read.");

    // A sparse file just above the limit is refused before it is read.
    const std::string huge = Write(FormatZeroFile());
    // Here truncate lengthens the file. What it starts with is a valid song, so only its size, one
    // byte over the limit, can be the reason for refusal.
    ASSERT_EQ(::truncate(huge.c_str(), static_cast<off_t>(SmfFileLimit + 1)), 0);
    EXPECT_EQ(ReadSmfFile(huge, r).message, "The file is larger than 64 MB.");
    // The same recorder served all four calls, so this shows that none of them handed over even a
    // header.
    EXPECT_TRUE(r.lines.empty());
}

}  // namespace
}  // namespace tav::sound
