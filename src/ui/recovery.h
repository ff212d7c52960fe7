// SPDX-License-Identifier: GPL-3.0-or-later
// Recovery copies of a modified song: written every two minutes and by the crash handler,
// found and offered at the next start.
#pragma once
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "song/host.h"

namespace tav::song {
struct Document;
struct SongBlock;
}  // namespace tav::song

class QWidget;

namespace tav::editor {
struct DocumentContext;
struct Workspace;
}  // namespace tav::editor

namespace tav::ui {

// How often a modified song is copied, in milliseconds.
inline constexpr int RecoveryIntervalMs = 120000;

// The folder of recovery copies: `configHome`/tavrelo/recovery, where an empty or relative
// `configHome` means `home`/.config.
std::string RecoveryFolderFor(std::string_view configHome, std::string_view home);
// RecoveryFolderFor with $XDG_CONFIG_HOME and $HOME.
std::string RecoveryFolder();

// One editor run's copy: "session-<pid>.tav" holds the song, "session-<pid>.origin" the path
// the song had (empty for an untitled song).
std::string RecoveryCopyPath(const std::string& folder, std::int64_t pid);
std::string RecoveryOriginPath(const std::string& copyPath);

// The lock file beside a copy. Its editor holds an flock on it while it runs; the kernel
// drops the lock when the process ends, however it ends.
std::string RecoveryLockPath(const std::string& copyPath);

// Holds the lock that marks a copy as its running editor's (the folder is created when
// missing). The lock file goes with the holder. Any one thread.
class RecoveryLock {
public:
    explicit RecoveryLock(const std::string& copyPath);
    ~RecoveryLock();
    RecoveryLock(const RecoveryLock&) = delete;
    RecoveryLock& operator=(const RecoveryLock&) = delete;
    bool held() const { return fd_ >= 0; }

private:
    std::string path_;
    int fd_ = -1;
};

// True when the editor that writes copyPath is running: some process holds its lock.
bool RecoveryCopyIsHeld(const std::string& copyPath);

// Writes run `pid`'s copy of song and the document's path into folder (created when missing),
// each through a temporary file. False when either cannot be written. Any one thread.
bool WriteRecoveryCopy(const song::SongBlock& song, const song::Document& document,
                       const std::string& folder, std::int64_t pid);
// Removes a copy and its ".origin" file; a missing file is no error.
void RemoveRecoveryCopy(const std::string& copyPath);

// A copy found on disk.
struct RecoveryCopy {
    std::string path;          // the .tav copy
    std::string originalPath;  // the song's path when copied; empty when untitled
    std::int64_t pid = 0;      // the run that wrote it
    std::int64_t modified = 0; // seconds since the epoch
};

// The newest copy in folder that passes the song header check and whose run is not running
// any more (`isRunning(pid)`); false when there is none.
bool FindNewestRecoveryCopy(const std::string& folder,
                            const std::function<bool(std::int64_t pid)>& isRunning, RecoveryCopy& out);
// True when a process with this id exists (a zombie too, and a new process given a reused id).
bool ProcessIsRunning(std::int64_t pid);

// Keeps this run's copy: every RecoveryIntervalMs while the song is modified it is rewritten;
// DocumentSafe (after a save, a new or loaded song) and the destructor remove it. Holds the
// copy's RecoveryLock from construction on.
// UI thread.
class RecoveryKeeper : public QObject {
    Q_OBJECT
public:
    RecoveryKeeper(const editor::Workspace& workspace, std::string folder, std::int64_t pid,
                   QObject* parent = nullptr);
    ~RecoveryKeeper() override;

    // Starts the two-minute timer.
    void Start();
    // One timer step: writes the copy when the song is modified. True when a copy was written.
    bool Tick();
    // The song is safe on disk (or was replaced): the copy goes.
    void DocumentSafe();

    const std::string& folder() const { return folder_; }
    const std::string& copyPath() const { return copyPath_; }

private:
    const editor::Workspace& workspace_;
    std::string folder_;
    std::string copyPath_;
    std::int64_t pid_;
    RecoveryLock lock_;
    QTimer timer_;
};

// The question of the start-up offer, for a copy of `originalPath` (empty: untitled) written
// at `modified` (seconds since the epoch).
QString RecoveryQuestion(const std::string& originalPath, std::int64_t modified);

// Who asks the start-up offer's question: a modal box normally, a recorder in tests.
// UI thread only.
class RecoveryPrompt {
public:
    virtual ~RecoveryPrompt() = default;
    // Shows `question` with Yes, No and Cancel; returns the button pressed.
    virtual song::MessageAnswer Ask(const QString& question) = 0;
};

// The question as a modal QMessageBox owned by `owner` (may be null).
class ModalRecoveryPrompt : public RecoveryPrompt {
public:
    explicit ModalRecoveryPrompt(QWidget* owner) : owner_(owner) {}
    song::MessageAnswer Ask(const QString& question) override;

private:
    QWidget* owner_;
};

// The start-up offer: when folder holds a copy left by a run that ended without removing it
// (no process holds its lock), asks RecoveryQuestion through `prompt`: Yes opens it, then
// removes it; No removes it; Cancel keeps it for the next start. Returns true when a copy was
// opened.
bool OfferRecoveryCopy(editor::DocumentContext& context, const std::string& folder, RecoveryPrompt& prompt);

}  // namespace tav::ui
