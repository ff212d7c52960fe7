// SPDX-License-Identifier: GPL-3.0-or-later
// The fatal-signal handler: an emergency copy of a modified song, then the "Tavrelo Crash"
// message from a fresh process.
#pragma once
#include <QMessageBox>
#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tav::editor {
}  // namespace tav::editor

namespace tav::editor {
struct Workspace;
}  // namespace tav::editor

namespace tav::ui {


// The argument that makes the editor show the crash message instead of starting.
inline constexpr char CrashReportArgument[] = "--crash-report";

// Catches SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT (on its own signal stack, so a stack
// overflow is caught too). On a fatal signal it forks: the child writes this run's recovery
// copy when the song is modified; then the reporter command is started as a fresh process
// with the copy's path (or an empty text) appended, and the signal ends the process as it
// would have without the handler. Only one handler is installed at a time.
// Create, Install and destroy on the UI thread.
class CrashHandler {
public:
    // `reporter` is the command of the fresh process; empty: this program with
    // CrashReportArgument. `pid` names the run's recovery copy.
    CrashHandler(const editor::Workspace& workspace, std::string recoveryFolder, std::int64_t pid,
                 std::vector<std::string> reporter = {});
    ~CrashHandler();
    CrashHandler(const CrashHandler&) = delete;
    CrashHandler& operator=(const CrashHandler&) = delete;

    // Installs the handler; false when the signal stack or the handlers cannot be set up.
    bool Install();

    // Runs in the signal handler; async-signal-safe apart from the forked child's work.
    void HandleFatalSignal(int sig);

private:
    const editor::Workspace& workspace_;
    std::string folder_;
    std::string copyPath_;
    std::int64_t pid_;
    std::vector<std::string> reporter_;
    // Prepared argument lists of the reporter, with and without the copy's path.
    std::vector<char*> argvWithCopy_;
    std::vector<char*> argvWithoutCopy_;
    std::string emptyArgument_;
    struct SavedActions;
    std::unique_ptr<SavedActions> saved_;
    std::unique_ptr<char[]> altStack_;
    bool installed_ = false;
};

// True when the program was started to show the crash message.
bool IsCrashReportRun(int argc, char** argv);
// The crash message box: caption "Tavrelo Crash", text "A fatal error has occurred. The
// program will now exit.", error icon, OK; names the emergency copy when there is one.
std::unique_ptr<QMessageBox> MakeCrashMessage(const QString& copyPath);
// Shows the crash message (needs no QApplication yet) and returns the exit status 0.
int RunCrashReport(int argc, char** argv);

}  // namespace tav::ui
