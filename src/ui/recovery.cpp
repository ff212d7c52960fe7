// SPDX-License-Identifier: GPL-3.0-or-later
// Recovery copies: writing, removing and finding them, the two-minute keeper, the start-up offer.
#include "ui/recovery.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <QDateTime>
#include <QFileInfo>
#include <QMessageBox>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "editor/document_commands.h"
#include "editor/workspace.h"
#include "song/document.h"
#include "song/safe_file.h"
#include "song/song.h"
#include "song/song_file.h"

namespace tav::ui {

namespace {

// Keeps a spare copy of a modified song on disk while the editor runs, and offers it at a later
// start if the run ended without tidying up. Each run has three files with one stem: the song, its
// original path and a lock. RecoveryKeeper takes the lock, rewrites the first two from its timer
// and removes them once the song is safe or the keeper is destroyed. OfferRecoveryCopy looks for
// the newest copy whose lock is free, asks the user, then opens, discards or leaves it. Writer and
// finder meet only through file names, so both must build them from the same prefix and suffix.
constexpr std::string_view CopyPrefix = "session-";
constexpr std::string_view CopySuffix = ".tav";
constexpr std::size_t MaxOriginBytes = 4096;

// The run id in a copy's file name, or -1 when the name is not one of ours.
std::int64_t PidOfCopyName(std::string_view name) {
    // At least one character must stand between prefix and suffix: "session-.tav" is exactly 8 + 4
    // = 12 long and is refused, while "session-4321.tav" leaves "4321".
    if (name.size() <= CopyPrefix.size() + CopySuffix.size() || !name.starts_with(CopyPrefix) ||
        !name.ends_with(CopySuffix))
        return -1;
    const std::string_view digits =
        name.substr(CopyPrefix.size(), name.size() - CopyPrefix.size() - CopySuffix.size());
    std::int64_t pid = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    // from_chars stops at the first character that is not a digit, so "session-12x.tav" ends early
    // and gives -1. A number too large for 64 bits sets ec and is refused too.
    if (ec != std::errc() || end != digits.data() + digits.size() || pid <= 0) return -1;
    return pid;
}

bool MakePrivateFolder(const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The folder's existence decides, not the result of creating it, so a folder left by an
    // earlier run counts as success.
    if (!std::filesystem::is_directory(folder, ec)) return false;
    // The copies hold the user's work: keep the folder to its owner.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, ec);
    return true;
}

}  // namespace

std::string RecoveryFolderFor(std::string_view configHome, std::string_view home) {
    std::string base;
    if (!configHome.empty() && configHome.front() == '/')
        base = std::string(configHome);
    else
        base = std::string(home) + "/.config";
    return base + "/tavrelo/recovery";
}

std::string RecoveryFolder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // getenv returns null for an unset variable, and a string_view must not be built from null.
    return RecoveryFolderFor(config ? config : "", home ? home : "");
}

std::string RecoveryCopyPath(const std::string& folder, std::int64_t pid) {
    return folder + "/" + std::string(CopyPrefix) + std::to_string(pid) + std::string(CopySuffix);
}

std::string RecoveryLockPath(const std::string& copyPath) {
    // "session-42.tav" becomes "session-42.lock"; a path without the suffix just gets ".lock"
    // added. The result does not end in ".tav", so the search for copies skips it.
    std::string lock = copyPath;
    if (lock.ends_with(CopySuffix)) lock.resize(lock.size() - CopySuffix.size());
    return lock + ".lock";
}

RecoveryLock::RecoveryLock(const std::string& copyPath) : path_(RecoveryLockPath(copyPath)) {
    const std::size_t slash = path_.rfind('/');
    if (slash != std::string::npos && slash > 0 && !MakePrivateFolder(path_.substr(0, slash))) return;
    // O_CLOEXEC keeps the descriptor out of programs the editor starts; one that inherited it
    // would keep the lock alive after the editor ended. O_NOFOLLOW refuses a symbolic link in the
    // lock file's place.
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    // LOCK_NB makes a lock held elsewhere fail at once instead of waiting. fd_ then returns to -1,
    // so held() is false and the destructor leaves the other holder's file alone.
    if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

// The name is removed while the lock is still held; closing the descriptor then releases the lock.
RecoveryLock::~RecoveryLock() {
    if (fd_ < 0) return;
    ::unlink(path_.c_str());
    ::close(fd_);
}

bool RecoveryCopyIsHeld(const std::string& copyPath) {
    const int fd = ::open(RecoveryLockPath(copyPath).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    // Only EWOULDBLOCK means that someone holds the lock. If the shared lock is granted, the copy
    // is free, and closing the descriptor gives the probe's own lock back.
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

std::string RecoveryOriginPath(const std::string& copyPath) {
    std::string origin = copyPath;
    if (origin.ends_with(CopySuffix)) origin.resize(origin.size() - CopySuffix.size());
    return origin + ".origin";
}

bool WriteRecoveryCopy(const song::SongBlock& song, const song::Document& document,
                       const std::string& folder, std::int64_t pid) {
    if (!MakePrivateFolder(folder)) return false;
    const std::string copy = RecoveryCopyPath(folder, pid);
    // An empty origin marks an untitled song. Both the flag and the default name must match;
    // otherwise the path is stored as it is.
    const std::string origin = document.songUntitled && document.songPath == song::UntitledName()
                                   ? std::string()
                                   : document.songPath;
    // The origin first: a copy is only ever found together with the name it belongs to.
    return song::WriteFileSafely(RecoveryOriginPath(copy), origin) &&
           song::WriteFileSafely(copy, song::EncodeSongFile(song));
}

// The copy goes before its origin, so an interruption between the two leaves only an ".origin"
// file, which the search ignores. The lock file is left to its holder or to OfferRecoveryCopy.
void RemoveRecoveryCopy(const std::string& copyPath) {
    std::error_code ec;
    std::filesystem::remove(copyPath, ec);
    std::filesystem::remove(RecoveryOriginPath(copyPath), ec);
}

bool FindNewestRecoveryCopy(const std::string& folder, const std::function<bool(std::int64_t)>& isRunning,
                            RecoveryCopy& out) {
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) return false;
    bool found = false;
    for (const auto& entry : it) {
        const std::string name = entry.path().filename().string();
        const std::int64_t pid = PidOfCopyName(name);
        if (pid < 0 || !entry.is_regular_file(ec)) continue;
        if (isRunning && isRunning(pid)) continue;
        const std::string path = entry.path().string();
        struct stat info {};
        if (stat(path.c_str(), &info) != 0) continue;
        const std::int64_t modified = info.st_mtime;
        if (found && modified < out.modified) continue;
        // Equal times are settled by the greater path, so the result does not depend on the order
        // in which the folder is listed.
        if (found && modified == out.modified && path < out.path) continue;
        // The file is probed only once it would win, and before `out` changes, so a damaged newer
        // copy cannot displace an older good one.
        if (!song::ProbeSongFile(path)) continue;
        std::vector<std::uint8_t> origin;
        song::ReadWholeFile(RecoveryOriginPath(path), origin, MaxOriginBytes);
        out.path = path;
        out.originalPath.assign(origin.begin(), origin.end());
        out.pid = pid;
        out.modified = modified;
        found = true;
    }
    return found;
}

bool ProcessIsRunning(std::int64_t pid) {
    if (pid <= 0) return false;
    // Signal 0 delivers nothing and only checks the process. EPERM means it exists but may not be
    // signalled. Ids of 0 and below are refused first because kill takes them as process groups.
    return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// The initialisers build on each other in declaration order: copyPath_ needs folder_ (the
// parameter has been moved from), and lock_ needs copyPath_. Reordering the members would break
// this.
RecoveryKeeper::RecoveryKeeper(const editor::Workspace& workspace, std::string folder, std::int64_t pid, QObject* parent)
    : QObject(parent),
      workspace_(workspace),
      folder_(std::move(folder)),
      copyPath_(RecoveryCopyPath(folder_, pid)),
      pid_(pid),
      lock_(copyPath_) {
    timer_.setInterval(RecoveryIntervalMs);
    connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
}

// The body runs before the members are destroyed, so the copy is gone before lock_ lets go and no
// other editor can find it unheld.
RecoveryKeeper::~RecoveryKeeper() { RemoveRecoveryCopy(copyPath_); }

void RecoveryKeeper::Start() { timer_.start(); }

bool RecoveryKeeper::Tick() {
    // An unmodified song writes nothing but also removes nothing; taking away an older copy is
    // DocumentSafe's job.
    if (!workspace_.document.songModified) return false;
    return WriteRecoveryCopy(*workspace_.song, workspace_.document, folder_, pid_);
}

void RecoveryKeeper::DocumentSafe() { RemoveRecoveryCopy(copyPath_); }

QString RecoveryQuestion(const std::string& originalPath, std::int64_t modified) {
    const QString name = originalPath.empty()
                             ? QString::fromStdString(song::UntitledName())
                             : QFileInfo(QString::fromStdString(originalPath)).fileName();
    const QString when = QDateTime::fromSecsSinceEpoch(modified).toString(QStringLiteral("yyyy-MM-dd hh:mm"));
    // The two-argument arg() fills both places in one pass, so a song name that itself contains
    // "%2" is not replaced by the date.
    return QStringLiteral("Tavrelo 3 did not close normally last time. A recovery copy of %1 from %2 "
                          "was kept.\n\nDo you want to open it?\n\nYes opens it, No discards it, "
                          "Cancel keeps it for the next start.")
        .arg(name, when);
}

song::MessageAnswer ModalRecoveryPrompt::Ask(const QString& question) {
    const auto button = QMessageBox::question(owner_, QStringLiteral("Recovery Copy"), question,
                                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                              QMessageBox::Yes);
    // Whatever is neither Yes nor No counts as Cancel, the answer that deletes nothing.
    return button == QMessageBox::Yes ? song::AnswerYes : button == QMessageBox::No ? song::AnswerNo : song::AnswerCancel;
}

bool OfferRecoveryCopy(editor::DocumentContext& context, const std::string& folder, RecoveryPrompt& prompt) {
    const std::int64_t self = getpid();
    RecoveryCopy copy;
    // A copy is its editor's while that editor holds the lock: a process id alone would hide
    // a dead editor's copy behind a zombie or a reused id.
    const auto running = [self, &folder](std::int64_t pid) {
        // This run's own id is ruled out without looking at its lock, so its copy is not offered
        // even if the lock could not be taken.
        return pid == self || RecoveryCopyIsHeld(RecoveryCopyPath(folder, pid));
    };
    if (!FindNewestRecoveryCopy(folder, running, copy)) return false;
    const song::MessageAnswer answer = prompt.Ask(RecoveryQuestion(copy.originalPath, copy.modified));
    // A dead editor's lock file goes with its copy.
    const auto discard = [&copy] {
        RemoveRecoveryCopy(copy.path);
        ::unlink(RecoveryLockPath(copy.path).c_str());
    };
    // Cancel passes this line and returns on the next with all files still in place. Only one copy
    // is offered per start; older ones wait for a later one.
    if (answer == song::AnswerNo) discard();
    if (answer != song::AnswerYes) return false;
    // A copy that cannot be read (its message has been shown) is not offered again.
    const bool opened = OpenRecoveryCopy(context, copy.path, copy.originalPath);
    // Runs whether or not opening worked, and only after the attempt, since the copy is read from
    // disk.
    discard();
    return opened;
}

}  // namespace tav::ui
