// SPDX-License-Identifier: GPL-3.0-or-later
// The block writer against a plain model of the file: front-to-back writes across blocks,
// writes back into handed-off blocks, seeks past the end, reads, the in-place room, with and
// without direct I/O; and failures that reach the caller.
#include "sound/block_file_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sound/audio_file.h"
#include "sound/render_fixture.h"

namespace tav::sound {
namespace {

namespace fs = std::filesystem;
// Runs scripts of writes, seeks and reads through BlockFileWriter and through Model, a file kept
// in memory, and expects position, length and final bytes to agree, once with direct I/O asked for
// and once without. Pattern supplies the data for both sides. Two more tests cover a device that
// is full and a writer destroyed before Finish. The descriptor stays the caller's: it is opened
// before the writer exists and closed after the writer is gone.
constexpr auto Block = static_cast<std::int64_t>(BlockFileWriter::BlockBytes);

// One step of a script: write `bytes` bytes of a pattern (or through Room when `inPlace`),
// seek, or read and compare.
struct Step {
    enum Kind { Write, WriteInPlace, SeekSet, SeekCur, SeekEnd, Read } kind;
    // A byte count for the writes and Read, an offset for the seeks.
    std::int64_t value;
};

// The file as it must come out: bytes written at the position, zeros in gaps.
struct Model {
    std::vector<std::byte> bytes;
    std::int64_t position = 0;
    void Write(const std::byte* data, std::int64_t n) {
        // resize fills new bytes with zero, so writing at a position past the end leaves the gap
        // as zeros. Moving the position alone does not change the length.
        if (static_cast<std::int64_t>(bytes.size()) < position + n) bytes.resize(static_cast<std::size_t>(position + n));
        std::memcpy(bytes.data() + position, data, static_cast<std::size_t>(n));
        position += n;
    }
};

std::vector<std::byte> Pattern(std::int64_t n, unsigned seed) {
    std::vector<std::byte> p(static_cast<std::size_t>(n));
    // i * 131 alone repeats every 256 bytes, so a block at the wrong offset could still compare
    // equal. Adding i >> 9 changes the pattern every 512 bytes, and the seed makes one step's data
    // differ from the next.
    for (std::size_t i = 0; i < p.size(); ++i) p[i] = static_cast<std::byte>((i * 131 + seed * 17 + (i >> 9)) & 0xFF);
    return p;
}

std::vector<std::byte> FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> chars((std::istreambuf_iterator<char>(in)), {});
    std::vector<std::byte> out(chars.size());
    // data() of an empty vector may be null, which memcpy does not allow even for zero bytes.
    if (!chars.empty()) std::memcpy(out.data(), chars.data(), chars.size());
    return out;
}

struct BlockFileWriterTest : ::testing::Test {
    fs::path dir;
    void SetUp() override { dir = test::EmptyTestFolder("block_writer_"); }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(BlockFileWriterTest, TheFileHoldsWhatAPlainFileWould) {
    struct Script {
        const char* name;
        std::vector<Step> steps;
    };
    // The offsets sit around block ends. In the second script 120 bytes go to Block - 50: 50 into
    // the first block and 70 into the next, which already holds 100. The length stays Block + 100
    // until the last write adds 30.
    const Script scripts[] = {
        {"header filled in at the end",
         {{Step::Write, 44}, {Step::Write, 3 * Block + 1000}, {Step::Write, 7}, {Step::SeekSet, 0}, {Step::Write, 44},
          {Step::SeekEnd, 0}, {Step::Write, 10}}},
        {"a write back that reaches into the current block",
         {{Step::Write, Block + 100}, {Step::SeekSet, Block - 50}, {Step::Write, 120}, {Step::SeekEnd, 0},
          {Step::Write, 30}}},
        {"overwrites inside the block being filled",
         {{Step::Write, 100}, {Step::SeekSet, 10}, {Step::Write, 5}, {Step::SeekCur, 20}, {Step::Write, 5},
          {Step::SeekEnd, 0}, {Step::Write, Block}}},
        {"a seek past the end leaves zeros", {{Step::Write, 100}, {Step::SeekSet, Block + 5}, {Step::Write, 10}}},
        {"a read goes on plainly",
         {{Step::Write, 2 * Block + 3}, {Step::SeekSet, 1000}, {Step::Read, 50}, {Step::Write, 20},
          {Step::SeekSet, Block - 10}, {Step::Read, 30}, {Step::SeekEnd, 0}, {Step::Write, Block}}},
        {"in place, across block ends",
         {{Step::Write, 44}, {Step::WriteInPlace, Block}, {Step::WriteInPlace, Block / 2}, {Step::Write, 3},
          {Step::WriteInPlace, Block}, {Step::SeekSet, 4}, {Step::Write, 4}}},
        {"nothing written", {}},
    };
    for (const bool direct : {true, false}) {
        for (const Script& script : scripts) {
            const std::string label = std::string(script.name) + (direct ? " (direct)" : " (cached)");
            const fs::path path = dir / "out.bin";
            // The scripts share one path, so each run truncates it. Reading is needed for the Read
            // steps.
            const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            ASSERT_GE(fd, 0);
            Model model;
            unsigned seed = 0;
            {
                // The inner scope destroys the writer before the descriptor is looked at and
                // closed.
                BlockFileWriter writer(fd, direct);
                for (const Step& step : script.steps) {
                    // A fresh seed for each step makes an overwrite differ from the bytes below
                    // it, so a lost one shows in the final comparison.
                    ++seed;
                    switch (step.kind) {
                    case Step::Write:
                    case Step::WriteInPlace: {
                        const std::vector<std::byte> data = Pattern(step.value, seed);
                        std::int64_t done = 0;
                        while (done < step.value) {
                            // In place: as much as the room takes, put there before the write.
                            const std::span<std::byte> room = writer.Room();
                            // When there is no room, an in-place step falls back to a plain Write
                            // that takes all the remaining bytes at once. Otherwise the loop fills
                            // one room after another.
                            if (step.kind == Step::WriteInPlace && !room.empty()) {
                                const auto n = std::min<std::int64_t>(step.value - done, static_cast<std::int64_t>(room.size()));
                                std::memcpy(room.data(), data.data() + done, static_cast<std::size_t>(n));
                                ASSERT_EQ(writer.Write(room.data(), n), n) << label;
                                done += n;
                            } else {
                                ASSERT_EQ(writer.Write(data.data() + done, step.value - done), step.value - done) << label;
                                done = step.value;
                            }
                        }
                        model.Write(data.data(), step.value);
                        break;
                    }
                    // The model has no seek of its own, so Seek must return the new absolute
                    // position for each of the three origins.
                    case Step::SeekSet: model.position = writer.Seek(step.value, SEEK_SET); break;
                    case Step::SeekCur: model.position = writer.Seek(step.value, SEEK_CUR); break;
                    case Step::SeekEnd: model.position = writer.Seek(step.value, SEEK_END); break;
                    case Step::Read: {
                        std::vector<std::byte> got(static_cast<std::size_t>(step.value));
                        // A script may only read inside the file: the full count is expected, and
                        // the comparison below does not check the model's bounds.
                        ASSERT_EQ(writer.Read(got.data(), step.value), step.value) << label;
                        EXPECT_EQ(0, std::memcmp(got.data(), model.bytes.data() + model.position, got.size())) << label;
                        model.position += step.value;
                        break;
                    }
                    }
                    // Checked after each step, because position and length must also count bytes
                    // that may not have reached the file yet.
                    EXPECT_EQ(writer.Tell(), model.position) << label;
                    EXPECT_EQ(writer.Length(), static_cast<std::int64_t>(model.bytes.size())) << label;
                }
                ASSERT_TRUE(writer.Finish()) << label;
                EXPECT_EQ(writer.Error(), 0) << label;
                // Only the cached run has a fixed answer. Whether direct I/O works depends on the
                // file system that holds the test folder.
                if (!direct) {
                    EXPECT_FALSE(writer.WroteDirect()) << label;
                }
            }
            // The descriptor is the caller's and left as it was found: open, without direct I/O.
            EXPECT_EQ(::fcntl(fd, F_GETFL) & O_DIRECT, 0) << label;
            ::close(fd);
            // For the script without steps this means a file of zero bytes.
            EXPECT_TRUE(FileBytes(path) == model.bytes) << label;
        }
    }
}

TEST_F(BlockFileWriterTest, AFailedWriteIsReportedAndStopsTheFile) {
    // A device that is always full: the first block's write fails in the writer thread.
    const int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (fd < 0) GTEST_SKIP() << "no /dev/full";
    {
        const std::vector<std::byte> data = Pattern(3 * Block, 1);
        BlockFileWriter writer(fd);
        // The results are ignored because the blocks are written in another thread and the failure
        // may surface at any of these calls. Finish has to report it in every case.
        for (int i = 0; i < 3; ++i) writer.Write(data.data() + i * Block, Block);
        EXPECT_FALSE(writer.Finish());
        EXPECT_EQ(writer.Error(), ENOSPC);
        // After a failure the writer takes nothing more and returns 0.
        EXPECT_EQ(writer.Write(data.data(), 10), 0);
    }
    {
        // Through the audio file writer: a 16-bit WAV on it fails, at the latest at Close.
        AudioFileWriter audio;
        // Open is expected to succeed even here, so the error must come from a later call.
        ASSERT_TRUE(audio.Open(fd, AudioFormat::Wav, SampleBits::Int16, 48000, {}));
        const std::vector<float> samples(static_cast<std::size_t>(Block), 0.25f);
        bool good = true;
        // Each call passes Block samples of 2 bytes, two blocks of data, so four calls make eight.
        // The loop stops at the first failed Write, and Close is then skipped; if all four are
        // accepted, Close has to fail.
        for (int i = 0; i < 4 && good; ++i) good = audio.Write(samples);
        EXPECT_FALSE(good && audio.Close());
    }
    ::close(fd);
}

TEST_F(BlockFileWriterTest, AnAbandonedFileEndsAtOnce) {
    // Given up half-way (a cancelled render): the destructor neither hangs nor writes on.
    const fs::path path = dir / "abandoned.bin";
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    {
        const std::vector<std::byte> data = Pattern(2 * Block + 10, 2);
        BlockFileWriter writer(fd);
        ASSERT_EQ(writer.Write(data.data(), static_cast<std::int64_t>(data.size())), static_cast<std::int64_t>(data.size()));
    }
    // At most the two full blocks are in the file: the last 10 bytes stay behind because Finish
    // was never called. A shorter file passes too, since blocks still waiting may be dropped.
    EXPECT_LE(fs::file_size(path), static_cast<std::uintmax_t>(2 * Block));
    ::close(fd);
}

}  // namespace
}  // namespace tav::sound
