// SPDX-License-Identifier: GPL-3.0-or-later
// Reading regular files: opened without blocking, checked with fstat, bounded before reading.
#include "song/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace tav::song {
namespace {

// Opens path for reading without waiting on a FIFO or device; fd is -1 on failure.
ReadFileError OpenRegular(const std::string& path, int& fd, struct stat& st) {
    // O_NOCTTY keeps a terminal device from becoming the controlling terminal, and O_CLOEXEC keeps
    // the descriptor out of programs started by exec.
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return ReadFileError::CannotOpen;
    // fstat looks at the open descriptor, not the path, so the file checked is the file read even
    // if the name is replaced in between.
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        fd = -1;
        return ReadFileError::CannotOpen;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        fd = -1;
        return ReadFileError::NotRegularFile;
    }
    return ReadFileError::None;
}

// Reads up to limit + 1 bytes so that a file grown past limit is noticed.
ReadFileError ReadUpTo(int fd, std::vector<std::uint8_t>& bytes, std::size_t expected, std::size_t limit) {
    // The size from fstat is just a hint for the allocation; the loop reads until end of file.
    bytes.reserve(std::min(expected, limit));
    std::uint8_t buffer[65536];
    for (;;) {
        const std::size_t room = limit - bytes.size();
        // Asks for one byte more than still fits. With limit 100 and 40 bytes held, room is 60 and
        // want 61; with exactly 100 held, want is 1 and a result of 0 proves the file ended there.
        const std::size_t want = room < sizeof buffer ? room + 1 : sizeof buffer;
        const ssize_t n = ::read(fd, buffer, want);
        if (n < 0) {
            if (errno == EINTR) continue;
            return ReadFileError::ReadFailed;
        }
        if (n == 0) return ReadFileError::None;
        // Tested before the insert, so bytes never outgrows limit and the subtraction for room
        // cannot wrap.
        if (static_cast<std::size_t>(n) > room) return ReadFileError::TooLarge;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
}

}  // namespace

ReadFileError ReadRegularFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::size_t maxBytes) {
    bytes.clear();
    int fd = -1;
    struct stat st {};
    ReadFileError error = OpenRegular(path, fd, st);
    if (error != ReadFileError::None) return error;
    // Turns a file away by its reported size before reading; ReadUpTo still enforces the limit if
    // it grows afterwards.
    if (st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > maxBytes) {
        error = ReadFileError::TooLarge;
    } else {
        error = ReadUpTo(fd, bytes, static_cast<std::size_t>(st.st_size), maxBytes);
    }
    ::close(fd);
    if (error != ReadFileError::None) {
        bytes.clear();
        bytes.shrink_to_fit();
    }
    return error;
}

// Delivers exactly count bytes or an empty vector: a file shorter than count ends in ReadFailed,
// since read then returns 0.
ReadFileError ReadFileStart(const std::string& path, std::vector<std::uint8_t>& bytes, std::size_t count) {
    bytes.assign(count, 0);
    int fd = -1;
    struct stat st {};
    ReadFileError error = OpenRegular(path, fd, st);
    std::size_t got = 0;
    while (error == ReadFileError::None && got < count) {
        const ssize_t n = ::read(fd, bytes.data() + got, count - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) error = ReadFileError::ReadFailed;
        else got += static_cast<std::size_t>(n);
    }
    // OpenRegular has already closed the descriptor and set it to -1 if it failed.
    if (fd >= 0) ::close(fd);
    if (error != ReadFileError::None) bytes.clear();
    return error;
}

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::size_t maxBytes) {
    return ReadRegularFile(path, bytes, maxBytes) == ReadFileError::None;
}

}  // namespace tav::song
