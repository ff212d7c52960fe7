// SPDX-License-Identifier: GPL-3.0-or-later
// For the tests that drive the editor program on a real X display: a child process ended with
// the test, an Xvfb server of its own, and the tools (xdotool, import) run against it.
#pragma once
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTest>
#include <memory>

namespace tav::test {

// A running program that is ended (and waited for) when this goes.
struct Child {
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    ~Child() {
        if (process->state() != QProcess::NotRunning) {
            process->terminate();
            if (!process->waitForFinished(3000)) {
                process->kill();
                process->waitForFinished(3000);
            }
        }
    }
};

class XDisplay {
public:
    // Starts Xvfb, which picks a free display and names it on the descriptor given; false when
    // it does not start or names none.
    bool Start() {
        xvfb_.process->start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
        if (!xvfb_.process->waitForStarted(5000)) return false;
        for (int i = 0; i < 100 && name_.isEmpty(); ++i) {
            xvfb_.process->waitForReadyRead(100);
            const QString out = QString::fromUtf8(xvfb_.process->readAllStandardOutput()).trimmed();
            if (!out.isEmpty()) name_ = ":" + out;
        }
        if (name_.isEmpty()) return false;
        env.insert("DISPLAY", name_);
        return true;
    }

    // What the programs run on the display get: the test's own, with DISPLAY set once started.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();

    // Runs a tool on the display; its standard output, trimmed. ok tells whether it ended well.
    QString Run(const QString& program, const QStringList& args, bool* ok = nullptr) const {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(program, args);
        const bool done = p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        if (ok) *ok = done;
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

    // The id of the visible window whose name matches exactly, or empty after a few seconds.
    QString FindWindow(const QString& name) const {
        const QString pattern = "^" + QRegularExpression::escape(name) + "$";
        for (int i = 0; i < 100; ++i) {
            const QString ids = Run("xdotool", {"search", "--onlyvisible", "--name", pattern});
            if (!ids.isEmpty()) return ids.split('\n').first();
            QTest::qWait(50);
        }
        return {};
    }

    // Starts the editor at `program` on the display with silent audio, its settings and data
    // folders under `home`.
    std::unique_ptr<Child> StartEditor(const QString& program, const QStringList& args, const QString& home) const {
        auto child = std::make_unique<Child>();
        QProcessEnvironment editorEnv = env;
        editorEnv.insert("QT_QPA_PLATFORM", "xcb");
        editorEnv.insert("TAVRELO_AUDIO", "null");
        editorEnv.insert("XDG_CONFIG_HOME", home + "/config");
        editorEnv.insert("XDG_DATA_HOME", home + "/data");
        child->process->setProcessEnvironment(editorEnv);
        child->process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child->process->start(program, args);
        return child;
    }

private:
    Child xvfb_;
    QString name_;
};

}  // namespace tav::test
