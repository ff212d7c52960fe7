// SPDX-License-Identifier: GPL-3.0-or-later
// The instruments dialog: lists, previews, the picture, the slider, layouts, Save and Cancel.
#include <QAbstractButton>
#include <QLabel>
#include <QListWidget>
#include <QSlider>
#include <QtTest>

#include "dialog_fixture.h"
#include "editor/workspace.h"
#include "song/song.h"
#include "support/recording_host.h"
#include "ui/dialog_commands.h"
#include "ui/instruments_dialog.h"

using namespace tav;
using ui::ControlId;

namespace {

// Drives the instruments dialog through its lists, boxes, buttons and picture, then compares three
// places: the dialog's own widgets, the song in the workspace, and the calls the host recorded.
// Song fields are set before the dialog is built, since it fills its widgets from them when
// constructed. The fixture answers the request for wave bank bytes and records the stop request as
// "stop all", in one ordered list with the previews. Tests clear that list before an action whose
// calls alone matter. Each Fixture is declared before its dialogs, so it outlives the references
// they use.
struct Fixture : test::DialogFixture {
    Fixture() {
        services.waveBankBytes = [] { return QByteArray(25600, '\x10'); };
        services.stopAllNotes = [this] { host.calls.push_back("stop all"); };
    }
};

// Labels are found by object name, which is the control number in decimal. A missing label gives
// "?", so the comparison fails with readable text instead of following a null pointer.
QString LabelText(const ui::InstrumentsDialog& d, int control) {
    const auto* label = d.findChild<QLabel*>(QString::number(control));
    return label ? label->text() : QString("?");
}

}  // namespace

class InstrumentsDialogTest : public QObject {
    Q_OBJECT
private slots:
    void opensWithTheSongsInstruments() {
        Fixture f;
        f.ws.song->track(2).waveNumber = 42;
        f.ws.song->track(8).waveNumber = 27;  // Cat
        f.ws.song->track(1).frequency = 1200;
        f.ws.song->track(1).pipi = 1;
        ui::InstrumentsDialog d(f.context);
        QListWidget* melody = d.List(2);
        QCOMPARE(melody->count(), 100);
        QCOMPARE(melody->item(42)->text(), QStringLiteral("Wave-42*"));
        QCOMPARE(melody->item(7)->text(), QStringLiteral("Wave-07"));
        QCOMPARE(melody->currentRow(), 42);
        QListWidget* drums = d.List(8);
        QCOMPARE(drums->count(), 42);
        QCOMPARE(drums->item(0)->text(), QStringLiteral("Bass01"));
        QCOMPARE(drums->item(8)->text(), QStringLiteral("Bell"));
        // Compared by name because the row is not the stored number: Bell sits in row 8 but is
        // saved as 26 in the next test.
        QCOMPARE(drums->currentItem()->text(), QStringLiteral("Cat"));
        QCOMPARE(d.Text(ControlId(1024)), QStringLiteral("1200"));
        QVERIFY(d.Checked(ControlId(1109)));
        QCOMPARE(d.Slider()->value(), 36);
        QCOMPARE(LabelText(d, 1106), QStringLiteral("Note"));
        // Column n has label 1085 + n, and brackets mark the active column. 1093 is therefore
        // column 8, the first drum column, which shows "Q".
        QCOMPARE(LabelText(d, 1085), QStringLiteral("[1]"));
        QCOMPARE(LabelText(d, 1093), QStringLiteral("Q"));
        QVERIFY(f.host.calls.empty());
    }

    void choosingRebuildsAndPreviewsButStoresOnlyOnSave() {
        Fixture f;
        ui::InstrumentsDialog d(f.context);
        d.show();
        d.List(2)->setCurrentRow(42);
        QCOMPARE(d.ActiveColumn(), 2);
        QCOMPARE(LabelText(d, 1087), QStringLiteral("[3]"));
        QCOMPARE(LabelText(d, 1085), QStringLiteral("1"));
        // The last number is 0 while choosing and 1 after Save, so the two kinds of wave call can
        // be told apart.
        QVERIFY(f.host.Called("wave 2 42 0"));
        QVERIFY(f.host.Called("preview 2 36 240"));
        QCOMPARE(f.ws.song->track(2).waveNumber, 0);
        d.List(9)->setCurrentRow(8);  // Bell
        // Drums are counted from column 8, so column 9 is drum 1.
        QVERIFY(f.host.Called("drum Bell 1"));
        // Frequency boxes run from 1023 for track 0, so 1030 is track 7. Its 70000 is stored as
        // 65535 with one message, and Save still completes.
        d.Edit(ControlId(1030))->setText("70000");
        d.Edit(ControlId(1023))->setText("1950");
        d.SetChecked(ControlId(1110), true);
        d.OnSave();
        QCOMPARE(f.host.Messages(), (std::vector<std::string>{"44/30"}));
        QCOMPARE(f.ws.song->track(2).waveNumber, 42);
        QCOMPARE(f.ws.song->track(9).waveNumber, 26);
        QCOMPARE(f.ws.song->track(7).frequency, 65535);
        QCOMPARE(f.ws.song->track(0).frequency, 1950);
        QCOMPARE(f.ws.song->track(2).pipi, 1);
        QVERIFY(f.host.Called("wave 2 42 1"));
        QVERIFY(f.ws.history->canUndo());
        QVERIFY(!d.isVisible());
    }

    void cancelRestoresTheSongsInstruments() {
        Fixture f;
        f.ws.song->track(4).waveNumber = 5;
        ui::InstrumentsDialog d(f.context);
        d.show();
        d.List(4)->setCurrentRow(60);
        f.host.calls.clear();
        d.Button(ControlId(2))->click();
        QVERIFY(f.host.Called("stop all"));
        QVERIFY(f.host.Called("wave 4 5 0"));
        // Cancel sends the drums again too, although none was changed; drum 7 is column 15.
        QVERIFY(f.host.Called("drum Bass01 7"));
        QCOMPARE(f.ws.song->track(4).waveNumber, 5);
        QVERIFY(!f.ws.history->canUndo());
    }

    void pictureClicksChooseForMelodyColumnsOnly() {
        // Cells are 36 by 48 pixels from (642, 73), ten to a row, with 4 extra pixels before the
        // sixth column. Column 5 thus starts at 642 + 180 + 4 = 826, and column 9 with row 9 gives
        // 99. Points past the last column or above the first row give -1.
        QCOMPARE(ui::WaveformAt(642, 73), 0);
        QCOMPARE(ui::WaveformAt(642 + 36 * 4 + 35, 73 + 47), 4);
        QCOMPARE(ui::WaveformAt(827, 73), 5);
        QCOMPARE(ui::WaveformAt(642 + 4 + 36 * 9 + 1, 73 + 48 * 9 + 1), 99);
        QCOMPARE(ui::WaveformAt(642 + 4 + 36 * 10, 80), -1);
        QCOMPARE(ui::WaveformAt(700, 60), -1);

        Fixture f;
        ui::InstrumentsDialog d(f.context);
        d.show();
        d.List(3)->setFocus();
        QTRY_COMPARE(d.ActiveColumn(), 3);
        f.host.calls.clear();
        auto* picture = d.findChild<QWidget*>("1084");
        QVERIFY(picture);
        // The point counts from the picture's own corner: column 2 of row 1 is 10 + 2 = 12.
        QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(36 * 2 + 5, 48 + 5));  // waveform 12
        QCOMPARE(d.List(3)->currentRow(), 12);
        QCOMPARE(d.Working().trackInfo[3].waveNumber, 12);
        QVERIFY(f.host.Called("wave 3 12 0"));
        QVERIFY(f.host.Called("start preview 3 36"));
        QTest::mouseRelease(picture, Qt::LeftButton, {}, QPoint(36 * 2 + 5, 48 + 5));
        QCOMPARE(f.host.calls.back(), std::string("stop all"));

        d.List(10)->setFocus();
        QTRY_COMPARE(d.ActiveColumn(), 10);
        f.host.calls.clear();
        // WaveformAt would place this point in waveform 0, so the silence comes from the active
        // drum column and not from a miss.
        d.PressAt(650, 80);
        QVERIFY(f.host.calls.empty());
    }

    void sliderLayoutsAndReset() {
        Fixture f;
        {
            ui::InstrumentsDialog d(f.context);
            d.Slider()->setValue(40);
            // Key 40 is four semitones above 36, and E is four above C. Key 36 itself is labelled
            // "Note".
            QCOMPARE(LabelText(d, 1106), QStringLiteral("E"));
            const int tall = d.List(0)->height();
            QCOMPARE(tall, 240);
            for (int i = 0; i < 3; ++i) d.Button(ControlId(1102))->click();
            QCOMPARE(d.List(0)->height(), 240);
            d.Button(ControlId(1102))->click();
            QCOMPARE(d.List(0)->height(), 484);
            QCOMPARE(d.List(8)->geometry(), QRect(7, 546, 77, 40));
            // A click on the drum names row makes the drum lists tall, a second one undoes it.
            QTest::mouseClick(&d, Qt::LeftButton, {}, QPoint(300, 595));
            QCOMPARE(d.List(8)->height(), 484);
            QTest::mouseClick(&d, Qt::LeftButton, {}, QPoint(300, 595));
            QCOMPARE(d.List(8)->height(), 284);
            d.Button(ControlId(1102))->click();
            // Two clicks on from the 284 layout make the drum lists 484 high, which the next
            // dialog must open with even though this one is cancelled.
            d.Button(ControlId(1102))->click();
            d.Button(ControlId(2))->click();
        }
        // The key and the layout last to the next opening; reset puts both back.
        ui::InstrumentsDialog d(f.context);
        QCOMPARE(d.Slider()->value(), 40);
        QCOMPARE(d.List(8)->height(), 484);
        // Gives reset a changed instrument to put back, besides the key and the layout.
        d.List(1)->setCurrentRow(9);
        f.host.calls.clear();
        d.Button(ControlId(1043))->click();
        QCOMPARE(d.Slider()->value(), 36);
        QCOMPARE(d.List(8)->height(), 284);
        QCOMPARE(d.List(1)->currentRow(), 0);
        QCOMPARE(LabelText(d, 1106), QStringLiteral("Note"));
        QVERIFY(f.host.Called("wave 1 0 0"));
        QVERIFY(f.host.Called("drum Bass01 0"));
    }
};

QTEST_MAIN(InstrumentsDialogTest)
#include "instruments_dialog_test.moc"
