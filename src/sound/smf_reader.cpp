// SPDX-License-Identifier: GPL-3.0-or-later
// The Standard MIDI File reader: header, chunks and track events, every length checked
// against the end of its chunk and of the file.
#include "sound/smf_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

namespace tav::sound {
namespace {

// Bytes in order from memory or from a file descriptor through a fixed buffer.
class ByteInput {
public:
    // With memory as the source fd_ stays -1 and the buffer is the whole data, so Next() and
    // Skip() stop at its end instead of refilling.
    explicit ByteInput(std::span<const std::uint8_t> bytes)
        : start_(bytes.data()), at_(bytes.data()), end_(bytes.data() + bytes.size()), size_(bytes.size()) {}
    // The descriptor is borrowed, not closed here, and must stand at offset 0. The window starts
    // out empty, so the first Next() fills it.
    ByteInput(int fd, std::uint64_t size)
        : fd_(fd), buffer_(std::make_unique<std::uint8_t[]>(BufferSize)), size_(size) {}

    std::uint64_t Size() const { return size_; }
    // The absolute offset of the next unread byte. After one full buffer of 65536 bytes and 10
    // bytes of the second it is 65536 + 10 = 65546.
    std::uint64_t Position() const { return consumed_ + static_cast<std::uint64_t>(at_ - start_); }
    std::uint64_t Remaining() const { return size_ - Position(); }
    bool ReadFailed() const { return readFailed_; }

    // The next byte; false at the end of the data or on a read error.
    bool Next(std::uint8_t& byte) {
        if (at_ == end_ && !Refill()) return false;
        byte = *at_++;
        return true;
    }
    // Skips n bytes, which the caller has checked lie within the data.
    bool Skip(std::uint64_t n) {
        const auto buffered = static_cast<std::uint64_t>(end_ - at_);
        if (n <= buffered) {
            at_ += n;
            return true;
        }
        // Memory has nothing beyond its window; only a descriptor can seek further.
        if (fd_ < 0) return false;
        // The descriptor already stands at the end of the buffered bytes, so only the rest is
        // seeked over: with 100 bytes buffered, a skip of 5000 moves it by 4900.
        n -= buffered;
        consumed_ += static_cast<std::uint64_t>(end_ - start_) + n;
        // Equal pointers make the window empty, so Position() is consumed_ alone and the next read
        // refills from the new offset.
        at_ = start_ = end_ = buffer_.get();
        if (::lseek(fd_, static_cast<off_t>(n), SEEK_CUR) < 0) {
            readFailed_ = true;
            return false;
        }
        return Position() <= size_;
    }

private:
    static constexpr std::size_t BufferSize = 1 << 16;

    bool Refill() {
        if (fd_ < 0 || Position() >= size_) return false;
        // The old window must be counted before the pointers are reset, or Position() would jump
        // back by its length.
        consumed_ += static_cast<std::uint64_t>(end_ - start_);
        // At least 1, since the check above left bytes to read; a read() of 0 bytes therefore
        // means the end of the file, not an empty request.
        const std::size_t want =
            static_cast<std::size_t>(std::min<std::uint64_t>(BufferSize, size_ - consumed_));
        ssize_t n = 0;
        do {
            n = ::read(fd_, buffer_.get(), want);
        } while (n < 0 && errno == EINTR);
        at_ = start_ = buffer_.get();
        // A short read just makes a shorter window. The maximum keeps a failed read's -1 from
        // placing end_ before start_.
        end_ = start_ + std::max<ssize_t>(n, 0);
        // A file that shrinks while it is read ends early: the chunks then run past its end.
        if (n <= 0) {
            // Only an error sets the flag. Cutting size_ to what was read makes Remaining() 0 and
            // stops later refills at once.
            readFailed_ = n < 0;
            size_ = consumed_;
            return false;
        }
        return true;
    }

    int fd_ = -1;
    std::unique_ptr<std::uint8_t[]> buffer_;
    const std::uint8_t* start_ = nullptr;
    const std::uint8_t* at_ = nullptr;
    const std::uint8_t* end_ = nullptr;
    std::uint64_t consumed_ = 0;  // bytes before start_
    std::uint64_t size_ = 0;
    bool readFailed_ = false;
};

// Each step returns false once it has stored its message in result_, so callers just pass the
// false on. Id(), Number16() and Number32() are the exception: they store nothing, and their
// callers must report.
class Parser {
public:
    Parser(ByteInput& in, SmfHandler& handler) : in_(in), handler_(handler) {}

    SmfReadResult Run() {
        if (!Header()) return result_;
        int track = 0;
        // Only the announced number of track chunks is read; whatever follows the last one is left
        // alone.
        while (track < header_.tracks) {
            // A chunk starts with 8 bytes: a 4-byte id and a 4-byte length.
            if (in_.Remaining() < 8) {
                Fail("the file ends before track " + std::to_string(track + 1) + " of " +
                     std::to_string(header_.tracks));
                return result_;
            }
            std::uint8_t id[4];
            std::uint32_t length = 0;
            if (!Id(id) || !Number32(length)) {
                Broken();
                return result_;
            }
            // Checked before the chunk is entered: Skip() relies on it, and so does the chunk end
            // that Track() computes.
            if (length > in_.Remaining()) {
                Fail("a chunk runs past the end of the file");
                return result_;
            }
            // Chunks with another id are skipped and don't advance the track number. Broken()
            // returns false, so a failed skip leaves its message and ends the loop.
            const bool ok = std::equal(id, id + 4, "MTrk") ? Track(track++, length)
                                                           : (in_.Skip(length) || Broken());
            if (!ok) return result_;
        }
        result_.ok = true;
        return result_;
    }

private:
    bool Header() {
        std::uint8_t id[4];
        if (!Id(id) || !std::equal(id, id + 4, "MThd")) {
            // A read error must not be reported as a foreign file; a file too short for the id
            // does get the message below.
            if (in_.ReadFailed()) return Broken();
            return Refuse("This is not a Standard MIDI File.");
        }
        std::uint32_t length = 0;
        std::uint16_t format = 0, tracks = 0, division = 0;
        if (!Number32(length)) return Broken();
        if (length < 6) return Fail("the header chunk is too short");
        if (!Number16(format) || !Number16(tracks) || !Number16(division)) return Broken();
        // A header longer than its 6 known bytes is accepted and the surplus skipped: a length of
        // 8 skips 2.
        if (length - 6 > in_.Remaining()) return Fail("the header chunk runs past the end of the file");
        if (!in_.Skip(length - 6)) return Broken();
        if (format == 2) return Refuse("MIDI files of format 2 (independent sequences) cannot be imported.");
        if (format > 2) return Fail("unknown format " + std::to_string(format));
        // The top bit marks SMPTE timing. With it and 0 ruled out, the division handed on is
        // 1..32767.
        if (division & 0x8000)
            return Refuse("MIDI files timed in SMPTE frames cannot be imported; only files timed in "
                          "ticks per quarter note can.");
        if (division == 0) return Fail("the division is 0 ticks per quarter note");
        if (format == 0 && tracks != 1) return Fail("a file of format 0 must hold exactly one track");
        header_ = {format, tracks, division};
        // The handler hears nothing until every header check has passed.
        handler_.Header(header_);
        return true;
    }

    // One track chunk of length bytes.
    bool Track(int track, std::uint32_t length) {
        track_ = track;
        // The position is just past the length field, so this is the absolute offset of the first
        // byte after the chunk.
        chunkEnd_ = in_.Position() + length;
        handler_.TrackStart(track);
        // 64 bits cannot overflow here: a delta is below 2^28, and a file within the size limit
        // holds fewer than 2^24 events.
        std::int64_t tick = 0;
        // The last channel status, reused by events that leave theirs out; 0 means none, as a real
        // one is at least 0x80.
        std::uint8_t running = 0;
        for (;;) {
            if (in_.Position() >= chunkEnd_)
                return TrackFault("ends without an end-of-track event");
            std::uint32_t delta = 0;
            if (!Variable(delta)) return false;
            tick += delta;
            std::uint8_t status = 0;
            if (!Byte(status)) return false;
            std::uint8_t first = 0;
            bool haveFirst = false;
            // After 90 3C 40, the bytes 00 3E 40 are a delta of 0 and a second note-on: 3E is
            // below 0x80, so it becomes the first data byte and the status stays 90.
            if (status < 0x80) {
                if (running == 0) return TrackFault("has a data byte where a status byte belongs");
                first = status;
                haveFirst = true;
                status = running;
            }
            if (status < 0xF0) {
                running = status;
                if (!haveFirst && !Data(first)) return false;
                if (!ChannelEvent(tick, status, first)) return false;
            } else if (status == 0xF0 || status == 0xF7) {
                // System exclusive and meta events cancel running status, so the next channel
                // event must bring its own status byte.
                running = 0;
                std::uint32_t size = 0;
                if (!Variable(size) || !SkipInChunk(size)) return false;
            } else if (status == 0xFF) {
                running = 0;
                bool end = false;
                if (!Meta(tick, end)) return false;
                if (end) {
                    handler_.TrackEnd(track, tick);
                    // Bytes after the end of the track are padding within its chunk.
                    return SkipInChunk(chunkEnd_ - in_.Position());
                }
            } else {
                return TrackFault("has an unexpected status byte " + Hex(status));
            }
        }
    }

    bool ChannelEvent(std::int64_t tick, std::uint8_t status, std::uint8_t first) {
        SmfChannelEvent e;
        e.tick = tick;
        e.channel = status & 0x0F;
        e.data1 = first;
        const int type = status >> 4;
        // Program changes and channel pressure carry one data byte; reading a second would swallow
        // the next event's delta.
        const bool twoBytes = type != 0xC && type != 0xD;
        if (twoBytes && !Data(e.data2)) return false;
        switch (type) {
        case 0x8: e.kind = SmfEventKind::NoteOff; break;
        // A note-on with velocity 0 means note-off: 91 3C 00 releases key 60 on channel 1, counted
        // from 0.
        case 0x9: e.kind = e.data2 == 0 ? SmfEventKind::NoteOff : SmfEventKind::NoteOn; break;
        case 0xA: e.kind = SmfEventKind::KeyPressure; break;
        case 0xB: e.kind = SmfEventKind::Controller; break;
        case 0xC: e.kind = SmfEventKind::Program; break;
        case 0xD: e.kind = SmfEventKind::ChannelPressure; break;
        default: e.kind = SmfEventKind::PitchBend; break;
        }
        handler_.Channel(e);
        return true;
    }

    bool Meta(std::int64_t tick, bool& end) {
        std::uint8_t type = 0;
        std::uint32_t size = 0;
        if (!Byte(type) || !Variable(size)) return false;
        // The subtraction cannot wrap, because Byte() never reads beyond chunkEnd_.
        if (size > chunkEnd_ - in_.Position()) return TrackFault("has a meta event that runs past its end");
        std::uint8_t data[SmfTextLimit];
        // Only the first part is kept, but the event is consumed whole: of 300 bytes, 256 are
        // stored and 44 skipped.
        const std::size_t kept = std::min<std::size_t>(size, SmfTextLimit);
        for (std::size_t i = 0; i < kept; ++i)
            if (!Byte(data[i])) return false;
        if (!SkipInChunk(size - kept)) return false;
        switch (type) {
        case 0x2F:
            if (size != 0) return TrackFault("has an end-of-track event with data");
            end = true;
            break;
        case 0x51:
            if (size != 3) return TrackFault("has a tempo event that is not 3 bytes long");
            // Big-endian: 07 A1 20 is 500000 microseconds per quarter note, or 120 beats per
            // minute.
            handler_.Tempo(tick, (std::uint32_t{data[0]} << 16) | (std::uint32_t{data[1]} << 8) | data[2]);
            break;
        case 0x58:
            // All 4 bytes are required but only two are handed on: 06 03 gives 6 and 3, which is
            // 6/8.
            if (size != 4) return TrackFault("has a time signature that is not 4 bytes long");
            handler_.TimeSignature(tick, data[0], data[1]);
            break;
        default:
            // The view points into the local array, so a handler that keeps the text must copy it.
            if (type >= 0x01 && type <= 0x0F)
                handler_.Text(tick, type, std::string_view(reinterpret_cast<const char*>(data), kept));
            break;
        }
        return true;
    }

    // A byte of the current track chunk.
    bool Byte(std::uint8_t& b) {
        // Checked before the read, so a damaged event cannot eat into the next chunk.
        if (in_.Position() >= chunkEnd_) return TrackFault("has an event that runs past its end");
        if (!in_.Next(b)) return Broken();
        return true;
    }
    // A data byte of a channel event (below 0x80).
    bool Data(std::uint8_t& b) {
        if (!Byte(b)) return false;
        if (b >= 0x80) return TrackFault("has a channel event with a data byte " + Hex(b));
        return true;
    }
    // A variable-length quantity of at most four bytes within the chunk.
    bool Variable(std::uint32_t& v) {
        // Seven bits per byte, highest first, with the top bit set on all but the last: 81 48 is 1
        // * 128 + 72 = 200. The largest value is FF FF FF 7F, 268435455.
        v = 0;
        for (int i = 0; i < 4; ++i) {
            std::uint8_t b = 0;
            if (!Byte(b)) return false;
            v = (v << 7) | (b & 0x7F);
            if (!(b & 0x80)) return true;
        }
        return TrackFault("has a number longer than four bytes");
    }
    bool SkipInChunk(std::uint64_t n) {
        if (n > chunkEnd_ - in_.Position()) return TrackFault("has an event that runs past its end");
        if (!in_.Skip(n)) return Broken();
        return true;
    }

    bool Id(std::uint8_t (&id)[4]) {
        for (auto& b : id)
            if (!in_.Next(b)) return false;
        return true;
    }
    bool Number16(std::uint16_t& v) {
        std::uint8_t a = 0, b = 0;
        if (!in_.Next(a) || !in_.Next(b)) return false;
        v = static_cast<std::uint16_t>((a << 8) | b);
        return true;
    }
    bool Number32(std::uint32_t& v) {
        std::uint16_t a = 0, b = 0;
        if (!Number16(a) || !Number16(b)) return false;
        // Widened before the shift, as a 16-bit value would be promoted to a signed int and could
        // overflow.
        v = (std::uint32_t{a} << 16) | b;
        return true;
    }

    static std::string Hex(std::uint8_t b) {
        static const char digits[] = "0123456789ABCDEF";
        return std::string("0x") + digits[b >> 4] + digits[b & 15];
    }

    // A refusal with a message of its own; always false.
    bool Refuse(std::string message) {
        result_.ok = false;
        result_.message = std::move(message);
        // The offset is the position reached when the fault was noticed, so it can lie just past
        // the offending byte.
        result_.offset = in_.Position();
        return false;
    }
    // The file breaks the format: what and where.
    bool Fail(const std::string& what) {
        return Refuse("The MIDI file is damaged: " + what + " (at byte " + std::to_string(in_.Position()) +
                      ").");
    }
    bool TrackFault(const std::string& what) { return Fail("track " + std::to_string(track_ + 1) + " " + what); }
    // The data ran out where the lengths promised more, or the file could not be read.
    bool Broken() {
        if (in_.ReadFailed()) Refuse("The file cannot be read.");
        else Fail("the file ends in the middle of a chunk");
        return false;
    }

    ByteInput& in_;
    SmfHandler& handler_;
    SmfHeader header_;
    SmfReadResult result_;
    int track_ = 0;
    std::uint64_t chunkEnd_ = 0;
};

}  // namespace

SmfReadResult ReadSmf(std::span<const std::uint8_t> bytes, SmfHandler& handler) {
    // A size of exactly SmfFileLimit is still accepted.
    if (bytes.size() > SmfFileLimit) return {false, "The file is larger than 64 MB.", 0};
    ByteInput in(bytes);
    return Parser(in, handler).Run();
}

SmfReadResult ReadSmfFile(const std::string& path, SmfHandler& handler) {
    const SmfReadResult cannotRead{false, "The file cannot be read.", 0};
    // Opening without blocking keeps a named pipe or a device from stalling the caller.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return cannotRead;
    struct stat st {};
    // The open descriptor is examined rather than the path, so the file checked is the file read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return cannotRead;
    }
    if (static_cast<std::uint64_t>(st.st_size) > SmfFileLimit) {
        ::close(fd);
        return {false, "The file is larger than 64 MB.", 0};
    }
    ByteInput in(fd, static_cast<std::uint64_t>(st.st_size));
    // The parser reads through fd, so it is closed only after the run.
    SmfReadResult result = Parser(in, handler).Run();
    ::close(fd);
    return result;
}

}  // namespace tav::sound
