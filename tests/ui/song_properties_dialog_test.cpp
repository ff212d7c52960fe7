// SPDX-License-Identifier: GPL-3.0-or-later
// The song-properties dialog: opening, the BPM conversions, the grid list, OK's checks and store.
#include <QAbstractButton>
#include <QListWidget>
#include <QtTest>

#include "dialog_fixture.h"
#include "editor/workspace.h"
#include "song/song.h"
#include "support/recording_host.h"
#include "ui/dialog_commands.h"
#include "ui/song_properties_dialog.h"

using namespace tav;
using ui::ControlId;

namespace {

// Drives the song-properties dialog against a workspace and a recording host: what its boxes show
// on opening, how the two conversion buttons work, and what OK refuses or stores. Each test builds
// its own Fixture, and any change to the song comes before the dialog is constructed, because the
// boxes are filled from the song at that moment. Results are then read back from the song, the
// undo history and the calls and messages the host recorded.
struct Fixture : test::DialogFixture {
    // Disable calls minus enable calls: 1 while a dialog exists and 0 once it is gone, so an
    // unpaired call shows as another value.
    int toolsDisabled = 0;
    Fixture() {
        services.enableToolWindows = [this](bool on) { toolsDisabled += on ? -1 : 1; };
    }
};

}  // namespace

class SongPropertiesDialogTest : public QObject {
    Q_OBJECT
private slots:
    void opensWithTheSongsSettings() {
        Fixture f;
        f.ws.song->wait = 100;
        f.ws.song->repeatStart = 20;
        f.ws.song->repeatEnd = 70;
        f.ws.song->track(2).frequency = 1100;
        f.ws.song->track(5).pipi = 1;
        {
            // The inner scope destroys the dialog before the last check, which expects the tool
            // windows to be enabled again.
            ui::SongPropertiesDialog d(f.context);
            QCOMPARE(f.toolsDisabled, 1);
            QCOMPARE(d.Text(ControlId(1005)), QStringLiteral("100"));
            // Wait 100 at 4 steps per beat gives 60000 / (100 * 4) = 150.
            QCOMPARE(d.Text(ControlId(1211)), QStringLiteral("150"));
            QCOMPARE(d.GridList()->count(), 11);
            QCOMPARE(d.GridList()->item(0)->text(), QStringLiteral("Custom Setting"));
            // A 4 by 4 grid matches a preset row, so the beats and steps boxes show its numbers
            // but are locked.
            QCOMPARE(d.GridList()->currentRow(), 1);
            QVERIFY(!d.Edit(ControlId(1076))->isEnabled());
            QCOMPARE(d.Text(ControlId(1076)), QStringLiteral("4"));
            QCOMPARE(d.Text(ControlId(1077)), QStringLiteral("4"));
            // The repeat points are split by the 16-step measure: 20 = 1 * 16 + 4 and 70 = 4 * 16
            // + 6.
            QCOMPARE(d.Text(ControlId(1004)), QStringLiteral("1"));
            QCOMPARE(d.Text(ControlId(1217)), QStringLiteral("4"));
            QCOMPARE(d.Text(ControlId(1006)), QStringLiteral("4"));
            QCOMPARE(d.Text(ControlId(1218)), QStringLiteral("6"));
            QCOMPARE(d.Text(ControlId(ui::SongFrequencyBoxes[2])), QStringLiteral("1100"));
            QVERIFY(d.Checked(ControlId(ui::SongPipiBoxes[5])));
            QVERIFY(!d.Checked(ControlId(ui::SongPipiBoxes[4])));
        }
        QCOMPARE(f.toolsDisabled, 0);
    }

    void customGridOpensOnCustomSetting() {
        Fixture f;
        f.ws.song->beatsPerMeasure = 7;
        f.ws.song->stepsPerBeat = 5;
        ui::SongPropertiesDialog d(f.context);
        // No preset has 7 beats of 5 steps, so row 0 is chosen and both boxes can be edited.
        QCOMPARE(d.GridList()->currentRow(), 0);
        QVERIFY(d.Edit(ControlId(1076))->isEnabled());
        QCOMPARE(d.Text(ControlId(1076)), QStringLiteral("7"));
        QCOMPARE(d.Text(ControlId(1077)), QStringLiteral("5"));
        d.GridList()->setCurrentRow(3);
        QVERIFY(!d.Edit(ControlId(1077))->isEnabled());
        QCOMPARE(d.Text(ControlId(1077)), QStringLiteral("5"));  // the boxes keep their texts
    }

    void conversions() {
        Fixture f;
        ui::SongPropertiesDialog d(f.context);
        d.Edit(ControlId(1211))->setText("120");
        d.Button(ControlId(1212))->click();
        // 60000 / (120 * 4) = 125; the opposite button below uses the same formula with the two
        // values swapped.
        QCOMPARE(d.Text(ControlId(1005)), QStringLiteral("125"));
        d.Edit(ControlId(1005))->setText("100");
        d.Button(ControlId(1213))->click();
        QCOMPARE(d.Text(ControlId(1211)), QStringLiteral("150"));
        // Below 1 nothing is converted; a bad custom grid reports and converts nothing.
        d.Edit(ControlId(1211))->setText("0");
        d.Button(ControlId(1212))->click();
        QCOMPARE(d.Text(ControlId(1005)), QStringLiteral("100"));
        // The beats box counts only on row 0; on a preset row the grid comes from the row,
        // whatever the boxes say.
        d.GridList()->setCurrentRow(0);
        d.Edit(ControlId(1076))->setText("0");
        d.Button(ControlId(1213))->click();
        QCOMPARE(d.Text(ControlId(1211)), QStringLiteral("0"));
        // A single entry also proves that the click with 0 in the BPM box was silent.
        QCOMPARE(f.host.Messages(), (std::vector<std::string>{"54/13"}));
    }

    void okChecksInOrderKeepTheUndoStep_data() {
        QTest::addColumn<QString>("wait");
        QTest::addColumn<QString>("beats");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("endMeasure");
        QTest::addColumn<QString>("message");
        // Beats and steps are wrong here too, so the expected message proves that the wait is
        // checked first; the "beats" row ranks beats before steps in the same way.
        QTest::newRow("wait 0") << "0" << "0" << "0" << "2" << "45/24";
        QTest::newRow("wait 2001") << "2001" << "4" << "4" << "2" << "45/24";
        QTest::newRow("beats") << "100" << "0" << "0" << "2" << "54/13";
        QTest::newRow("steps") << "100" << "4" << "0" << "2" << "47/9";
        // Start and end both come to 1 * 16 + 0 = 16, so an end equal to the start is refused. The
        // other rows end in measure 2.
        QTest::newRow("repeat") << "100" << "4" << "4" << "1" << "51/17";
    }
    void okChecksInOrderKeepTheUndoStep() {
        QFETCH(QString, wait);
        QFETCH(QString, beats);
        QFETCH(QString, steps);
        QFETCH(QString, endMeasure);
        QFETCH(QString, message);
        Fixture f;
        ui::SongPropertiesDialog d(f.context);
        // Without this the later visibility check could not tell a refused OK, which leaves the
        // dialog open, from a dialog that was never shown.
        d.show();
        d.GridList()->setCurrentRow(0);
        d.Edit(ControlId(1005))->setText(wait);
        d.Edit(ControlId(1076))->setText(beats);
        d.Edit(ControlId(1077))->setText(steps);
        d.Edit(ControlId(1004))->setText("1");
        d.Edit(ControlId(1217))->setText("0");
        d.Edit(ControlId(1006))->setText(endMeasure);
        d.Edit(ControlId(1218))->setText("0");
        d.Edit(ControlId(ui::SongFrequencyBoxes[0]))->setText("5");  // never reached
        d.OnOk();
        QCOMPARE(f.host.Messages(), (std::vector<std::string>{message.toStdString()}));
        QVERIFY(d.isVisible());
        // The undo step is taken before the checks, so it exists even though the refused OK left
        // the song's wait at its initial 128.
        QVERIFY(f.ws.history->canUndo());
        QCOMPARE(f.ws.song->wait, 128);
    }

    void okStoresEverythingRebuildsAndDeselects() {
        Fixture f;
        f.ws.selection = {0, 0, 15, 0};
        // A wave number of its own lets the recorded rebuild call be recognised as track 3's.
        f.ws.song->track(3).waveNumber = 9;
        ui::SongPropertiesDialog d(f.context);
        d.show();
        d.Edit(ControlId(1005))->setText("90");
        d.GridList()->setCurrentRow(3);  // 3 beats of 4 steps
        d.Edit(ControlId(1004))->setText("1");
        d.Edit(ControlId(1217))->setText("20");
        d.Edit(ControlId(1006))->setText("10");
        d.Edit(ControlId(1218))->setText("0");
        d.Edit(ControlId(ui::SongFrequencyBoxes[1]))->setText("2500");
        d.Edit(ControlId(ui::SongFrequencyBoxes[2]))->setText("50");
        d.SetChecked(ControlId(ui::SongPipiBoxes[3]), true);
        d.OnOk();
        // This message does not stop OK: all the values below are stored, the frequency 50
        // included, and the dialog closes.
        QCOMPARE(f.host.Messages(), (std::vector<std::string>{"44/30"}));
        QCOMPARE(f.ws.song->wait, 90);
        QCOMPARE(f.ws.song->beatsPerMeasure, 3);
        QCOMPARE(f.ws.song->stepsPerBeat, 4);
        // Measures are counted with the newly chosen 12-step grid: 1 * 12 + 20 = 32 and 10 * 12 +
        // 0 = 120. The old 16-step grid would give 36 and 160. A step of 20 may exceed the
        // measure's length.
        QCOMPARE(f.ws.song->repeatStart, 32);
        QCOMPARE(f.ws.song->repeatEnd, 120);
        QCOMPARE(f.ws.song->track(1).frequency, 2500);
        QCOMPARE(f.ws.song->track(2).frequency, 50);
        QCOMPARE(f.ws.song->track(3).pipi, 1);
        // Track 3, wave 9, pipi 1: the rebuild must come after the new pipi value is stored, or
        // the last number would be 0.
        QVERIFY(f.host.Called("wave 3 9 1"));
        // 90 is the wait just stored; the dialog's own box 1004 holds the repeat start's measure,
        // 1.
        QVERIFY(f.host.Called("control 1004 90"));
        QVERIFY(f.host.Called("redraw"));
        QVERIFY(!f.ws.selection.Exists());
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Accepted));
        // One undo step restores the old settings.
        QVERIFY(f.ws.history->canUndo());
    }

    void cancelChangesNothing() {
        Fixture f;
        ui::SongPropertiesDialog d(f.context);
        d.show();
        d.Edit(ControlId(1005))->setText("300");
        d.Button(ControlId(2))->click();
        QCOMPARE(f.ws.song->wait, 128);
        // Unlike a refused OK, Cancel leaves no undo step, so neither opening the dialog nor
        // typing in it records one.
        QVERIFY(!f.ws.history->canUndo());
        QVERIFY(f.host.calls.empty());
    }
};

QTEST_MAIN(SongPropertiesDialogTest)
#include "song_properties_dialog_test.moc"
