// SPDX-License-Identifier: GPL-3.0-or-later
// The temporary-then-rename file of the audio render.
#include "sound/pending_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace tav::sound {

PendingFile::PendingFile(const std::string& path) : path_(path), temp_(path + ".XXXXXX") {
    struct stat st {};
    // Only a regular file (or a new one) is replaced; a folder or device target is refused.
    if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        temp_.clear();
        return;
    }
    fd_ = mkstemp(temp_.data());
    if (fd_ < 0) temp_.clear();
}

PendingFile::~PendingFile() {
    if (fd_ >= 0) close(fd_);
    if (!temp_.empty() && !committed_) unlink(temp_.c_str());
}

bool PendingFile::Commit() {
    if (fd_ < 0) return false;
    bool good = fsync(fd_) == 0;
    good = close(fd_) == 0 && good;
    fd_ = -1;
    if (!good) return false;
    // mkstemp makes the file private; a rendered file gets the usual permissions.
    const mode_t mask = umask(0);
    umask(mask);
    chmod(temp_.c_str(), 0666 & ~mask);
    committed_ = std::rename(temp_.c_str(), path_.c_str()) == 0;
    return committed_;
}

}  // namespace tav::sound
