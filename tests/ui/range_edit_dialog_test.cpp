// SPDX-License-Identifier: GPL-3.0-or-later
// The range-edit dialogs driven through their controls: defaults, checks in order, OK and Cancel.
#include <QAbstractButton>
#include <QLineEdit>
#include <QtTest>
#include <memory>

#include "dialog_fixture.h"
#include "edit/selection.h"
#include "editor/workspace.h"
#include "song/song.h"
#include "support/recording_host.h"
#include "ui/copy_dialog.h"
#include "ui/delete_dialog.h"
#include "ui/dialog_commands.h"
#include "ui/multi_copy_dialog.h"
#include "ui/range_modifier_dialog.h"
#include "ui/swap_dialog.h"

using namespace tav;
using ui::ControlId;

namespace {

// Counts disables minus enables: 1 while a dialog has the player disabled, 0 once every disable
// has been matched. The callbacks capture this, so a fixture has to stay where it was built.
struct Fixture : test::DialogFixture {
    int playerDisabled = 0;
    Fixture() {
        services.playerMeasureText = [] { return QStringLiteral("3"); };
        services.enablePlayer = [this](bool on) { playerDisabled += on ? -1 : 1; };
    }
};

// Places an event on track t at step x directly in the pool, in time order.
void AddNote(song::Song& song, int t, int x, int key, int length = 1) {
    song::Track& track = song.track(t);
    // Takes a free slot of the track's pool; a negative index means there is none, and the check
    // then leaves before the pool is touched.
    const int r = song::FindFreeNote(song, t);
    QVERIFY(r >= 0);
    song::Note& n = track.pool[r];
    n.x = x;
    n.key = static_cast<std::uint8_t>(key);
    n.length = static_cast<std::uint8_t>(length);
    // Volume 200 and pan 6 are the starting values that the modifier tests count from.
    n.volume = 200;
    n.pan = 6;
    // NoLink puts the event at the head of the list. The walk otherwise ends on the last event
    // before x, so adding 31 to a track holding 16 links it behind 16, and an event at an equal
    // step goes in front of the one already there.
    int after = song::NoLink;
    for (int i = track.first; i != song::NoLink && track.pool[i].x < x; i = track.pool[i].next) after = i;
    song::LinkNoteAfter(track, r, after);
}

// The x of every event of track t in list order.
QList<int> Steps(const song::Song& song, int t) {
    // Follows the links and not the pool index, so a wrong order or a broken link shows up in the
    // result.
    QList<int> out;
    const song::Track& track = song.track(t);
    for (int i = track.first; i != song::NoLink; i = track.pool[i].next) out << track.pool[i].x;
    return out;
}

// Replaces the whole text at once. Qt sends textChanged for this but not textEdited, and it
// applies no input validator, so invalid values reach the dialog's own checks.
void Type(ui::FieldDialog& d, int control, const QString& text) {
    QLineEdit* e = d.Edit(ControlId(control));
    QVERIFY2(e, qPrintable(QString::number(control)));
    e->setText(text);
}

// Goes through the button's click signal, with 1 as OK and 2 as Cancel. Tests that call OnOk
// directly skip the button.
void Click(ui::FieldDialog& d, int control) {
    QAbstractButton* b = d.Button(ControlId(control));
    QVERIFY2(b, qPrintable(QString::number(control)));
    b->click();
}

}  // namespace

class RangeEditDialogTest : public QObject {
    Q_OBJECT
private slots:
    void copyDefaultsWithoutSelection() {
        Fixture f;
        f.ws.song->currentTrack = 2;
        {
            // The inner scope destroys the dialog, which is what enables the player again; the
            // counter is checked both inside and after it.
            ui::CopyDialog d(f.context);
            QCOMPARE(f.playerDisabled, 1);
            // Tracks are counted from 0 in the song and shown from 1, so current track 2 reads
            // "3", as source and as target.
            QCOMPARE(d.Text(ControlId(1026)), QStringLiteral("3"));
            QCOMPARE(d.Text(ControlId(1005)), QStringLiteral("3"));
            QCOMPARE(d.Text(ControlId(1027)), QStringLiteral("3"));  // the player's measure
            QCOMPARE(d.Text(ControlId(1028)), QStringLiteral("0"));
            // Without a selection the end and target measures stay empty for the user to fill in.
            QCOMPARE(d.Text(ControlId(1020)), QString());
            QCOMPARE(d.Text(ControlId(1021)), QStringLiteral("0"));
            QCOMPARE(d.Text(ControlId(1022)), QString());
            QCOMPARE(d.Text(ControlId(1023)), QStringLiteral("0"));
            QCOMPARE(d.Text(ControlId(1025)), QStringLiteral("1"));
        }
        QCOMPARE(f.playerDisabled, 0);
    }

    void copyDefaultsFromSelection() {
        Fixture f;
        f.ws.song->currentTrack = 1;
        f.ws.selection = {8, 20, 47, 0};  // track Q, steps 20..47 in 4x4
        ui::CopyDialog d(f.context);
        QCOMPARE(d.Text(ControlId(1026)), QStringLiteral("Q"));
        // The selection sets only the source track; the target still follows the current track, 1,
        // shown as "2".
        QCOMPARE(d.Text(ControlId(1005)), QStringLiteral("2"));
        // Step 20 is 1 x 16 + 4, so the start reads measure 1, step 4.
        QCOMPARE(d.Text(ControlId(1027)), QStringLiteral("1"));
        QCOMPARE(d.Text(ControlId(1028)), QStringLiteral("4"));
        // The selection's last step is included but the dialog's end is not: 47 becomes 48, which
        // is measure 3, step 0.
        QCOMPARE(d.Text(ControlId(1020)), QStringLiteral("3"));
        QCOMPARE(d.Text(ControlId(1021)), QStringLiteral("0"));
    }

    void copyChecksInOrder_data() {
        QTest::addColumn<QStringList>("fields");  // 1025 1026 1005 1027 1028 1020 1021 1022 1023
        QTest::addColumn<QString>("message");
        // Each row mends the field the previous one tripped over and leaves the later ones wrong.
        // The message therefore shows which check came first, not merely that one failed.
        QTest::newRow("count") << QStringList{"0", "9", "9", "1", "16", "2", "16", "", "16"} << "49/10";
        QTest::newRow("from track") << QStringList{"1", "9", "0", "1", "16", "2", "16", "", "16"} << "52/10";
        // " q" passes as the source track, so spaces and lower case are accepted; the empty target
        // track is what fails.
        QTest::newRow("to track") << QStringList{"1", " q", "", "1", "16", "2", "16", "", "16"} << "56/10";
        // Steps run from 0 to 15 in a measure of 16, so 16 is the first value out of range.
        QTest::newRow("from step") << QStringList{"1", "1", "2", "1", "16", "2", "16", "", "16"} << "50/10";
        QTest::newRow("end step") << QStringList{"1", "1", "2", "1", "0", "2", "16", "", "16"} << "50/10";
        QTest::newRow("to step") << QStringList{"1", "1", "2", "1", "0", "2", "0", "", "16"} << "55/10";
        // Every field is valid here, but 1:0 to 1:1 covers steps 16 to 17, a single step, and that
        // is refused. The empty target measure raises no message of its own.
        QTest::newRow("one step") << QStringList{"1", "1", "2", "1", "0", "1", "1", "", "0"} << "48/10";
    }
    void copyChecksInOrder() {
        QFETCH(QStringList, fields);
        QFETCH(QString, message);
        Fixture f;
        ui::CopyDialog d(f.context);
        const int ids[] = {1025, 1026, 1005, 1027, 1028, 1020, 1021, 1022, 1023};
        for (int i = 0; i < 9; ++i) Type(d, ids[i], fields[i]);
        d.OnOk();
        QCOMPARE(f.host.Messages(), (std::vector<std::string>{message.toStdString()}));
        // A refused OK must leave no undo step and must not mark the song as modified.
        QVERIFY(!f.ws.history->canUndo());
        QVERIFY(!f.ws.document.songModified);
    }

    void copyOkCopiesStaysOpenAndRecordsEachTime() {
        Fixture f;
        // 16 and 31 are the first and last steps inside the range 1:0 to 2:0, so both ends of the
        // range are tested.
        AddNote(*f.ws.song, 0, 16, 40);
        AddNote(*f.ws.song, 0, 31, 41);
        ui::CopyDialog d(f.context);
        d.show();
        Type(d, 1026, "1");
        Type(d, 1027, "1");
        Type(d, 1028, "0");
        Type(d, 1020, "2");
        Type(d, 1021, "0");
        Type(d, 1005, "w");
        Type(d, 1022, "4");
        Type(d, 1023, "0");
        Click(d, 1);
        // The target 4:0 is step 64, 48 later than the source start, so 16 and 31 arrive at 64 and
        // 79 on track index 9, entered as "w".
        QCOMPARE(Steps(*f.ws.song, 9), (QList<int>{64, 79}));
        QVERIFY(f.host.Called("redraw"));
        QCOMPARE(f.host.Messages(), (std::vector<std::string>{"8/36"}));
        QVERIFY(d.isVisible());
        QVERIFY(f.ws.history->canUndo());
        QVERIFY(f.ws.document.songModified);
        // The second OK repeats the same copy over its own result and still has to add one undo
        // step of its own.
        const int before = f.ws.history->current();
        Click(d, 1);
        QCOMPARE(f.ws.history->current(), before + 1);
        QCOMPARE(f.host.Messages().size(), std::size_t{2});
        Click(d, 2);
        QVERIFY(!d.isVisible());
    }

    void multiCopyBoxesAndCopy() {
        Fixture f;
        f.ws.song->currentTrack = 3;
        AddNote(*f.ws.song, 3, 0, 40);
        AddNote(*f.ws.song, 5, 1, 40);
        ui::MultiCopyDialog d(f.context);
        // All tracks are ticked when the dialog opens.
        for (int id : ui::MultiCopyBoxes) QVERIFY(d.Checked(ControlId(id)));
        // 1045 leaves only the current track ticked, and 1044 ticks them all again.
        Click(d, 1045);
        for (int t = 0; t < 16; ++t) QCOMPARE(d.Checked(ControlId(ui::MultiCopyBoxes[t])), t == 3);
        Click(d, 1044);
        for (int id : ui::MultiCopyBoxes) QVERIFY(d.Checked(ControlId(id)));
        // Track 5 has an event inside the range, so its unchanged list below shows that the box is
        // respected and not that there was nothing to copy.
        d.SetChecked(ControlId(ui::MultiCopyBoxes[5]), false);
        Type(d, 1027, "0");
        Type(d, 1020, "1");
        Type(d, 1022, "2");
        d.OnOk();
        // Measure 0 is copied to measure 2, so the event at 0 appears again at 32.
        QCOMPARE(Steps(*f.ws.song, 3), (QList<int>{0, 32}));
        QCOMPARE(Steps(*f.ws.song, 5), (QList<int>{1}));
        QCOMPARE(f.host.Messages(), (std::vector<std::string>{"8/36"}));

        // No ticked box: only the undo step and the confirmation.
        for (int id : ui::MultiCopyBoxes) d.SetChecked(ControlId(id), false);
        const int before = f.ws.history->current();
        d.OnOk();
        QCOMPARE(f.ws.history->current(), before + 1);
        QCOMPARE(Steps(*f.ws.song, 3), (QList<int>{0, 32}));
    }

    void multiCopyChecksSkipTracks() {
        Fixture f;
        ui::MultiCopyDialog d(f.context);
        // This dialog has no track fields: once the count is right, the next message is about the
        // step, with no track message between them.
        Type(d, 1025, "0");
        d.OnOk();
        Type(d, 1025, "1");
        Type(d, 1028, "16");
        d.OnOk();
        QCOMPARE(f.host.Messages(), (std::vector<std::string>{"49/10", "50/10"}));
    }

    void deleteDefaultsChecksAndClears() {
        Fixture f;
        f.ws.song->currentTrack = 8;
        {
            // Closed before the selection is made, because the defaults are filled in when a
            // dialog is built.
            ui::DeleteDialog d(f.context);
            QCOMPARE(d.Text(ControlId(1004)), QStringLiteral("Q"));
            QCOMPARE(d.Text(ControlId(1018)), QString());
            QCOMPARE(d.Text(ControlId(1019)), QString());
        }
        f.ws.selection = {8, 16, 47, 0};
        AddNote(*f.ws.song, 8, 10, 40);
        AddNote(*f.ws.song, 8, 20, 40);
        ui::DeleteDialog d(f.context);
        // 16 / 16 gives start measure 1; the last step 47 is rounded up to the end at 48, measure
        // 3.
        QCOMPARE(d.Text(ControlId(1018)), QStringLiteral("1"));
        QCOMPARE(d.Text(ControlId(1019)), QStringLiteral("3"));
        // An invalid track does nothing at all.
        Type(d, 1004, "9");
        // Unlike the copy dialogs, a wrong track gives no message here.
        d.OnOk();
        QVERIFY(f.host.Messages().empty());
        QVERIFY(!f.ws.history->canUndo());
        Type(d, 1004, "q");
        // Start and end are now both measure 1, an empty range, which is refused with a message.
        Type(d, 1019, "1");
        d.OnOk();
        QCOMPARE(f.host.Messages(), (std::vector<std::string>{"53/21"}));
        Type(d, 1019, "3");
        d.OnOk();
        // Measures 1 up to 3 cover steps 16..47: the event at 20 goes, the one at 10 lies before
        // the range and stays.
        QCOMPARE(Steps(*f.ws.song, 8), (QList<int>{10}));
        QCOMPARE(f.host.Messages().back(), std::string("25/36"));
    }

    void modifierDialogs_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("trackError");
        QTest::addColumn<QString>("rangeError");
        QTest::addColumn<QString>("done");
        // The kind travels through the table as an int and is cast back in the test. Each dialog
        // has its own pair of error messages and its own confirmation.
        QTest::newRow("pan") << int(edit::ModifierDialog::Pan) << "Edit Pan" << "57/16" << "53/16" << "5/36";
        QTest::newRow("transpose") << int(edit::ModifierDialog::Transpose) << "Transpose" << "57/22" << "53/22"
                                   << "4/36";
        QTest::newRow("volume") << int(edit::ModifierDialog::Volume) << "Edit Volume" << "57/23" << "53/23"
                                << "6/36";
    }
    void modifierDialogs() {
        QFETCH(int, kind);
        QFETCH(QString, caption);
        QFETCH(QString, trackError);
        QFETCH(QString, rangeError);
        QFETCH(QString, done);
        Fixture f;
        f.ws.song->currentTrack = 1;
        AddNote(*f.ws.song, 1, 4, 40);
        ui::RangeModifierDialog d(f.context, static_cast<edit::ModifierDialog>(kind));
        QCOMPARE(d.windowTitle(), caption);
        // 1029 starts ticked and 1030 doesn't; clicking 1030 further down is what turns the change
        // into a subtraction.
        QVERIFY(d.Checked(ControlId(1029)));
        QVERIFY(!d.Checked(ControlId(1030)));
        QCOMPARE(d.Text(ControlId(1032)), QStringLiteral("2"));
        QCOMPARE(d.Text(ControlId(1004)), QStringLiteral("1"));
        // Track "0" is invalid, as tracks are shown from 1. The next OK has a good track but an
        // empty range from 1 to 1, so the messages arrive in this order.
        Type(d, 1032, "0");
        d.OnOk();
        Type(d, 1032, "2");
        Type(d, 1033, "1");
        Type(d, 1022, "1");
        d.OnOk();
        QCOMPARE(f.host.Messages(), (std::vector<std::string>{trackError.toStdString(), rangeError.toStdString()}));
        QVERIFY(!f.ws.history->canUndo());
        // Measures 0 to 1 cover steps 0..15 and so include the event at step 4.
        Type(d, 1033, "0");
        Type(d, 1022, "1");
        Type(d, 1004, "2");
        Click(d, 1030);
        d.OnOk();
        QCOMPARE(f.host.Messages().back(), done.toStdString());
        QVERIFY(f.ws.history->canUndo());
        // Read through the list head, as the note's pool index isn't known here. The amount 2 is
        // taken away: pan 6 to 4, key 40 to 38, volume 200 to 198.
        const song::Note& n = f.ws.song->track(1).pool[f.ws.song->track(1).first];
        if (kind == int(edit::ModifierDialog::Pan)) QCOMPARE(int(n.pan), 4);
        if (kind == int(edit::ModifierDialog::Transpose)) QCOMPARE(int(n.key), 38);
        if (kind == int(edit::ModifierDialog::Volume)) QCOMPARE(int(n.volume), 198);
    }

    void panValue256ChangesNothingButConfirms() {
        Fixture f;
        AddNote(*f.ws.song, 0, 4, 40);
        ui::RangeModifierDialog d(f.context, edit::ModifierDialog::Pan);
        Type(d, 1033, "0");
        Type(d, 1022, "1");
        Type(d, 1004, "256");
        d.OnOk();
        QCOMPARE(int(f.ws.song->track(0).pool[f.ws.song->track(0).first].pan), 6);
        // The undo step is recorded although the pan is still 6, just as multi-copy records one
        // with no track ticked.
        QVERIFY(f.ws.history->canUndo());
        QCOMPARE(f.host.Messages(), (std::vector<std::string>{"5/36"}));
    }

    void swapChecksAndReloadsSounds() {
        Fixture f;
        f.ws.song->currentTrack = 2;
        f.ws.song->track(2).waveNumber = 7;
        f.ws.song->track(9).waveNumber = 3;
        {
            ui::SwapDialog d(f.context);
            QCOMPARE(d.Text(ControlId(1026)), QStringLiteral("3"));
            QCOMPARE(d.Text(ControlId(1005)), QStringLiteral("3"));
        }
        f.ws.selection = {9, 0, 15, 0};
        ui::SwapDialog d(f.context);
        // The selection's track index 9 is shown as "W" and takes precedence over the current
        // track.
        QCOMPARE(d.Text(ControlId(1026)), QStringLiteral("W"));
        // "x" names no track, so the source field fails first; once that is mended, the empty
        // target gets its own message.
        Type(d, 1026, "x");
        d.OnOk();
        Type(d, 1026, "w");
        Type(d, 1005, "");
        d.OnOk();
        QCOMPARE(f.host.Messages(), (std::vector<std::string>{"15/20", "18/20"}));
        Type(d, 1026, "2");
        Type(d, 1005, "4");
        // Entered as "2" and "4", the tracks to swap have the indices 1 and 3.
        f.ws.song->track(1).waveNumber = 11;
        // Clears the earlier messages and calls, so what follows comes from the successful swap
        // alone.
        f.host.calls.clear();
        d.OnOk();
        QCOMPARE(f.ws.song->track(3).waveNumber, 11);
        // Both tracks reload their sound after the exchange: index 1 now has number 0 from index
        // 3, and index 3 has 11.
        QVERIFY(f.host.Called("wave 1 0 0"));
        QVERIFY(f.host.Called("wave 3 11 0"));
        QCOMPARE(f.host.Messages(), (std::vector<std::string>{"40/36"}));
    }

    void commandsOpenTheirDialogs() {
        Fixture f;
        // An id that belongs to no dialog returns false, which leaves it for other handlers.
        QVERIFY(!ui::RunDialogCommand(40011, f.context));
        QVERIFY(ui::IsDialogCommand(40047));
        // A dialog opened by its command and cancelled changes nothing.
        QTimer::singleShot(0, [] {
            // Runs inside the dialog's own event loop. It has to be queued beforehand, because
            // RunDialogCommand doesn't return until the modal dialog is closed.
            QWidget* w = QApplication::activeModalWidget();
            QVERIFY(w);
            QCOMPARE(w->windowTitle(), QStringLiteral("Copy"));
            qobject_cast<QDialog*>(w)->reject();
        });
        // The result says that the command was a dialog command, not that the user confirmed: it
        // is true after Cancel as well.
        QVERIFY(ui::RunDialogCommand(40047, f.context));
        QVERIFY(!f.ws.history->canUndo());
        QVERIFY(f.host.Messages().empty());
    }
};

QTEST_MAIN(RangeEditDialogTest)
#include "range_edit_dialog_test.moc"
