// SPDX-License-Identifier: GPL-3.0-or-later
// Every accelerator key reaches its command, in the main window and its tool windows only.
#include <QApplication>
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
    // Records the commands the filter runs.
    struct Recorder : CommandRunner {
        std::vector<int> commands;
        void RunCommand(int command) override { commands.push_back(command); }
    };

    Recorder recorder;
    std::vector<int>& received = recorder.commands;
    std::unique_ptr<AcceleratorFilter> filter;

private slots:
    void init() {
        main = std::make_unique<QMainWindow>();
        field = new QLineEdit(main.get());
        main->setCentralWidget(field);
        received.clear();
        filter = std::make_unique<AcceleratorFilter>(*main, recorder);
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
            // The keys a text box keeps are tried on the window itself.
            QWidget* target = TextBoxKeepsKey(a.command) ? static_cast<QWidget*>(main.get()) : field;
            QTest::keyClick(target, static_cast<Qt::Key>(a.key), ToQt(a.modifiers));
            QVERIFY2(received.size() == 1 && received[0] == a.command,
                     qPrintable(QString("command %1").arg(a.command)));
        }
        QVERIFY(field->text().isEmpty());  // none of them reached the text field
    }

    // Space types a space and Ctrl+C, Ctrl+X and Ctrl+V copy and paste text in a text box;
    // Ctrl+Q quits from there as from anywhere.
    void textBoxesKeepSpaceAndTheClipboardKeys() {
        QTest::keyClicks(field, "ab");
        QTest::keyClick(field, Qt::Key_Space);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_End);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(field->text(), QString("ab ab "));
        field->selectAll();
        QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(field->text(), QString());
        QVERIFY(received.empty());
        QTest::keyClick(field, Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(received, std::vector<int>{CommandQuitKey});
        // Elsewhere in the window they are the editor's.
        received.clear();
        for (Qt::Key key : {Qt::Key_C, Qt::Key_X, Qt::Key_V}) QTest::keyClick(main.get(), key, Qt::ControlModifier);
        QTest::keyClick(main.get(), Qt::Key_Space);
        QCOMPARE(received,
                 (std::vector<int>{CommandCopyEvents, CommandCutEvents, CommandPasteEvents, CommandSpaceKey}));
    }

    // A held Space starts the song once; a held F7 goes on zooming.
    void heldSpaceActsOnce() {
        for (Qt::Key key : {Qt::Key_Space, Qt::Key_F7}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(main.get(), &press);
            for (int i = 0; i < 3; ++i) {
                QKeyEvent repeat(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
                QApplication::sendEvent(main.get(), &repeat);
            }
        }
        QCOMPARE(received, (std::vector<int>{CommandSpaceKey, CommandZoomInKey, CommandZoomInKey, CommandZoomInKey,
                                             CommandZoomInKey}));
    }

    // Key events as X11 reports them on US, German, French and other layouts: native scan
    // codes are xkb key codes, the physical key plus 8.
    void lettersAndDigitsByPlaceWhereScanCodesTellIt() {
        struct Case {
            const char* what;
            int key;
            Qt::KeyboardModifiers modifiers;
            quint32 scanCode;  // 0: none
            int command;
        };
        const Qt::KeyboardModifiers none;
        const Case cases[] = {
            {"US 1", Qt::Key_1, none, 10, 40028},
            {"US Shift+1", Qt::Key_Exclam, Qt::ShiftModifier, 10, 40075},
            {"German bottom-left key types y: a piano key", Qt::Key_Y, none, 52, 0},
            {"German Shift with it", Qt::Key_Y, Qt::ShiftModifier, 52, 0},
            {"German key at US Y types z: track Y", Qt::Key_Z, none, 29, 40041},
            {"German Shift+z at US Y mutes Y", Qt::Key_Z, Qt::ShiftModifier, 29, 40088},
            {"French & on the 1 key", Qt::Key_Ampersand, none, 10, 40028},
            {"French e-acute on the 2 key", Qt::Key_Eacute, none, 11, 40029},
            {"French Shift+1", Qt::Key_1, Qt::ShiftModifier, 10, 40075},
            {"French a at US Q", Qt::Key_A, none, 24, 40036},
            {"French z at US W", Qt::Key_Z, none, 25, 40037},
            {"French q at US A plays nothing", Qt::Key_Q, none, 38, 0},
            {"French w at US Z: a piano key", Qt::Key_W, none, 52, 0},
            {"French m at US semicolon", Qt::Key_M, none, 47, 0},
            {"French comma at US M: a piano key", Qt::Key_Comma, none, 58, 0},
            {"French p at P", Qt::Key_P, none, 33, 40025},
            {"Dvorak w at US comma: a piano key", Qt::Key_W, none, 59, 0},
            {"AltGr+q types @", Qt::Key_At, Qt::GroupSwitchModifier, 24, 0},
            // With Ctrl or Alt the letter typed counts.
            {"German Ctrl+z at US Y undoes", Qt::Key_Z, Qt::ControlModifier, 29, 40107},
            {"German Ctrl+y at US Z redoes", Qt::Key_Y, Qt::ControlModifier, 52, 40109},
            {"French Ctrl+a at US Q selects all", Qt::Key_A, Qt::ControlModifier, 24, 40112},
            {"Ctrl+O", Qt::Key_O, Qt::ControlModifier, 32, 40022},
            {"Ctrl+Alt+M", Qt::Key_M, Qt::ControlModifier | Qt::AltModifier, 58, 40264},
            // A digit-row key that types no digit counts as its digit.
            {"French Ctrl+& on the 1 key", Qt::Key_Ampersand, Qt::ControlModifier, 10, 40241},
            {"French Ctrl+Alt+a-grave on the 0 key", Qt::Key_Agrave, Qt::ControlModifier | Qt::AltModifier, 19, 40270},
            // Keys outside the letter and digit rows count as the layout reports them.
            {"F7", Qt::Key_F7, none, 73, 40284},
            {"Space", Qt::Key_Space, none, 65, 40136},
            {"Esc", Qt::Key_Escape, none, 9, 40178},
            {"Num 1", Qt::Key_1, Qt::KeypadModifier, 87, 40148},
            {"Num 1 with NumLock off", Qt::Key_End, Qt::KeypadModifier, 87, 0},
            // Without a scan code the key typed counts, and Shift with a US digit-row symbol.
            {"no code: y", Qt::Key_Y, none, 0, 40041},
            {"no code: Shift+!", Qt::Key_Exclam, Qt::ShiftModifier, 0, 40075},
            {"no code: &", Qt::Key_Ampersand, none, 0, 0},
            {"no code: Ctrl+&", Qt::Key_Ampersand, Qt::ControlModifier, 0, 0},
            {"no code: Ctrl+1", Qt::Key_1, Qt::ControlModifier, 0, 40241},
        };
        for (const Case& c : cases) {
            const QKeyEvent e(QEvent::KeyPress, c.key, c.modifiers, c.scanCode, 0, 0);
            QVERIFY2(AcceleratorCommand(e, true) == c.command,
                     qPrintable(QString("%1: %2").arg(c.what).arg(AcceleratorCommand(e, true))));
        }
        // Scan codes that are not xkb key codes are not read as places.
        const QKeyEvent germanY(QEvent::KeyPress, Qt::Key_Y, Qt::NoModifier, 52, 0, 0);
        QCOMPARE(AcceleratorCommand(germanY, false), 40041);
        const QKeyEvent shifted(QEvent::KeyPress, Qt::Key_Exclam, Qt::ShiftModifier, 10, 0, 0);
        QCOMPARE(AcceleratorCommand(shifted, false), 40075);
    }

    // Through the filter: the piano key passes on to the widget, the key at the US Y is taken.
    void filterReadsPlacesFromScanCodes() {
        filter = std::make_unique<AcceleratorFilter>(*main, recorder, true);
        qApp->installEventFilter(filter.get());
        QKeyEvent y(QEvent::KeyPress, Qt::Key_Y, Qt::NoModifier, 52, 0, 0, "y");
        QApplication::sendEvent(field, &y);
        QVERIFY(received.empty());
        QCOMPARE(field->text(), QString("y"));
        QKeyEvent z(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, 29, 0, 0, "z");
        QApplication::sendEvent(field, &z);
        QCOMPARE(received, std::vector<int>{40041});
        QCOMPARE(field->text(), QString("y"));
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
