// SPDX-License-Identifier: GPL-3.0-or-later
// The fatal-signal handler and the crash message shown from a fresh process.
#include "ui/crash_handler.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QMessageBox>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "editor/workspace.h"
#include "song/document.h"
#include "ui/recovery.h"

namespace tav::ui {

namespace {

constexpr std::array<int, 5> FatalSignals = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr std::size_t AltStackSize = 256 * 1024;
// Seconds the child may take to write the copy before the alarm ends it.
constexpr unsigned CopyTimeLimit = 10;

// A signal handler can reach its object only through a static; this is the one place the
// program keeps one.
std::atomic<CrashHandler*> installedHandler{nullptr};

extern "C" void OnFatalSignal(int sig) {
    if (CrashHandler* handler = installedHandler.load()) handler->HandleFatalSignal(sig);
    // The action is the default again (SA_RESETHAND): end as the signal would have.
    raise(sig);
}

std::string ExecutablePath() {
    std::array<char, 4096> buffer{};
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    return n > 0 ? std::string(buffer.data(), static_cast<std::size_t>(n)) : std::string("tavrelo");
}

}  // namespace

struct CrashHandler::SavedActions {
    std::array<struct sigaction, FatalSignals.size()> actions{};
    stack_t stack{};
};

CrashHandler::CrashHandler(const editor::Workspace& workspace, std::string recoveryFolder, std::int64_t pid,
                           std::vector<std::string> reporter)
    : workspace_(workspace), folder_(std::move(recoveryFolder)), pid_(pid), reporter_(std::move(reporter)) {
    if (reporter_.empty()) reporter_ = {ExecutablePath(), CrashReportArgument};
    copyPath_ = RecoveryCopyPath(folder_, pid_);
    // Both argument lists are built now: the handler must not allocate.
    for (std::string& s : reporter_) {
        argvWithCopy_.push_back(s.data());
        argvWithoutCopy_.push_back(s.data());
    }
    argvWithCopy_.push_back(copyPath_.data());
    argvWithoutCopy_.push_back(emptyArgument_.data());
    argvWithCopy_.push_back(nullptr);
    argvWithoutCopy_.push_back(nullptr);
}

CrashHandler::~CrashHandler() {
    if (!installed_) return;
    for (std::size_t i = 0; i < FatalSignals.size(); ++i) sigaction(FatalSignals[i], &saved_->actions[i], nullptr);
    sigaltstack(&saved_->stack, nullptr);
    CrashHandler* self = this;
    installedHandler.compare_exchange_strong(self, nullptr);
}

bool CrashHandler::Install() {
    if (installed_) return true;
    CrashHandler* none = nullptr;
    if (!installedHandler.compare_exchange_strong(none, this)) return false;
    saved_ = std::make_unique<SavedActions>();
    altStack_ = std::make_unique<char[]>(AltStackSize);
    stack_t stack{};
    stack.ss_sp = altStack_.get();
    stack.ss_size = AltStackSize;
    if (sigaltstack(&stack, &saved_->stack) != 0) {
        installedHandler.store(nullptr);
        return false;
    }
    struct sigaction action {};
    action.sa_handler = OnFatalSignal;
    sigemptyset(&action.sa_mask);
    // One shot, on the spare stack, and not blocked: the handler re-raises the signal.
    action.sa_flags = SA_ONSTACK | SA_RESETHAND | SA_NODEFER;
    for (std::size_t i = 0; i < FatalSignals.size(); ++i) sigaction(FatalSignals[i], &action, &saved_->actions[i]);
    installed_ = true;
    return true;
}

void CrashHandler::HandleFatalSignal(int sig) {
    // The other fatal signals end the process at once from now on.
    for (int s : FatalSignals) ::signal(s, SIG_DFL);
    bool copied = false;
    if (workspace_.document.songModified) {
        // The copy is written by a child, a frozen image of this process, so a fault while
        // encoding cannot hang or recurse in the crashing process.
        const pid_t child = _Fork();
        if (child == 0) {
            alarm(CopyTimeLimit);
            const bool ok = WriteRecoveryCopy(*workspace_.song, workspace_.document, folder_, pid_);
            _exit(ok ? 0 : 1);
        }
        if (child > 0) {
            int status = 0;
            pid_t r;
            do r = waitpid(child, &status, 0);
            while (r < 0 && errno == EINTR);
            copied = r == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
    }
    const pid_t reporter = _Fork();
    if (reporter == 0) {
        setsid();
        char* const* argv = copied ? argvWithCopy_.data() : argvWithoutCopy_.data();
        execv(argv[0], argv);
        _exit(127);
    }
}

bool IsCrashReportRun(int argc, char** argv) {
    return argc >= 2 && std::strcmp(argv[1], CrashReportArgument) == 0;
}

std::unique_ptr<QMessageBox> MakeCrashMessage(const QString& copyPath) {
    auto box = std::make_unique<QMessageBox>(QMessageBox::Critical, QStringLiteral("Tavrelo Crash"),
                                             QStringLiteral("A fatal error has occurred. The program will now exit."),
                                             QMessageBox::Ok);
    if (!copyPath.isEmpty())
        box->setInformativeText(QStringLiteral("An emergency copy of the song was saved as %1. "
                                               "Tavrelo 3 offers to open it at the next start.")
                                    .arg(copyPath));
    return box;
}

int RunCrashReport(int argc, char** argv) {
    const QString copy = argc >= 3 ? QString::fromLocal8Bit(argv[2]) : QString();
    std::fprintf(stderr, "Tavrelo Crash: A fatal error has occurred. The program will now exit.\n");
    if (!copy.isEmpty()) std::fprintf(stderr, "Emergency copy: %s\n", argv[2]);
    QApplication app(argc, argv);
    MakeCrashMessage(copy)->exec();
    return 0;
}

}  // namespace tav::ui
