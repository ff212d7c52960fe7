// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's entry: builds the workspace and the main window, opens a song given on the
// command line, runs the event loop.
#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include "song/song.h"
#include "ui/accelerator_filter.h"
#include "ui/main_window.h"
#include "ui/themes.h"
#include "ui/workspace.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavrelo 3"));

    tav::ui::Workspace workspace;
    workspace.programFolder = QDir(QCoreApplication::applicationDirPath()).absolutePath().toStdString() + "/";
    const QString themes = tav::ui::ThemesFolder(QString::fromStdString(workspace.programFolder));
    tav::ui::CreateThemesFolder(themes);

    tav::ui::MainWindow window(workspace);
    tav::ui::AcceleratorFilter accelerators(window, [&window](int command) { window.Dispatch(command); });
    app.installEventFilter(&accelerators);

    tav::song::InitSong(*workspace.song, window.host());
    window.resize(560, 560);
    window.show();
    window.UpdateTitle();
    tav::song::ClearUndoHistory(*workspace.history, window.host());

    const QStringList args = QCoreApplication::arguments();
    if (args.size() > 1) window.OpenCommandLineSong(args.at(1));
    return QApplication::exec();
}
