// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's entry: brings the editor up with the song named on the command line, runs the
// event loop, and tears the editor down in order.
#include <QApplication>
#include <QStringList>

#include "ui/crash_handler.h"
#include "ui/editor_session.h"
#include "ui/file_dialogs.h"

int main(int argc, char** argv) {
    // The crash message runs in a fresh process of its own.
    if (tav::ui::IsCrashReportRun(argc, argv)) return tav::ui::RunCrashReport(argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavrelo 3"));

    tav::ui::EditorOptions options;
    options.executablePath = QCoreApplication::applicationFilePath().toStdString();
    tav::ui::EditorSession session(std::move(options));
    session.Start(tav::ui::SongArgument(QCoreApplication::arguments()));
    return QApplication::exec();
}
