// SPDX-License-Identifier: GPL-3.0-or-later
// Reading regular files without blocking, and crash-safe writing through a temporary and a rename.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tav::song {

// Why a safe write failed; the target is untouched in every case.
enum class SafeFileError {
    None,
    NotRegularFile,  // the target exists and is a folder, FIFO, device or socket
    CannotAccess,    // the target or its folder cannot be looked at (missing folder, no permission)
    CannotCreate,    // no temporary can be made in the target's folder (read-only, no permission)
    DiskFull,        // the file system or a quota ran out of room
    WriteFailed,     // any other failure of write, flush or close
    CannotReplace,   // the finished temporary could not be put in place of the target
};

// Test hook: decides, before each system step of a writer, whether it fails with an errno.
// Return 0 to let the step run. Lets tests make a full disk or a read-only folder as any user.
class SafeFileFaults {
public:
    enum class Step { Create, Write, Sync, Replace };
    virtual ~SafeFileFaults() = default;
    virtual int Fail(Step step) = 0;
};

struct SafeFileOptions {
    // Make the temporary unnamed (O_TMPFILE) where the file system allows it; false forces the
    // named temporary that file systems without it get.
    bool unnamedTemporary = true;
    SafeFileFaults* faults = nullptr;
};

// Writes a file crash-safely: a temporary in the target's folder, then a rename over it.
// A symbolic link at the path is written through (its final target is replaced, the link
// stays); a target that exists and is not a regular file is refused. An existing file keeps
// its permission bits, and its owner and group where the process may set them; a new file
// follows the umask. The temporary is unnamed where the file system allows it, else a short
// fixed-length name in the same folder, locked by this writer, so that the next writer to
// the folder removes it if this process dies. Any thread; one writer per thread at a time.
class SafeFileWriter {
public:
    // Opens the temporary for path; Ok() is false with Error() on failure.
    explicit SafeFileWriter(const std::string& path, SafeFileOptions options = {});
    ~SafeFileWriter();  // removes the temporary unless committed
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    bool Ok() const { return error_ == SafeFileError::None; }
    SafeFileError Error() const { return error_; }
    // The errno behind Error(), 0 when none.
    int SystemError() const { return errno_; }
    // The temporary's descriptor, open for reading and writing; a library may write and seek
    // through it. -1 once failed or committed.
    int Descriptor() const { return fd_; }
    // The file that Commit replaces (a symbolic link resolved).
    const std::string& Target() const { return target_; }

    // Appends bytes at the descriptor's position. False (and Error() set) on failure.
    bool Write(std::span<const std::uint8_t> bytes);
    bool Write(std::string_view text);
    // Marks the write failed with error (e.g. after a library's own write failed).
    void Fail(SafeFileError error, int systemError = 0);
    // Flushes the temporary to disk, gives it the old file's mode and owner, and puts it in
    // place of the target. False when anything failed; the target is then untouched.
    bool Commit();

private:
    bool Step(SafeFileFaults::Step step, SafeFileError error);
    bool OpenUnnamed();
    bool OpenNamed();

    SafeFileOptions options_;
    std::string target_;
    std::string folder_;
    std::string name_;      // the target's name inside folder_
    std::string tempName_;  // the temporary's name, empty while unnamed
    int dirFd_ = -1;
    int fd_ = -1;
    bool existed_ = false;
    unsigned mode_ = 0;
    unsigned uid_ = 0;
    unsigned gid_ = 0;
    SafeFileError error_ = SafeFileError::None;
    int errno_ = 0;
};

// Replaces the file at path with bytes through a SafeFileWriter.
SafeFileError WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes,
                             SafeFileOptions options = {});
SafeFileError WriteWholeFile(const std::string& path, std::string_view text, SafeFileOptions options = {});
// The same, true on success.
bool WriteFileSafely(const std::string& path, std::span<const std::uint8_t> bytes);
bool WriteFileSafely(const std::string& path, std::string_view text);

// Removes, from folder, the temporaries of safe writers whose process is gone (their lock is
// free). Every writer does this when it opens; exposed for tests.
void RemoveStaleTemporaries(const std::string& folder);
// Whether name is the name of a safe writer's temporary.
bool IsSafeFileTemporaryName(std::string_view name);

// Why a read failed.
enum class ReadFileError {
    None,
    CannotOpen,      // missing, no permission
    NotRegularFile,  // a folder, FIFO, device or socket: refused without waiting on it
    TooLarge,        // larger than the reader's limit
    ReadFailed,      // an I/O error while reading
};

// Reads the whole regular file at path into bytes. The file is opened without blocking and
// checked to be a regular file no larger than maxBytes before anything is read. On failure
// bytes is empty. Any thread.
ReadFileError ReadRegularFile(const std::string& path, std::vector<std::uint8_t>& bytes,
                              std::size_t maxBytes = std::size_t{64} << 20);
// Reads at most count bytes from the start of the regular file at path (same checks, no size
// limit). ReadFailed when the file is shorter than count.
ReadFileError ReadFileStart(const std::string& path, std::vector<std::uint8_t>& bytes, std::size_t count);
// ReadRegularFile, true on success.
bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes,
                   std::size_t maxBytes = std::size_t{64} << 20);

}  // namespace tav::song
