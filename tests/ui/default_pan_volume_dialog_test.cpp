// SPDX-License-Identifier: GPL-3.0-or-later
// The default pan/volume dialog, the memory-usage dialog and the note-memory rebuild command.
#include <QAbstractButton>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>
#include <fstream>

#include "dialog_fixture.h"
#include "editor/workspace.h"
#include "song/default_pan_volume.h"
#include "song/note_memory.h"
#include "support/recording_host.h"
#include "ui/default_pan_volume_dialog.h"
#include "ui/dialog_commands.h"
#include "ui/memory_usage_dialog.h"

using namespace tav;
using ui::ControlId;

namespace {

// The tests press buttons and fill boxes by control number, then look at the boxes, the song and
// the messages the host recorded. Each one builds its own Fixture, where every track starts with
// pan 6 and volume 200, so a changed value stands out. Its file chooser keeps the request in asked
// and returns chosen, which a test sets before pressing Load or Save. The pan and volume dialog
// fills its boxes from the song when built, its buttons work on the boxes, and OK writes them
// back. The chooser holds a pointer to its Fixture, so a Fixture must stay where it was built.
struct Fixture : test::DialogFixture {
    QString chosen;        // what the file dialog answers
    ui::FileRequest asked;  // what it was asked
    Fixture() {
        for (int t = 0; t < song::TrackCount; ++t) {
            ws.song->defaultPan[t] = 6;
            ws.song->defaultVolume[t] = 200;
        }
        services.chooseFile = [this](const ui::FileRequest& r) {
            asked = r;
            return chosen;
        };
    }
};

}  // namespace

class DefaultPanVolumeDialogTest : public QObject {
    Q_OBJECT
private slots:
    void opensWithTheTablesAndFocusSelectsAll() {
        Fixture f;
        // These two entries differ from the fixture's 6 and 200, so a box tied to the wrong track
        // would show.
        f.ws.song->defaultPan[9] = 3;
        f.ws.song->defaultVolume[15] = 77;
        ui::DefaultPanVolumeDialog d(f.context);
        QCOMPARE(d.Text(ControlId(song::PanBoxes[9])), QStringLiteral("3"));
        QCOMPARE(d.Text(ControlId(song::VolumeBoxes[15])), QStringLiteral("77"));
        QCOMPARE(d.Text(ControlId(1004)), QStringLiteral("6"));
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QLineEdit* box = d.Edit(ControlId(1012));
        box->setFocus();
        // Polled, because the focus and the selection that follows it may arrive only after more
        // events are handled.
        QTRY_COMPARE(box->selectedText(), QStringLiteral("200"));
    }

    void buttonsChangeOnlyTheBoxes() {
        Fixture f;
        ui::DefaultPanVolumeDialog d(f.context);
        // Two clicks take 200 to 190 and then to 180, each result read from a different box, while
        // the song's own table stays at 200.
        d.Button(ControlId(1108))->click();
        QCOMPARE(d.Text(ControlId(1012)), QStringLiteral("190"));
        d.Button(ControlId(1108))->click();
        QCOMPARE(d.Text(ControlId(1035)), QStringLiteral("180"));
        QCOMPARE(int(f.ws.song->defaultVolume[0]), 200);

        d.Button(ControlId(1107))->click();
        for (int t = 0; t < song::TrackCount; ++t) {
            QCOMPARE(d.Text(ControlId(song::PanBoxes[t])).toInt(), song::Preset1Pan[t]);
            QCOMPARE(d.Text(ControlId(song::VolumeBoxes[t])).toInt(), song::Preset1Volume[t]);
        }
        // Button 1080 carries the first track's pair to other tracks: 2 and 99, typed here, turn
        // up in 1027 and 1035.
        d.Edit(ControlId(1004))->setText("2");
        d.Edit(ControlId(1012))->setText("99");
        d.Button(ControlId(1080))->click();
        QCOMPARE(d.Text(ControlId(1027)), QStringLiteral("2"));
        QCOMPARE(d.Text(ControlId(1035)), QStringLiteral("99"));

        // No exact values are expected of these two buttons, only their ranges, so repeated rounds
        // give a stray value more chance to show. The upper volume here is 253, one less than the
        // 254 that OK takes.
        for (int round = 0; round < 20; ++round) {
            d.Button(ControlId(1109))->click();
            d.Button(ControlId(1111))->click();
            for (int t = 0; t < song::TrackCount; ++t) {
                const int pan = d.Text(ControlId(song::PanBoxes[t])).toInt();
                const int vol = d.Text(ControlId(song::VolumeBoxes[t])).toInt();
                QVERIFY(pan >= 0 && pan <= 12);
                QVERIFY(vol >= 0 && vol <= 253);
            }
        }
        // After all the changes above, the boxes return to 6 and 200, which the song has held
        // throughout. None of the buttons called the host.
        d.Button(ControlId(1112))->click();
        QCOMPARE(d.Text(ControlId(1027)), QStringLiteral("6"));
        QCOMPARE(d.Text(ControlId(1019)), QStringLiteral("200"));
        QVERIFY(f.host.calls.empty());
    }

    void okReportsTheFirstBadBox_data() {
        QTest::addColumn<int>("control");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // The values lie just outside the limits: pan 13 and -1 give 42/16, volume 255 and -1 give
        // 43/23. Volume 254 still passes, as the next test shows.
        QTest::newRow("pan 13") << 1004 << "13" << "42/16";
        QTest::newRow("pan -1") << 1027 << "-1" << "42/16";
        QTest::newRow("volume 255") << 1012 << "255" << "43/23";
        QTest::newRow("volume -1") << 1035 << "-1" << "43/23";
    }
    void okReportsTheFirstBadBox() {
        QFETCH(int, control);
        QFETCH(QString, text);
        QFETCH(QString, message);
        Fixture f;
        ui::DefaultPanVolumeDialog d(f.context);
        d.show();
        d.Edit(ControlId(control))->setText(text);
        d.Edit(ControlId(1013))->setText("300");  // track 2's volume: later than track 1's boxes
        d.Button(ControlId(1))->click();
        // The check goes track by track, not through all pans first. Boxes 1004 and 1012 belong to
        // track 1, so their message comes before that of the 300 in 1013. Boxes 1027 and 1035 come
        // after it, so even the row with pan -1 in 1027 expects 43/23. Only one message appears.
        const std::string first = control == 1004 || control == 1012 ? message.toStdString() : "43/23";
        QCOMPARE(f.host.Messages(), (std::vector<std::string>{first}));
        QVERIFY(d.isVisible());
        // A refused OK stores nothing.
        QCOMPARE(int(f.ws.song->defaultVolume[1]), 200);
    }

    void okStoresLettersAsZeroAndCancelStoresNothing() {
        Fixture f;
        {
            // The same entries are typed twice, first cancelled with button 2 and then accepted
            // with button 1, so only the button can explain the difference in the song.
            ui::DefaultPanVolumeDialog d(f.context);
            d.show();
            d.Edit(ControlId(1005))->setText("abc");
            d.Edit(ControlId(1013))->setText("254");
            d.Button(ControlId(2))->click();
            QCOMPARE(int(f.ws.song->defaultPan[1]), 6);
        }
        ui::DefaultPanVolumeDialog d(f.context);
        d.show();
        d.Edit(ControlId(1005))->setText("abc");
        d.Edit(ControlId(1013))->setText("254");
        d.Button(ControlId(1))->click();
        QVERIFY(!d.isVisible());
        // Text that is no number is read as 0, a valid pan, so OK closes without complaint.
        QCOMPARE(int(f.ws.song->defaultPan[1]), 0);
        QCOMPARE(int(f.ws.song->defaultVolume[1]), 254);
        // OK adds no undo step, so Undo cannot bring the former defaults back.
        QVERIFY(!f.ws.history->canUndo());
    }

    void loadAndSavePviFiles() {
        Fixture f;
        QTemporaryDir dir;
        f.ws.document.songPath = dir.filePath("song.tav").toStdString();
        const QString path = dir.filePath("mine.pvi");
        {
            std::ofstream out(path.toStdString());
            for (int i = 0; i < 32; ++i) out << (i == 0 ? 300 : i == 1 ? -5 : i) << "\n";
        }
        ui::DefaultPanVolumeDialog d(f.context);
        f.chosen = path;
        d.Button(ControlId(1078))->click();
        QCOMPARE(f.asked.titleText, 66);
        QCOMPARE(f.asked.filterText, 108);
        QVERIFY(!f.asked.save);
        // The proposed name is the song's path with its extension replaced.
        QCOMPARE(f.asked.proposed, dir.filePath("song.pvi"));
        QCOMPARE(d.Text(ControlId(1004)), QStringLiteral("300"));
        QCOMPARE(d.Text(ControlId(1012)), QStringLiteral("-5"));
        QCOMPARE(d.Text(ControlId(1005)), QStringLiteral("2"));
        QCOMPARE(d.Text(ControlId(1035)), QStringLiteral("31"));

        // A file that cannot be read leaves the boxes and reports 46/58.
        f.chosen = dir.filePath("missing.pvi");
        d.Button(ControlId(1078))->click();
        QCOMPARE(f.host.Messages(), (std::vector<std::string>{"46/58"}));
        QCOMPARE(d.Text(ControlId(1004)), QStringLiteral("300"));

        // Save writes the boxes as they are, unchecked; cancelling the dialog writes nothing.
        f.chosen = dir.filePath("out.pvi");
        d.Button(ControlId(1079))->click();
        QVERIFY(f.asked.save);
        QCOMPARE(f.asked.titleText, 65);
        QFile written(f.chosen);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = written.readAll().split('\n');
        // value() gives an empty array for a line that does not exist, so a file that is too short
        // fails the comparison instead of reading out of range.
        QCOMPARE(lines.value(0), QByteArray("300"));
        QCOMPARE(lines.value(1), QByteArray("-5"));
        QCOMPARE(lines.value(31), QByteArray("31"));
        // An empty answer stands for a cancelled dialog. The message count stays at the one from
        // the failed load.
        f.chosen.clear();
        d.Button(ControlId(1079))->click();
        QCOMPARE(f.host.Messages().size(), std::size_t{1});
    }

    void memoryUsageShowsCountsAndClosesWithOkOrItsCloseButton() {
        Fixture f;
        song::Track& t0 = f.ws.song->track(0);
        // Two entries linked by hand: 0 leads to 1, 1 points back to 0, and first names the start.
        // Of 4096 places that leaves 4094 free, while an empty track shows 0 and 4096.
        t0.pool[0] = {song::NoLink, 1, 0, 1, 40, 200, 6};
        t0.pool[1] = {0, song::NoLink, 4, 1, song::NoValue, 100, song::NoValue};
        t0.first = 0;
        int disabled = 0;
        // Counts disabling as +1 and enabling as -1, so it must be 1 while the dialog lives and 0
        // afterwards; enabling twice would show as -1.
        f.services.enableToolWindows = [&disabled](bool on) { disabled += on ? -1 : 1; };
        {
            ui::MemoryUsageDialog d(f.context);
            QCOMPARE(disabled, 1);
            QCOMPARE(d.Text(ControlId(1004)), QStringLiteral("2"));
            QCOMPARE(d.Text(ControlId(1063)), QStringLiteral("4094"));
            QCOMPARE(d.Text(ControlId(1050)), QStringLiteral("0"));
            QCOMPARE(d.Text(ControlId(1058)), QStringLiteral("4096"));
            d.show();
            // QDialog would normally reject on Escape; this dialog has to stay open.
            QTest::keyClick(&d, Qt::Key_Escape);
            QVERIFY(d.isVisible());
            d.Button(ControlId(1))->click();
            QVERIFY(!d.isVisible());
            QCOMPARE(d.result(), int(QDialog::Accepted));
        }
        QCOMPARE(disabled, 0);
        {
            // The title bar's close button closes it as OK does.
            ui::MemoryUsageDialog d(f.context);
            QVERIFY(d.windowFlags() & Qt::WindowCloseButtonHint);
            d.show();
            QVERIFY(d.close());
            QVERIFY(!d.isVisible());
            // Closing a plain QDialog gives Rejected, so the dialog must turn the close into an
            // acceptance itself.
            QCOMPARE(d.result(), int(QDialog::Accepted));
        }
        QCOMPARE(disabled, 0);
    }

    void rebuildCommandAsksAndKeepsTheUndoStep() {
        Fixture f;
        f.host.answers = {song::AnswerCancel};
        QVERIFY(ui::RunDialogCommand(40103, f.context));
        QCOMPARE(f.host.Messages(), (std::vector<std::string>{"27/41", "3/36"}));
        // The undo step and the modified mark are there although the answer was Cancel, so neither
        // shows that a rebuild took place. The command's true result does not show it either, as
        // it is the same in both runs.
        QVERIFY(f.ws.history->canUndo());
        QVERIFY(f.ws.document.songModified);
        // Emptying the record lets the second run's messages stand alone: it ends with 28/36 in
        // place of 3/36 and sends the player to 0.
        f.host.calls.clear();
        QVERIFY(ui::RunDialogCommand(40103, f.context));
        QCOMPARE(f.host.Messages(), (std::vector<std::string>{"27/41", "28/36"}));
        QVERIFY(f.host.Called("seek 0"));
    }
};

QTEST_MAIN(DefaultPanVolumeDialogTest)
#include "default_pan_volume_dialog_test.moc"
