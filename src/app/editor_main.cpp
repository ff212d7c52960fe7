// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's entry: brings the editor up with the song named on the command line, runs the
// event loop, and tears the editor down in order.
#include <QApplication>
#include <QStringList>

#include "ui/editor_session.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavrelo 3"));

    tav::ui::EditorOptions options;
    options.executablePath = QCoreApplication::applicationFilePath().toStdString();
    tav::ui::EditorSession session(std::move(options));
    const QStringList args = QCoreApplication::arguments();
    session.Start(args.size() > 1 ? args.at(1) : QString());
    return QApplication::exec();
}
