// SPDX-License-Identifier: GPL-3.0-or-later
// Every accelerator key reaches its command, in the main window and its tool windows only.
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QTest>
#include <QTimer>

#include "editor/accelerator_table.h"
#include "editor/command.h"
#include "ui/accelerator_filter.h"

using namespace tav::ui;
using namespace tav::editor;

namespace {

Qt::KeyboardModifiers ToQt(unsigned bits) {
    Qt::KeyboardModifiers m;
    if (bits & AccelShift) m |= Qt::ShiftModifier;
    if (bits & AccelCtrl) m |= Qt::ControlModifier;
    if (bits & AccelAlt) m |= Qt::AltModifier;
    if (bits & AccelKeypad) m |= Qt::KeypadModifier;
    return m;
}

}  // namespace

class AcceleratorTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QMainWindow> main;
    QLineEdit* field = nullptr;
    std::vector<int> received;
    std::unique_ptr<AcceleratorFilter> filter;

private slots:
    void init() {
        main = std::make_unique<QMainWindow>();
        field = new QLineEdit(main.get());
        main->setCentralWidget(field);
        received.clear();
        filter = std::make_unique<AcceleratorFilter>(*main, [this](int c) { received.push_back(c); });
        qApp->installEventFilter(filter.get());
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
        field->setFocus();
    }
    void cleanup() {
        filter.reset();
        main.reset();
    }

    void everyKeyReachesItsCommand() {
        for (const Accelerator& a : AcceleratorTable()) {
            received.clear();
            QTest::keyClick(field, static_cast<Qt::Key>(a.key), ToQt(a.modifiers));
            QVERIFY2(received.size() == 1 && received[0] == a.command,
                     qPrintable(QString("command %1").arg(a.command)));
        }
        QVERIFY(field->text().isEmpty());  // none of them reached the text field
    }

    void keyEventsGiveTheirCommand() {
        // Shift+1 arrives as the layout's symbol on that key.
        QKeyEvent shifted(QEvent::KeyPress, Qt::Key_Exclam, Qt::ShiftModifier, "!");
        QCOMPARE(KeyCommand(shifted), CommandFirstMuteTrack);
        QKeyEvent pad(QEvent::KeyPress, Qt::Key_1, Qt::KeypadModifier, "1");
        QCOMPARE(KeyCommand(pad), CommandFirstDuplicateCurrent);
    }

    void toolWindowsTakeAcceleratorsModalDialogsDoNot() {
        auto* tool = new QWidget(main.get(), Qt::Tool);
        auto* toolField = new QLineEdit(tool);
        tool->show();
        QVERIFY(QTest::qWaitForWindowExposed(tool));
        QTest::keyClick(toolField, Qt::Key_F7);
        QCOMPARE(received, std::vector<int>{CommandZoomInKey});

        // The help window is a modeless dialog of the main window: accelerators act there too.
        auto* help = new QDialog(main.get());
        auto* helpField = new QLineEdit(help);
        help->show();
        QVERIFY(QTest::qWaitForWindowExposed(help));
        QTest::keyClick(helpField, Qt::Key_F8);
        QCOMPARE(received, (std::vector<int>{CommandZoomInKey, CommandZoomOutKey}));
        help->hide();

        QWidget stranger;
        auto* strangerField = new QLineEdit(&stranger);
        stranger.show();
        QTest::keyClick(strangerField, Qt::Key_F7);
        QCOMPARE(received.size(), std::size_t(2));

        QDialog dialog(main.get());
        auto* dialogField = new QLineEdit(&dialog);
        QTimer::singleShot(0, &dialog, [&] {
            QTest::keyClick(dialogField, Qt::Key_F7);
            QTest::keyClick(dialogField, Qt::Key_P);
            dialog.accept();
        });
        dialog.exec();
        QCOMPARE(received.size(), std::size_t(2));
        QCOMPARE(dialogField->text(), QString("p"));
    }
};

QTEST_MAIN(AcceleratorTest)
#include "accelerator_test.moc"
