// SPDX-License-Identifier: GPL-3.0-or-later
// Keyboard behaviour shared by the dialogs: which button Enter presses, and boxes that select
// their whole text however they get the focus.
#include <QAbstractButton>
#include <QLineEdit>
#include <QtTest>
#include <memory>

#include "dialog_fixture.h"
#include "editor/workspace.h"
#include "support/recording_host.h"
#include "ui/copy_dialog.h"
#include "ui/default_pan_volume_dialog.h"
#include "ui/delete_dialog.h"
#include "ui/dialog_commands.h"
#include "ui/song_properties_dialog.h"

using namespace tav;
using ui::ControlId;

namespace {

struct Fixture : test::DialogFixture {
    Fixture() { ws.selection = {0, 16, 47, 0}; }
};

void Show(QDialog& d) {
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QApplication::setActiveWindow(&d);
}

}  // namespace

Q_DECLARE_METATYPE(std::function<void(QDialog&, Fixture&)>)

class FieldDialogTest : public QObject {
    Q_OBJECT
private slots:
    // Enter on a focused button presses that button, as Space does; only from a box does it
    // press the default button.
    void enterPressesTheFocusedButton_data() {
        using Check = std::function<void(QDialog&, Fixture&)>;
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("focused");
        QTest::addColumn<Check>("check");
        QTest::newRow("Cancel of Delete closes and deletes nothing")
            << "delete" << 2 << Check([](QDialog& d, Fixture& f) {
                   QVERIFY(!d.isVisible());
                   QVERIFY(f.host.Messages().empty());
                   QVERIFY(!f.ws.history->canUndo());
               });
        QTest::newRow("Preset 1 of Default Pan/Volume only fills the boxes")
            << "pvi" << 1107 << Check([](QDialog& d, Fixture& f) {
                   auto& dialog = static_cast<ui::FieldDialog&>(d);
                   QVERIFY(d.isVisible());
                   QCOMPARE(dialog.Text(ControlId(1005)), QStringLiteral("6"));
                   QCOMPARE(dialog.Text(ControlId(1006)), QStringLiteral("5"));
                   QCOMPARE(dialog.Text(ControlId(1012)), QStringLiteral("180"));
                   QCOMPARE(int{f.ws.song->defaultVolume[0]}, 200);
               });
        QTest::newRow("> of Song Properties converts and stays open")
            << "song" << 1213 << Check([](QDialog& d, Fixture& f) {
                   auto& dialog = static_cast<ui::FieldDialog&>(d);
                   QVERIFY(d.isVisible());
                   QCOMPARE(dialog.Text(ControlId(1211)), QStringLiteral("150"));
                   QVERIFY(f.host.Messages().empty());
               });
    }

    void enterPressesTheFocusedButton() {
        QFETCH(QString, dialog);
        QFETCH(int, focused);
        using Check = std::function<void(QDialog&, Fixture&)>;
        QFETCH(Check, check);
        Fixture f;
        f.ws.song->wait = 100;  // 150 BPM at 4 steps per beat
        std::unique_ptr<ui::FieldDialog> d;
        if (dialog == "delete") d = std::make_unique<ui::DeleteDialog>(f.context);
        if (dialog == "pvi") d = std::make_unique<ui::DefaultPanVolumeDialog>(f.context);
        if (dialog == "song") d = std::make_unique<ui::SongPropertiesDialog>(f.context);
        QVERIFY(d);
        if (dialog == "song") d->SetText(ControlId(1211), QString());
        Show(*d);
        QWidget* button = d->Control(ControlId(focused));
        button->setFocus();
        QTRY_VERIFY(button->hasFocus());
        QTest::keyClick(button, Qt::Key_Return);
        check(*d, f);
    }

    // After the focus has visited another button, Enter in a box presses OK again.
    void enterInABoxPressesOk() {
        Fixture f;
        ui::CopyDialog d(f.context);
        Show(d);
        d.Button(ControlId(2))->setFocus();
        QTRY_VERIFY(d.Button(ControlId(2))->hasFocus());
        QLineEdit* times = d.Edit(ControlId(1025));
        times->setFocus();
        QTRY_VERIFY(times->hasFocus());
        QTest::keyClick(times, Qt::Key_Return);
        QVERIFY(d.isVisible());
        QCOMPARE(f.host.Messages(), std::vector<std::string>{"8/36"});
    }

    // Tab and a mouse click both leave the whole text of the box selected; its context menu does not.
    void boxesSelectTheirWholeText() {
        Fixture f;
        ui::DeleteDialog d(f.context);
        Show(d);
        d.Edit(ControlId(1004))->setFocus();
        QTRY_VERIFY(d.Edit(ControlId(1004))->hasFocus());
        QTest::keyClick(d.Edit(ControlId(1004)), Qt::Key_Tab);
        QTRY_COMPARE(d.Edit(ControlId(1018))->selectedText(), QStringLiteral("1"));
        QTest::mouseClick(d.Edit(ControlId(1019)), Qt::LeftButton, {}, QPoint(4, 4));
        QTRY_COMPARE(d.Edit(ControlId(1019))->selectedText(), QStringLiteral("3"));
        // Back from its context menu (a paste, say) the box keeps its cursor.
        QLineEdit* to = d.Edit(ControlId(1019));
        to->setText(QStringLiteral("12"));
        to->setCursorPosition(1);
        to->clearFocus();
        to->setFocus(Qt::PopupFocusReason);
        QTest::qWait(20);
        QVERIFY(!to->hasSelectedText());
        QCOMPARE(to->cursorPosition(), 1);
    }
};

QTEST_MAIN(FieldDialogTest)
#include "field_dialog_test.moc"
