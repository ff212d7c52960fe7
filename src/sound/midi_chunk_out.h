// SPDX-License-Identifier: GPL-3.0-or-later
// Byte output of the MIDI export: the file writer, a byte counter with the same interface, and
// the track-chunk events on top of either.
#pragma once
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "song/safe_file.h"

namespace tav::sound::midi {

// The largest length a chunk's 32-bit length field holds.
inline constexpr std::uint64_t MidiChunkLengthMax = 0xFFFFFFFFu;
// The longest delta of four variable-length bytes.
inline constexpr std::int64_t MidiDeltaMax = 0x0FFFFFFF;

// Buffered writer of the output file, through the safe writer: the bytes go to a temporary
// beside the target; Commit flushes it to disk and puts it in place of the target. Anything
// left uncommitted is removed when the writer goes away.
class MidiFileOut {
public:
    MidiFileOut() : buffer_(std::make_unique<std::uint8_t[]>(BufferSize)) {}
    MidiFileOut(const MidiFileOut&) = delete;
    MidiFileOut& operator=(const MidiFileOut&) = delete;

    bool Open(const std::string& path, song::SafeFileOptions options = {}) {
        file_ = std::make_unique<song::SafeFileWriter>(path, options);
        return file_->Ok();
    }
    // Why the file could not be written; None while it can.
    song::SafeFileError Error() const { return file_ ? file_->Error() : song::SafeFileError::CannotAccess; }

    void Put(std::uint8_t byte) {
        if (used_ == BufferSize) Flush();
        buffer_[used_++] = byte;
    }
    void Put(std::string_view bytes) {
        for (char c : bytes) Put(static_cast<std::uint8_t>(c));
    }
    void Put16(unsigned v) {
        Put(static_cast<std::uint8_t>(v >> 8));
        Put(static_cast<std::uint8_t>(v));
    }
    void Put24(std::uint32_t v) {
        Put(static_cast<std::uint8_t>(v >> 16));
        Put16(v & 0xFFFF);
    }
    void Put32(std::uint32_t v) {
        Put16(v >> 16);
        Put16(v & 0xFFFF);
    }
    // The standard variable-length quantity: 7 bits a byte, most significant group first.
    void PutVariable(std::uint64_t v) {
        std::uint8_t groups[10];
        int n = 0;
        do {
            groups[n++] = static_cast<std::uint8_t>(v & 0x7F);
            v >>= 7;
        } while (v != 0);
        while (n > 1) Put(static_cast<std::uint8_t>(groups[--n] | 0x80));
        Put(groups[0]);
    }

    // "MTrk" and a length that EndChunk fills in.
    void BeginChunk() {
        Put("MTrk");
        chunkLengthAt_ = Position();
        Put32(0);
    }
    void EndChunk() {
        const std::uint64_t bytes = ChunkBytes();
        if (bytes > MidiChunkLengthMax) {
            failed_ = true;
            return;
        }
        Flush();
        const auto n = static_cast<std::uint32_t>(bytes);
        const std::uint8_t length[4] = {static_cast<std::uint8_t>(n >> 24),
                                        static_cast<std::uint8_t>(n >> 16),
                                        static_cast<std::uint8_t>(n >> 8),
                                        static_cast<std::uint8_t>(n)};
        if (failed_) return;
        if (::pwrite(file_->Descriptor(), length, 4, static_cast<off_t>(chunkLengthAt_)) != 4) {
            failed_ = true;
            file_->Fail(errno == ENOSPC || errno == EDQUOT ? song::SafeFileError::DiskFull
                                                          : song::SafeFileError::WriteFailed,
                        errno);
        }
    }

    void Fail() { failed_ = true; }
    // A chunk that can no longer be given a valid length is a failure; stop early.
    bool Failed() const { return failed_ || ChunkBytes() > MidiChunkLengthMax; }

    bool Commit() {
        Flush();
        return !failed_ && file_->Commit();
    }

private:
    static constexpr std::size_t BufferSize = 1 << 16;

    // Bytes of the file so far, written or buffered.
    std::uint64_t Position() const { return written_ + used_; }
    // Bytes of the open chunk after its length field.
    std::uint64_t ChunkBytes() const {
        return Position() >= chunkLengthAt_ + 4 ? Position() - chunkLengthAt_ - 4 : 0;
    }

    void Flush() {
        if (!failed_ && !file_->Write({buffer_.get(), used_})) failed_ = true;
        written_ += used_;
        used_ = 0;
    }

    std::unique_ptr<song::SafeFileWriter> file_;
    bool failed_ = false;
    std::unique_ptr<std::uint8_t[]> buffer_;
    std::size_t used_ = 0;
    std::uint64_t written_ = 0;
    std::uint64_t chunkLengthAt_ = 0;
};

// Measures the chunks that MidiFileOut would write, byte for byte, without writing.
class MidiByteCount {
public:
    void Put(std::uint8_t) { ++position_; }
    void Put(std::string_view bytes) { position_ += bytes.size(); }
    void Put16(unsigned) { position_ += 2; }
    void Put24(std::uint32_t) { position_ += 3; }
    void Put32(std::uint32_t) { position_ += 4; }
    void PutVariable(std::uint64_t v) {
        do {
            ++position_;
            v >>= 7;
        } while (v != 0);
    }
    void BeginChunk() {
        position_ += 8;
        chunkStart_ = position_;
    }
    void EndChunk() { chunks_.push_back(ChunkBytes()); }
    void Fail() { failed_ = true; }
    bool Failed() const { return failed_ || ChunkBytes() > MidiChunkLengthMax; }

    // Bytes that a skipped run of passes would have added to the open chunk.
    void Add(std::uint64_t bytes) { position_ += bytes; }
    std::uint64_t ChunkBytes() const { return position_ - chunkStart_; }
    // Whether a delta was too long; the lengths of the chunks ended so far.
    bool DeltaFailed() const { return failed_; }
    const std::vector<std::uint64_t>& Chunks() const { return chunks_; }

private:
    std::uint64_t position_ = 0;
    std::uint64_t chunkStart_ = 0;
    bool failed_ = false;
    std::vector<std::uint64_t> chunks_;
};

// The events of one track chunk: deltas from absolute ticks, and running status. Out is
// MidiFileOut to write the chunk or MidiByteCount to measure it.
template <class Out>
class TrackOut {
public:
    explicit TrackOut(Out& out) : out_(out) { out_.BeginChunk(); }

    // The delta to tick; events are written in time order, so it is never negative. A delta
    // longer than four bytes cannot be read back, so it fails the export.
    void At(std::int64_t tick) {
        const std::int64_t delta = std::max<std::int64_t>(tick - last_, 0);
        if (delta > MidiDeltaMax) out_.Fail();
        out_.PutVariable(static_cast<std::uint64_t>(delta));
        last_ = std::max(last_, tick);
    }
    // A channel event whose status byte is always written.
    void Event(std::int64_t tick, std::uint8_t status, std::uint8_t a, std::uint8_t b) {
        At(tick);
        out_.Put(status);
        out_.Put(a);
        out_.Put(b);
        status_ = status;
    }
    void Event(std::int64_t tick, std::uint8_t status, std::uint8_t a) {
        At(tick);
        out_.Put(status);
        out_.Put(a);
        status_ = status;
    }
    // A channel event that leaves out its status when it repeats the previous one.
    void Running(std::int64_t tick, std::uint8_t status, std::uint8_t a, std::uint8_t b) {
        At(tick);
        if (status != status_) out_.Put(status);
        out_.Put(a);
        out_.Put(b);
        status_ = status;
    }
    void Meta(std::int64_t tick, std::uint8_t type, std::string_view data) {
        At(tick);
        out_.Put(0xFF);
        out_.Put(type);
        out_.PutVariable(data.size());
        out_.Put(data);
        status_ = 0;
    }
    void Tempo(std::int64_t tick, std::uint32_t microseconds) {
        At(tick);
        out_.Put(0xFF);
        out_.Put(0x51);
        out_.Put(0x03);
        out_.Put24(microseconds);
        status_ = 0;
    }
    void End() {
        Meta(last_, 0x2F, {});
        out_.EndChunk();
    }
    std::int64_t Last() const { return last_; }
    bool Failed() const { return out_.Failed(); }
    std::uint8_t RunningStatus() const { return status_; }
    // Moves the time of the last event, for a measurement that skips identical passes.
    void ShiftLast(std::int64_t ticks) { last_ += ticks; }

private:
    Out& out_;
    std::int64_t last_ = 0;
    std::uint8_t status_ = 0;
};

}  // namespace tav::sound::midi
