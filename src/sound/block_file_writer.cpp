// SPDX-License-Identifier: GPL-3.0-or-later
// The block writer: a small pool of aligned blocks, a writer thread that takes the full ones,
// and the writes back into handed-off blocks kept for the end.
#include "sound/block_file_writer.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace tav::sound {

namespace {
// The pool: one block being filled, one being written, one to spare for a slow moment of the
// disk; each block one huge page where the system gives them (fewer page faults, and the
// kernel pins one page per write instead of hundreds). Large blocks mean few requests and
// interrupts per file. Direct I/O wants memory, offsets and lengths aligned to the device's
// blocks: full blocks at multiples of their size, from memory aligned to a huge page, are.
constexpr std::size_t PoolBytes = std::size_t{6} << 20;
constexpr std::size_t HugePage = std::size_t{2} << 20;
static_assert(BlockFileWriter::BlockBytes % HugePage == 0 && PoolBytes % BlockFileWriter::BlockBytes == 0);
constexpr int PoolBlocks = static_cast<int>(PoolBytes / BlockFileWriter::BlockBytes);

struct FreeAligned {
    void operator()(std::byte* p) const { std::free(p); }
};

// Writes bytes at offset until all are written or a write fails; returns how many were
// written and sets error to the failure's errno (else 0).
std::size_t WriteAt(int fd, const std::byte* data, std::size_t bytes, std::int64_t offset, int& error) {
    std::size_t done = 0;
    error = 0;
    while (done < bytes) {
        const ssize_t n = ::pwrite(fd, data + done, bytes - done, static_cast<off_t>(offset) + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return done;
}

// All bytes at offset; the errno of a failure, or 0.
int WriteAll(int fd, const std::byte* data, std::size_t bytes, std::int64_t offset) {
    int error = 0;
    WriteAt(fd, data, bytes, offset, error);
    return error;
}

bool SetDirect(int fd, bool on) {
#if defined(O_DIRECT)
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0) return false;
    return ::fcntl(fd, F_SETFL, on ? flags | O_DIRECT : flags & ~O_DIRECT) == 0;
#else
    (void)fd;
    (void)on;
    return false;
#endif
}
}  // namespace

struct BlockFileWriter::Patch {
    std::int64_t offset;
    std::vector<std::byte> bytes;
};

struct BlockFileWriter::Shared {
    struct Job {
        std::byte* block;
        std::int64_t offset;
    };
    std::mutex mutex;
    std::condition_variable work;     // the writer thread waits here for jobs
    std::condition_variable written;  // the caller waits here for a free block
    std::deque<Job> jobs;
    std::vector<std::byte*> free;
    bool stop = false;     // no more jobs come: the thread ends once the queue is empty
    bool abandon = false;  // the file is given up: queued jobs are dropped
    bool direct = false;   // the descriptor has O_DIRECT set (the writer thread's, under the lock)
    std::atomic<int> error{0};
    std::unique_ptr<std::byte, FreeAligned> pool;
    std::vector<Patch> patches;  // the caller's only
    std::thread thread;

    void Run(int fd) {
        std::unique_lock lock(mutex);
        for (;;) {
            work.wait(lock, [&] { return !jobs.empty() || stop; });
            if (jobs.empty() || abandon) break;
            const Job job = jobs.front();
            bool useDirect = direct;
            lock.unlock();
            int failed = error.load() != 0 ? 0 : WriteAll(fd, job.block, BlockBytes, job.offset);
            if (failed == EINVAL && useDirect) {
                // The file system takes no direct I/O after all: the same write, through the cache.
                SetDirect(fd, false);
                useDirect = false;
                failed = WriteAll(fd, job.block, BlockBytes, job.offset);
            }
#if defined(__linux__)
            // Through the cache, the disk starts on each block while the next is rendered.
            if (failed == 0 && !useDirect)
                ::sync_file_range(fd, job.offset, static_cast<off_t>(BlockBytes), SYNC_FILE_RANGE_WRITE);
#endif
            lock.lock();
            direct = useDirect;
            if (failed != 0 && error.load() == 0) error.store(failed);
            jobs.pop_front();
            free.push_back(job.block);
            written.notify_all();
        }
    }
};

BlockFileWriter::BlockFileWriter(int fd, bool direct) : fd_(fd), shared_(std::make_unique<Shared>()) {
    Shared& s = *shared_;
    s.pool.reset(static_cast<std::byte*>(std::aligned_alloc(HugePage, PoolBytes)));
    if (s.pool == nullptr) {
        plain_ = true;
        return;
    }
#if defined(MADV_HUGEPAGE)
    ::madvise(s.pool.get(), PoolBytes, MADV_HUGEPAGE);
#endif
    for (int i = 0; i < PoolBlocks; ++i) s.free.push_back(s.pool.get() + static_cast<std::size_t>(i) * BlockBytes);
    s.direct = direct && SetDirect(fd_, true);
    try {
        s.thread = std::thread([&s, fd] { s.Run(fd); });
    } catch (const std::system_error&) {
        if (s.direct) SetDirect(fd_, false);
        s.direct = false;
        plain_ = true;
        return;
    }
    block_ = s.free.back();
    s.free.pop_back();
}

BlockFileWriter::~BlockFileWriter() {
    StopThread(true);
    if (shared_->direct) SetDirect(fd_, false);
}

void BlockFileWriter::StopThread(bool abandon) {
    Shared& s = *shared_;
    if (!s.thread.joinable()) return;
    {
        std::lock_guard lock(s.mutex);
        s.stop = true;
        s.abandon = abandon;
    }
    s.work.notify_all();
    s.thread.join();
}

std::int64_t BlockFileWriter::Seek(std::int64_t offset, int whence) {
    const std::int64_t base = whence == SEEK_CUR ? position_ : whence == SEEK_END ? length_ : 0;
    if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return -1;
    if (offset < -base) return -1;
    position_ = base + offset;
    return position_;
}

bool BlockFileWriter::HandOff() {
    Shared& s = *shared_;
    std::unique_lock lock(s.mutex);
    s.jobs.push_back({block_, blockStart_});
    s.work.notify_one();
    s.written.wait(lock, [&] { return !s.free.empty(); });
    block_ = s.free.back();
    s.free.pop_back();
    blockStart_ += static_cast<std::int64_t>(BlockBytes);
    filled_ = 0;
    return s.error.load() == 0;
}

bool BlockFileWriter::GoPlain() {
    if (plain_) return shared_->error.load() == 0;
    Shared& s = *shared_;
    StopThread(false);
    if (s.direct) SetDirect(fd_, false);
    s.direct = s.direct && s.error.load() == 0;  // what the full blocks went through
    plain_ = true;
    int failed = s.error.load();
    // The bytes of the unfinished block, then the writes back into handed-off blocks, in the
    // order they came.
    if (failed == 0 && filled_ > 0) failed = WriteAll(fd_, block_, static_cast<std::size_t>(filled_), blockStart_);
    for (const Patch& p : s.patches) {
        if (failed != 0) break;
        failed = WriteAll(fd_, p.bytes.data(), p.bytes.size(), p.offset);
    }
    s.patches.clear();
    block_ = nullptr;
    if (failed != 0 && s.error.load() == 0) s.error.store(failed);
    return failed == 0;
}

std::int64_t BlockFileWriter::WritePlain(const std::byte* data, std::int64_t bytes) {
    Shared& s = *shared_;
    if (s.error.load() != 0) return 0;
    int failed = 0;
    const auto done = static_cast<std::int64_t>(WriteAt(fd_, data, static_cast<std::size_t>(bytes), position_, failed));
    if (failed != 0) s.error.store(failed);
    position_ += done;
    length_ = std::max(length_, position_);
    return done;
}

std::int64_t BlockFileWriter::Write(const void* data, std::int64_t bytes) {
    if (finished_ || bytes <= 0 || shared_->error.load() != 0) return 0;
    const auto* p = static_cast<const std::byte*>(data);
    std::int64_t left = bytes;
    if (!plain_ && position_ < blockStart_) {
        // Back into a block already handed off: kept, and written after it at the end.
        const std::int64_t n = std::min(left, blockStart_ - position_);
        shared_->patches.push_back({position_, std::vector<std::byte>(p, p + n)});
        position_ += n;
        p += n;
        left -= n;
    }
    while (left > 0 && !plain_) {
        const std::int64_t at = position_ - blockStart_;
        if (at > filled_) {
            // Past the end of the bytes held (a seek beyond the file's end): plain from here.
            if (!GoPlain()) return bytes - left;
            break;
        }
        const std::int64_t n = std::min(left, static_cast<std::int64_t>(BlockBytes) - at);
        if (block_ + at != p) std::memmove(block_ + at, p, static_cast<std::size_t>(n));
        position_ += n;
        p += n;
        left -= n;
        filled_ = std::max(filled_, at + n);
        length_ = std::max(length_, position_);
        if (filled_ == static_cast<std::int64_t>(BlockBytes) && !HandOff()) return bytes - left;
    }
    if (left > 0) left -= WritePlain(p, left);
    return bytes - left;
}

std::int64_t BlockFileWriter::Read(void* data, std::int64_t bytes) {
    if (bytes <= 0 || !GoPlain()) return 0;
    auto* p = static_cast<std::byte*>(data);
    std::int64_t done = 0;
    while (done < bytes) {
        const ssize_t n = ::pread(fd_, p + done, static_cast<std::size_t>(bytes - done),
                                  static_cast<off_t>(position_ + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += n;
    }
    position_ += done;
    return done;
}

std::span<std::byte> BlockFileWriter::Room() {
    if (plain_ || finished_ || shared_->error.load() != 0 || position_ != blockStart_ + filled_) return {};
    return {block_ + filled_, BlockBytes - static_cast<std::size_t>(filled_)};
}

bool BlockFileWriter::Finish() {
    const bool good = GoPlain();
    finished_ = true;
    return good && shared_->error.load() == 0;
}

int BlockFileWriter::Error() const { return shared_->error.load(); }

bool BlockFileWriter::WroteDirect() const { return shared_->direct; }

}  // namespace tav::sound
