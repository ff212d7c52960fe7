// SPDX-License-Identifier: GPL-3.0-or-later
// A file written under a temporary name beside its target and renamed over it when complete.
#pragma once
#include <string>

namespace tav::sound {

// Creates a private temporary in the target's folder; Commit() flushes, closes and renames it
// over the target (with the usual permissions); a writer destroyed without Commit() removes
// its temporary. One thread at a time.
class PendingFile {
public:
    explicit PendingFile(const std::string& path);
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    bool ok() const { return fd_ >= 0; }
    // The open temporary, for libraries that write to a descriptor; -1 when not open.
    int Descriptor() const { return fd_; }
    bool Commit();

private:
    std::string path_;
    std::string temp_;
    int fd_ = -1;
    bool committed_ = false;
};

}  // namespace tav::sound
