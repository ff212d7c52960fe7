// SPDX-License-Identifier: GPL-3.0-or-later
// An editor session kept inside one temporary folder, for the tests that start the whole
// editor: the program's path, its settings file and its recovery folder all lie in it.
#pragma once
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <string>

#include "ui/editor_session.h"

namespace tav::test {

// The settings file of a session in dir.
inline std::string SettingsIn(const QTemporaryDir& dir) { return dir.filePath("tavrelo.ini").toStdString(); }

// Writes text as that settings file, for the session to read at its start.
inline void WriteSettingsIn(const QTemporaryDir& dir, const QByteArray& text) {
    QFile f(QString::fromStdString(SettingsIn(dir)));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// The options of a session in dir; no crash handler, which is the program's own business.
inline ui::EditorOptions OptionsIn(const QTemporaryDir& dir) {
    ui::EditorOptions options;
    options.executablePath = dir.filePath("tavrelo").toStdString();
    options.settingsPath = SettingsIn(dir);
    options.recoveryFolder = dir.filePath("recovery").toStdString();
    options.crashHandler = false;
    return options;
}

}  // namespace tav::test
