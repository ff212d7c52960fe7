// SPDX-License-Identifier: GPL-3.0-or-later
// The piano roll's Qt glue: real mouse and key events on a widget reach the editing handlers,
// and key events give their physical key codes.
#include <QCursor>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <memory>

#include "editor/command.h"
#include "editor/mouse_fixture.h"
#include "editor/playing_keyboard.h"
#include "ui/physical_key.h"
#include "ui/piano_roll_input.h"

using namespace tav;
using namespace tav::editor;
using namespace tav::ui;
using test::Bench;
using test::H;
using test::W;

namespace {

// Physical codes of two keys.
constexpr int KeyZ = 44;
constexpr int KeyA = 30;

}  // namespace

class PianoRollInputTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Bench> b;

private slots:
    void init() { b = std::make_unique<Bench>(); }
    void cleanup() { b.reset(); }

    void eventsOfAWidgetReachTheHandlers() {
        QWidget view;
        view.resize(W, H);
        // Records only the track selections, and leaves the current track alone.
        struct Window : PianoRollWindow {
            std::vector<std::string>& calls;
            explicit Window(std::vector<std::string>& c) : calls(c) {}
            void RedrawSelectionRow() override {}
            void SelectTrack(int t) override { calls.push_back("select track " + std::to_string(t)); }
        } window{b->windowCalls};
        PianoRollInput input(b->ws, b->host, view, window);
        view.installEventFilter(&input);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(b->X(10), b->KeyY(50)));
        QCOMPARE(b->Events(), std::string("10/1/50/200/6"));
        // A double click is two presses, whether or not its second press comes as an event of
        // its own before the double-click event.
        const QPoint at(b->X(10), b->KeyY(50));
        auto send = [&](QEvent::Type type, Qt::MouseButtons held) {
            QMouseEvent e(type, QPointF(at), view.mapToGlobal(QPointF(at)), Qt::LeftButton, held, Qt::NoModifier);
            QCoreApplication::sendEvent(&view, &e);
        };
        for (bool pressFirst : {false, true}) {
            send(QEvent::MouseButtonPress, Qt::LeftButton);
            send(QEvent::MouseButtonRelease, Qt::NoButton);
            if (pressFirst) send(QEvent::MouseButtonPress, Qt::LeftButton);
            send(QEvent::MouseButtonDblClick, Qt::LeftButton);
            send(QEvent::MouseButtonRelease, Qt::NoButton);
        }
        QCOMPARE(b->Events(), std::string("10/5/50/200/6"));
        QTest::mouseClick(&view, Qt::RightButton, {}, QPoint(b->X(10), b->KeyY(50)));
        QCOMPARE(b->Events(), std::string("10/4/50/200/6"));

        // With Tab held the left button selects.
        QTest::keyPress(&view, Qt::Key_Tab);
        QVERIFY(input.tabHeld());
        QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(b->X(4), b->KeyY(50)));
        QTest::keyRelease(&view, Qt::Key_Tab);
        QVERIFY(!input.tabHeld());
        QCOMPARE(b->ws.selection.from, 4);
        QCOMPARE(b->Events(), std::string("10/4/50/200/6"));
        // Tab and Shift let go in another window, or while a modal dialog holds the keys: once
        // this one is left or blocked, presses edit notes again and the piano keys play in
        // their own octave.
        for (QEvent::Type lost : {QEvent::WindowDeactivate, QEvent::WindowBlocked}) {
            QTest::keyPress(&view, Qt::Key_Tab);
            QTest::keyPress(&view, Qt::Key_Shift);
            QVERIFY(input.tabHeld());
            QVERIFY(input.keyboard().octaveUpHeld() && input.keyboard().octaveDownHeld());
            QEvent event(lost);
            QCoreApplication::sendEvent(&view, &event);
            QVERIFY(!input.tabHeld());
            QVERIFY(!input.keyboard().octaveUpHeld() && !input.keyboard().octaveDownHeld());
        }
        QTest::keyRelease(&view, Qt::Key_Tab);

        // A piano key marks its key while held.
        QTest::keyPress(&view, Qt::Key_Z);
        QCOMPARE(int(b->ws.heldKeys[33]), 1);
        QTest::keyRelease(&view, Qt::Key_Z);
        QCOMPARE(int(b->ws.heldKeys[33]), 0);

        // Keys P and O act where the pointer is.
        QCursor::setPos(view.mapToGlobal(QPoint(b->X(30), b->KeyY(55))));
        if (view.mapFromGlobal(QCursor::pos()) == QPoint(b->X(30), b->KeyY(55))) {
            input.PressAtPointer(CommandPressAtPointer);
            QCOMPARE(b->Events(), std::string("10/4/50/200/6 30/1/55/200/6"));
            input.PressAtPointer(CommandErasePressAtPointer);
            QCOMPARE(b->Events(), std::string("10/4/50/200/6"));
        } else {
            qWarning("This platform cannot place the pointer; P and O at the pointer not checked.");
        }

        // The side buttons step through the tracks, wrapping.
        QTest::mouseClick(&view, Qt::BackButton, {}, QPoint(100, 100));
        QTest::mouseClick(&view, Qt::ForwardButton, {}, QPoint(100, 100));
        QCOMPARE(b->windowCalls, (std::vector<std::string>{"select track 1", "select track 15"}));
    }

    void physicalCodesFromKeyEvents() {
        // X11 key codes are the input codes plus 8, whatever the layout calls the key.
        QCOMPARE(PhysicalKeyCode(52, Qt::Key_W, true), KeyZ);
        QCOMPARE(PhysicalKeyCode(23, Qt::Key_Tab, true), PhysicalTab);
        // Without scan codes the key's US place is used.
        QCOMPARE(PhysicalKeyCode(0, Qt::Key_Z, true), KeyZ);
        QCOMPARE(PhysicalKeyCode(52, Qt::Key_Z, false), KeyZ);
        QCOMPARE(PhysicalKeyCode(0, Qt::Key_Less, false), 51);
        QCOMPARE(PhysicalKeyCode(0, Qt::Key_Backtab, false), PhysicalTab);
        QCOMPARE(PhysicalKeyCode(0, Qt::Key_Shift, false), PhysicalLeftShift);
        QCOMPARE(PhysicalKeyCode(0, Qt::Key_A, false), KeyA);
        QCOMPARE(PhysicalKeyCode(0, Qt::Key_F1, false), 0);
        QCOMPARE(PhysicalKeyCode(300, Qt::Key_F1, true), 0);
        QCOMPARE(PhysicalKeyCode(8, Qt::Key_F1, true), 0);
    }

    // One place per key in the US table, found again from either of its two symbols.
    void usTableRoundTrips() {
        int keys = 0;
        for (int code = 0; code < PhysicalKeyCount; ++code) {
            const int key = UsKeyAt(code);
            if (key == 0) continue;
            ++keys;
            QCOMPARE(UsPositionOf(key), code);
        }
        QCOMPARE(keys, 49);
        QCOMPARE(UsPositionOf(Qt::Key_Exclam), 2);
        QCOMPARE(UsKeyAt(11), int(Qt::Key_0));
        QCOMPARE(UsKeyAt(UsPositionOf(Qt::Key_ParenRight)), int(Qt::Key_0));
        QCOMPARE(UsKeyAt(UsPositionOf(Qt::Key_Question)), int(Qt::Key_Slash));
        QCOMPARE(UsKeyAt(21), int(Qt::Key_Y));
        QCOMPARE(UsKeyAt(44), int(Qt::Key_Z));
        QCOMPARE(UsPositionOf(0), 0);
    }
};

QTEST_MAIN(PianoRollInputTest)
#include "piano_roll_input_test.moc"
