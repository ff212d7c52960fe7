// SPDX-License-Identifier: GPL-3.0-or-later
// A file written in large blocks from a thread of its own, past the page cache where the file
// system allows it: the thread that renders never waits on the disk or copies into the kernel.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace tav::sound {

// The bytes of a file that is mostly written from front to back, with a few writes back into
// what was written before (header sizes filled in at the end) and, rarely, reads. Full blocks
// go to the descriptor from a writer thread with direct I/O; writes back into them are kept and
// written after them; anything else (a read, a seek past the end) first writes out everything
// and goes on with plain writes. One thread calls these at a time.
class BlockFileWriter {
public:
    // Bytes per block handed to the writer thread.
    static constexpr std::size_t BlockBytes = std::size_t{2} << 20;

    // fd: open for writing, empty, not owned. direct: whether to try direct I/O.
    explicit BlockFileWriter(int fd, bool direct = true);
    ~BlockFileWriter();
    BlockFileWriter(const BlockFileWriter&) = delete;
    BlockFileWriter& operator=(const BlockFileWriter&) = delete;

    // The calls of a virtual file (as libsndfile makes them): the file's length so far, a seek
    // (SEEK_SET, SEEK_CUR, SEEK_END; -1 for a place before the start), the position, and reads
    // and writes at the position that return the bytes done (fewer after a failure).
    std::int64_t Length() const { return length_; }
    std::int64_t Seek(std::int64_t offset, int whence);
    std::int64_t Tell() const { return position_; }
    std::int64_t Write(const void* data, std::int64_t bytes);
    std::int64_t Read(void* data, std::int64_t bytes);

    // Where the next bytes written at the end of the file go in memory: writing data that is
    // already there costs no copy. Empty where the position is not the end of a block's bytes.
    std::span<std::byte> Room();

    // Writes out everything; true when every byte reached the descriptor. Nothing more may be
    // written after it.
    bool Finish();
    // The errno of the first failed write, or 0.
    int Error() const;
    // Whether the full blocks went past the page cache (for tests).
    bool WroteDirect() const;

private:
    struct Shared;
    struct Patch;
    bool HandOff();
    // Ends the writer thread once it has written the queued blocks (or, abandoning, at once).
    void StopThread(bool abandon);
    bool GoPlain();
    std::int64_t WritePlain(const std::byte* data, std::int64_t bytes);

    int fd_;
    std::unique_ptr<Shared> shared_;
    std::byte* block_ = nullptr;  // the block being filled; null in plain mode
    std::int64_t blockStart_ = 0;  // the file offset of block_[0]
    std::int64_t filled_ = 0;      // bytes of block_ that hold the file's bytes
    std::int64_t position_ = 0;
    std::int64_t length_ = 0;
    bool plain_ = false;
    bool finished_ = false;
};

}  // namespace tav::sound
