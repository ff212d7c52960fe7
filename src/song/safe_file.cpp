// SPDX-License-Identifier: GPL-3.0-or-later
// The crash-safe writer: a locked temporary in the target's folder, flushed, then renamed over it.
#include "song/safe_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>

namespace tav::song {
namespace {

constexpr std::string_view TempPrefix = ".tavtmp-";
constexpr std::size_t TempHexDigits = 16;
constexpr int MaxLinkHops = 40;

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a write to path replaces: the final target of a chain of symbolic links (which
// may not exist yet), else path itself. False when the chain cannot be followed.
bool ResolveTarget(const std::string& path, std::string& target) {
    target = path;
    for (int hop = 0; hop < MaxLinkHops; ++hop) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0) return errno == ENOENT;
        if (!S_ISLNK(st.st_mode)) return true;
        char link[PATH_MAX];
        const ssize_t n = ::readlink(target.c_str(), link, sizeof link - 1);
        if (n <= 0) return false;
        const std::string to(link, static_cast<std::size_t>(n));
        target = to.front() == '/' ? to : FolderOf(target) + "/" + to;
    }
    errno = ELOOP;
    return false;
}

// A name no other writer picks: the process, a clock value and the attempt, mixed.
std::string TemporaryName(const void* writer, unsigned attempt) {
    std::uint64_t x = static_cast<std::uint64_t>(::getpid()) << 32;
    x ^= static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    x ^= reinterpret_cast<std::uintptr_t>(writer) * 0x9E3779B97F4A7C15ull;
    x += attempt * 0xBF58476D1CE4E5B9ull;
    x ^= x >> 31;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 29;
    char hex[TempHexDigits + 1];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(x));
    return std::string(TempPrefix) + hex;
}

SafeFileError WriteErrorFor(int error) {
    return error == ENOSPC || error == EDQUOT || error == EFBIG ? SafeFileError::DiskFull
                                                                : SafeFileError::WriteFailed;
}

SafeFileError CreateErrorFor(int error) {
    return error == ENOSPC || error == EDQUOT ? SafeFileError::DiskFull : SafeFileError::CannotCreate;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Removes the stale temporaries of the folder open at dirFd.
void RemoveStaleAt(int dirFd) {
    const int scanFd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (scanFd < 0) return;
    DIR* dir = ::fdopendir(scanFd);
    if (dir == nullptr) {
        ::close(scanFd);
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsSafeFileTemporaryName(entry->d_name)) continue;
        const int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat open {}, named {};
        // A free lock means the writer that held it is gone; the name must still be that file.
        if (::fstat(fd, &open) == 0 && S_ISREG(open.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(open, named))
            ::unlinkat(dirFd, entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

}  // namespace

bool IsSafeFileTemporaryName(std::string_view name) {
    if (name.size() != TempPrefix.size() + TempHexDigits || name.substr(0, TempPrefix.size()) != TempPrefix)
        return false;
    for (char c : name.substr(TempPrefix.size()))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

void RemoveStaleTemporaries(const std::string& folder) {
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return;
    RemoveStaleAt(dirFd);
    ::close(dirFd);
}

SafeFileWriter::SafeFileWriter(const std::string& path, SafeFileOptions options) : options_(options) {
    if (path.empty() || path.back() == '/') {
        Fail(SafeFileError::CannotAccess, ENOENT);
        return;
    }
    if (!ResolveTarget(path, target_)) {
        Fail(SafeFileError::CannotAccess, errno);
        return;
    }
    folder_ = FolderOf(target_);
    name_ = NameOf(target_);
    dirFd_ = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd_ < 0) dirFd_ = ::open(folder_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dirFd_ < 0) {
        Fail(SafeFileError::CannotAccess, errno);
        return;
    }
    struct stat st {};
    if (::fstatat(dirFd_, name_.c_str(), &st, 0) == 0) {
        if (!S_ISREG(st.st_mode)) {
            Fail(SafeFileError::NotRegularFile);
            return;
        }
        existed_ = true;
        mode_ = st.st_mode & 07777;
        uid_ = st.st_uid;
        gid_ = st.st_gid;
    } else if (errno != ENOENT) {
        Fail(SafeFileError::CannotAccess, errno);
        return;
    }
    RemoveStaleAt(dirFd_);
    if (!Step(SafeFileFaults::Step::Create, SafeFileError::CannotCreate)) return;
    if (!OpenUnnamed()) OpenNamed();
}

SafeFileWriter::~SafeFileWriter() {
    if (!tempName_.empty() && dirFd_ >= 0) ::unlinkat(dirFd_, tempName_.c_str(), 0);
    if (fd_ >= 0) ::close(fd_);
    if (dirFd_ >= 0) ::close(dirFd_);
}

bool SafeFileWriter::Step(SafeFileFaults::Step step, SafeFileError error) {
    if (options_.faults == nullptr) return true;
    const int injected = options_.faults->Fail(step);
    if (injected == 0) return true;
    if (error == SafeFileError::WriteFailed) error = WriteErrorFor(injected);
    if (error == SafeFileError::CannotCreate) error = CreateErrorFor(injected);
    Fail(error, injected);
    return false;
}

bool SafeFileWriter::OpenUnnamed() {
    // The link at commit goes through /proc; without it the temporary needs a name.
    if (!options_.unnamedTemporary || ::access("/proc/self/fd", X_OK) != 0) return false;
    const int fd = ::openat(dirFd_, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    fd_ = fd;
    // Held from here on, so the name the file gets at commit is never taken for stale.
    ::flock(fd_, LOCK_EX);
    return true;
}

bool SafeFileWriter::OpenNamed() {
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        std::string name = TemporaryName(this, attempt);
        const int fd = ::openat(dirFd_, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            Fail(CreateErrorFor(errno), errno);
            return false;
        }
        // Another writer's clean-up may have taken the new file for stale between the create
        // and the lock; then the name is gone or locked, and a new one is tried.
        struct stat open {}, named {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &open) == 0 &&
            ::fstatat(dirFd_, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(open, named)) {
            fd_ = fd;
            tempName_ = std::move(name);
            return true;
        }
        ::close(fd);
    }
    Fail(SafeFileError::CannotCreate, EEXIST);
    return false;
}

void SafeFileWriter::Fail(SafeFileError error, int systemError) {
    if (error_ != SafeFileError::None) return;
    error_ = error;
    errno_ = systemError;
}

bool SafeFileWriter::Write(std::span<const std::uint8_t> bytes) {
    if (!Ok() || fd_ < 0) return false;
    const std::uint8_t* data = bytes.data();
    std::size_t size = bytes.size();
    while (size > 0) {
        if (!Step(SafeFileFaults::Step::Write, SafeFileError::WriteFailed)) return false;
        const ssize_t n = ::write(fd_, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail(WriteErrorFor(errno), errno);
            return false;
        }
        if (n == 0) {
            Fail(SafeFileError::DiskFull, ENOSPC);
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool SafeFileWriter::Write(std::string_view text) {
    return Write(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool SafeFileWriter::Commit() {
    if (!Ok() || fd_ < 0) return false;
    if (!Step(SafeFileFaults::Step::Sync, SafeFileError::WriteFailed)) return false;
    if (::fsync(fd_) != 0) {
        Fail(WriteErrorFor(errno), errno);
        return false;
    }
    if (existed_) {
        // The owner where this process may give it (root, or a group it belongs to); the
        // permission bits after it, since a change of owner clears set-id bits.
        if (::fchown(fd_, uid_, gid_) != 0) (void)::fchown(fd_, static_cast<uid_t>(-1), gid_);
        if (::fchmod(fd_, mode_) != 0) {
            Fail(SafeFileError::WriteFailed, errno);
            return false;
        }
    }
    if (!Step(SafeFileFaults::Step::Replace, SafeFileError::CannotReplace)) return false;
    if (tempName_.empty()) {
        char proc[64];
        std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd_);
        for (unsigned attempt = 0; attempt < 100 && tempName_.empty(); ++attempt) {
            std::string name = TemporaryName(this, attempt);
            if (::linkat(AT_FDCWD, proc, dirFd_, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                tempName_ = std::move(name);
            } else if (errno != EEXIST) {
                Fail(errno == ENOSPC || errno == EDQUOT ? SafeFileError::DiskFull : SafeFileError::CannotReplace,
                     errno);
                return false;
            }
        }
        if (tempName_.empty()) {
            Fail(SafeFileError::CannotReplace, EEXIST);
            return false;
        }
    }
    if (::renameat(dirFd_, tempName_.c_str(), dirFd_, name_.c_str()) != 0) {
        Fail(SafeFileError::CannotReplace, errno);
        return false;
    }
    tempName_.clear();
    // The lock goes with this close, after the rename, so no clean-up can take the file first.
    const int fd = fd_;
    fd_ = -1;
    ::close(fd);
    ::fsync(dirFd_);  // best effort: the rename itself has already succeeded
    return true;
}

SafeFileError WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes, SafeFileOptions options) {
    SafeFileWriter writer(path, options);
    writer.Write(bytes);
    writer.Commit();
    return writer.Error();
}

SafeFileError WriteWholeFile(const std::string& path, std::string_view text, SafeFileOptions options) {
    return WriteWholeFile(
        path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), options);
}

bool WriteFileSafely(const std::string& path, std::span<const std::uint8_t> bytes) {
    return WriteWholeFile(path, bytes) == SafeFileError::None;
}

bool WriteFileSafely(const std::string& path, std::string_view text) {
    return WriteWholeFile(path, text) == SafeFileError::None;
}

}  // namespace tav::song
