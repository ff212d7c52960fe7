// SPDX-License-Identifier: GPL-3.0-or-later
// The edit toolbar: its controls, the measure, duplicate, clear, insert and remove buttons with
// their status texts, the keys forwarded to it, the right click and what playback refuses.
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "edit/event_list_helpers.h"
#include "song/text_table.h"
#include "tool_windows_fixture.h"

using namespace tav;
using namespace tav::ui;
using tav::test::Ev;
using tav::test::NoteAt;

// Drives the edit toolbar with real mouse clicks on buttons found by object name, which is the
// decimal control number. It then reads the outcome from the selection, events, undo history and
// status shared through the fixture's workspace. Each test gets a fresh fixture held in f, reached
// through small helpers that look up the toolbar, read its status line and click a button. Clicks
// often build on each other: a measure button makes the selection that a later duplicate or clear
// works on, while view.scrollX sets where the action lands. The same actions are also reached by
// forwarded command numbers, and one test repeats the clicks during playback, where they must
// change nothing.
class EditToolbarTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ToolWindowsFixture> f;

    // Looked up through f on each call, so it stays right when a test replaces the fixture, and it
    // must not be called while f is empty.
    EditToolbar& bar() { return f->tools->toolbar(); }
    QString Status() { return bar().ControlText(song::ToolbarStatus); }
    // QVERIFY2 returns from this helper only. A missing button marks the test as failed, yet the
    // calling test runs on to its next line.
    void Click(int control) {
        auto* b = bar().findChild<QPushButton*>(QString::number(control));
        QVERIFY2(b, qPrintable(QString::number(control)));
        QTest::mouseClick(b, Qt::LeftButton);
    }

private slots:
    // Qt Test calls this before each test function and before each data row, so no selection,
    // status or undo step carries over between rows.
    void init() { f = std::make_unique<test::ToolWindowsFixture>(); }
    // Destroys the widgets after each test, while the application object still exists.
    void cleanup() { f.reset(); }

    void controlsCarryTheirNumbersAndTexts() {
        // The current-track buttons (1053, 1056 to 1060) and the all-tracks buttons (1061 to 1066)
        // carry the same six texts, so only the number tells the two groups apart. 1073, the hide
        // button, has no text.
        const std::pair<int, const char*> buttons[] = {
            {1053, "+1"}, {1056, "+2"}, {1057, "+3"}, {1058, "+4"}, {1059, "+8"}, {1060, "+16"},
            {1061, "+1"}, {1062, "+2"}, {1063, "+3"}, {1064, "+4"}, {1065, "+8"}, {1066, "+16"},
            {1067, "x1"}, {1068, "x2"}, {1069, "x3"}, {1070, "x4"},
            {1075, "Insert"}, {1072, "Clear"}, {1076, "Remove"}, {1073, ""}};
        for (const auto& [control, text] : buttons) {
            auto* b = bar().findChild<QPushButton*>(QString::number(control));
            QVERIFY2(b, qPrintable(QString::number(control)));
            QCOMPARE(b->text(), QString::fromLatin1(text));
        }
        // Labels are only checked for presence here. 1074 is the status line and 1117 the hint
        // line, both measured in the next test.
        for (int label : {1074, 1117, 1082, 1083, 1084})
            QVERIFY(bar().findChild<QLabel*>(QString::number(label)));
        QVERIFY(bar().windowFlags() & Qt::Tool);
        QVERIFY(bar().windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(bar().parentWidget(), &f->owner);
        // The status line reads "Tavrelo 3" until an edit sets a status text.
        QCOMPARE(Status(), QStringLiteral("Tavrelo 3"));
    }

    // The longest texts each line is given are readable in full, every button shows its text,
    // and no control covers another.
    void linesAndButtonsHoldTheirTexts() {
        // Fills a numbered text from the text table with its arguments, the way the toolbar's
        // lines are made up, so the widths measured are those of the real wording.
        auto fill = [](int number, std::initializer_list<std::string_view> args) {
            return QString::fromStdString(editor::FillText(song::StringText(number), args));
        };
        // Each entry joins two filled texts, because a status can be a selection text with a
        // suffix behind it, as after a duplicate. The four-digit measure numbers make the lines
        // long.
        const QString statusTexts[] = {
            fill(69, {}) + fill(70, {}),
            fill(69, {}) + fill(71, {}),
            fill(75, {"1000", "1016"}) + fill(72, {"4", "1000", "1016"}),
            fill(74, {"Q", "1000", "1016"}) + fill(73, {"4", "1000", "1016", "Q"}),
        };
        auto* status = bar().findChild<QLabel*>(QStringLiteral("1074"));
        for (const QString& text : statusTexts)
            QVERIFY2(status->fontMetrics().horizontalAdvance(text) <= status->width(), qPrintable(text));
        auto* hint = bar().findChild<QLabel*>(QStringLiteral("1117"));
        // Both ends count: the 26 texts 78 to 103 must each fit the hint line.
        for (int number = 78; number <= 103; ++number) {
            const QString text = fill(number, {});
            QVERIFY2(hint->fontMetrics().horizontalAdvance(text) <= hint->width(), qPrintable(text));
        }
        // An indicator is empty while its preference is off, so the full word is measured here
        // instead of the label's present text.
        const std::pair<int, const char*> indicators[] = {{1082, "Current"}, {1083, "Grid"}, {1084, "Drag"}};
        for (const auto& [control, text] : indicators) {
            auto* label = bar().findChild<QLabel*>(QString::number(control));
            QVERIFY2(label->fontMetrics().horizontalAdvance(QString::fromLatin1(text)) <= label->width(), text);
        }
        // geometry() is relative to a widget's parent. The containment and overlap checks
        // therefore compare like with like only as long as the controls are direct children of the
        // toolbar.
        QList<QWidget*> controls;
        for (QWidget* w : bar().findChildren<QWidget*>()) {
            QVERIFY2(bar().rect().contains(w->geometry()), qPrintable(w->objectName()));
            // Beyond the text itself, a button needs at least 6 pixels of width to spare.
            if (auto* b = qobject_cast<QPushButton*>(w))
                QVERIFY2(b->fontMetrics().horizontalAdvance(b->text()) + 6 <= b->width(), qPrintable(b->text()));
            controls << w;
        }
        // Starting j at i + 1 tests each pair once and never a control against itself.
        for (int i = 0; i < controls.size(); ++i)
            for (int j = i + 1; j < controls.size(); ++j)
                QVERIFY2(!controls[i]->geometry().intersects(controls[j]->geometry()),
                         qPrintable(controls[i]->objectName() + " " + controls[j]->objectName()));
    }

    // The range starts at the measure holding the left edge, 16 steps to a measure, and its last
    // step is inclusive. With scrollX 40 the measure is 40 / 16 = 2, so from is 32, and "+2" gives
    // 32 + 2 * 16 - 1 = 63. The status names the end measure exclusively, hence 2-4.
    void measureButtonsSelectFromTheLeftMeasure_data() {
        QTest::addColumn<int>("control");
        QTest::addColumn<int>("scrollX");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("allTracks");
        QTest::addColumn<QString>("status");
        QTest::newRow("+2 current at 40") << 1056 << 40 << 32 << 63 << 0 << "Track 4 from measure 2-4";
        QTest::newRow("+16 all at 0") << 1066 << 0 << 0 << 255 << 1 << "All tracks from measure 0-16";
        QTest::newRow("+1 current mid-measure") << 1053 << 17 << 16 << 31 << 0 << "Track 4 from measure 1-2";
        // 100 / 16 gives measure 6, which starts at step 96. Eight measures end at 96 + 128 - 1 =
        // 223, shown as 6-14.
        QTest::newRow("+8 all at 100") << 1065 << 100 << 96 << 223 << 1 << "All tracks from measure 6-14";
    }
    void measureButtonsSelectFromTheLeftMeasure() {
        QFETCH(int, control);
        QFETCH(int, scrollX);
        // Tracks count from 0 in the song and from 1 in the texts, so 3 reads "Track 4".
        f->ws.song->currentTrack = 3;
        f->ws.view.scrollX = scrollX;
        Click(control);
        const edit::Selection& sel = f->ws.selection;
        // The current track is stored in the selection even for the rows that select all tracks.
        QCOMPARE(sel.track, 3);
        QTEST(sel.from, "from");
        QTEST(sel.to, "to");
        QTEST(sel.allTracks, "allTracks");
        QTEST(Status(), "status");
        // After selecting, the stored text and the label agree. They part once an edit adds a
        // suffix to the label.
        QCOMPARE(QString::fromStdString(f->ws.status.text), Status());
        QVERIFY(f->host.Called("redraw"));
        QCOMPARE(f->focusCount, 1);
        // Selecting is no edit.
        QVERIFY(!f->ws.history->canUndo());
    }

    // The selected 32 steps are laid down twice, one copy behind the other, from the left edge at
    // 128. The notes at 0 and 20 land at 128 and 148, then at 160 and 180. The status names the
    // span of the first copy only: 128 / 16 = 8, plus 2 measures, gives 8-10.
    void duplicateCopiesToTheLeftEdgeAndNamesTheMeasures() {
        song::Song& s = *f->ws.song;
        s.currentTrack = 3;
        test::AddEvents(s, 3, {NoteAt(0, 4, 40), NoteAt(20, 2, 41)});
        Click(1056);  // "+2" at the start: steps 0..31
        f->ws.view.scrollX = 128;
        Click(1068);  // "x2"
        const std::vector<Ev> expected{NoteAt(0, 4, 40),   NoteAt(20, 2, 41), NoteAt(128, 4, 40),
                                       NoteAt(148, 2, 41), NoteAt(160, 4, 40), NoteAt(180, 2, 41)};
        // The comparison is ordered, so the copies must also come back sorted by step behind the
        // originals.
        QCOMPARE(test::Events(s, 3), expected);
        QCOMPARE(Status(), QString("Track 4 from measure 0-2 copied 2 times to measure 8-10 of track 4."));
        // The suffix is for display only.
        QCOMPARE(QString::fromStdString(f->ws.status.text), QString("Track 4 from measure 0-2"));
        QVERIFY(f->ws.history->canUndo());
        QVERIFY(f->ws.document.songModified);
    }

    void duplicateOfAllTracksUsesItsOwnText() {
        f->ws.view.scrollX = 0;
        Click(1062);  // "+2" all tracks
        // The left edge moves between the two clicks: the source stays at measures 0-2 and the
        // target starts at 64 / 16 = 4, ending at 6.
        f->ws.view.scrollX = 64;
        Click(1067);
        QCOMPARE(Status(), QString("All tracks from measure 0-2 copied 1 times in 4 measures-6 measures."));
    }

    // The selection is set directly, with no measure button clicked before. The target text then
    // has no measure count to add, so 48 / 16 = 3 appears as both start and end.
    void duplicateAfterAMouseSelectionEndsWhereItStarts() {
        f->ws.selection = {0, 0, 15, 0};
        // The duplicate text opens with whatever the stored status text holds, so it is given a
        // value that can be recognised.
        f->ws.status.text = "Track 1 selection";
        f->ws.view.scrollX = 48;
        Click(1067);
        QCOMPARE(Status(), QString("Track 1 selection copied 1 times to measure 3-3 of track 1."));
    }

    void buttonsWithoutASelectionOnlyAskForOne() {
        for (int control : {1072, 1067, 1068, 1069, 1070}) {
            // Emptied for each button, as a redraw recorded in an earlier round would otherwise be
            // found again.
            f->host.calls.clear();
            Click(control);
            QCOMPARE(Status(), QString("You must specify a range."));
            QVERIFY(!f->host.Called("redraw"));
            // The undo step is recorded all the same.
            QVERIFY(f->ws.history->canUndo());
        }
    }

    // The step at the left edge, 10, is cut out of all tracks: the note on it disappears and those
    // at 20 move to 19, whatever the current track. Inserting then opens an empty step at 10 and
    // moves 19 back to 20, but does not bring the removed note back.
    void insertAndRemoveWithoutASelectionShiftByOneStep() {
        song::Song& s = *f->ws.song;
        test::AddEvents(s, 0, {NoteAt(10, 1, 30), NoteAt(20, 1, 31)});
        test::AddEvents(s, 5, {NoteAt(20, 1, 32)});
        test::AddEvents(s, 9, {NoteAt(20, 1, 33)});
        f->ws.view.scrollX = 10;
        Click(1076);  // Remove
        QCOMPARE(test::Events(s, 0), (std::vector<Ev>{NoteAt(19, 1, 31)}));
        QCOMPARE(test::Events(s, 5), (std::vector<Ev>{NoteAt(19, 1, 32)}));
        QCOMPARE(test::Events(s, 9), (std::vector<Ev>{NoteAt(19, 1, 33)}));
        QCOMPARE(Status(), QString("Since no range has been specified, one dot from the left edge of the screen is removed."));
        Click(1075);  // Insert
        QCOMPARE(test::Events(s, 0), (std::vector<Ev>{NoteAt(20, 1, 31)}));
        QCOMPARE(Status(), QString("Since no range has been specified, one dot from the left edge of the screen is inserted."));
    }

    // "+1" selects steps 0 to 15, so the note at 16 lies just outside and survives.
    void clearEmptiesTheRangeAndRepeatsItsText() {
        song::Song& s = *f->ws.song;
        test::AddEvents(s, 0, {NoteAt(0, 2, 30), NoteAt(16, 2, 31)});
        Click(1053);
        Click(1072);
        QCOMPARE(test::Events(s, 0), (std::vector<Ev>{NoteAt(16, 2, 31)}));
        QCOMPARE(Status(), QString("Track 1 from measure 0-1 cleared."));
        // The second clear finds an empty range and still reports it. The text must not grow to
        // "cleared. cleared.", which holds because the suffix is never put into the stored text.
        Click(1072);
        QCOMPARE(Status(), QString("Track 1 from measure 0-1 cleared."));
    }

    void rightClickDropsTheSelection() {
        Click(1061);
        QVERIFY(f->ws.selection.Exists());
        // Sent to the toolbar itself, not to one of its buttons.
        QTest::mouseClick(&bar(), Qt::RightButton, {}, QPoint(2, 2));
        QVERIFY(!f->ws.selection.Exists());
        QCOMPARE(Status(), QString());
        QVERIFY(f->host.Called("redraw"));
    }

    void indicatorsFollowThePreferences() {
        f->ws.preferences.alwaysCurrent = 0;
        f->ws.preferences.dragMode = 0;
        f->ws.preferences.SetGridMode(1, f->host);
        QCOMPARE(bar().ControlText(song::ToolbarIndicatorCurrent), QString());
        QCOMPARE(bar().ControlText(song::ToolbarIndicatorGrid), QString("Grid"));
        QCOMPARE(bar().ControlText(song::ToolbarIndicatorDrag), QString());
        f->ws.preferences.alwaysCurrent = 1;
        f->ws.preferences.dragMode = 1;
        Click(1053);  // every button refreshes them
        QCOMPARE(bar().ControlText(song::ToolbarIndicatorCurrent), QString("Current"));
        QCOMPARE(bar().ControlText(song::ToolbarIndicatorDrag), QString("Drag"));
    }

    void hideButtonHidesUntilToggled() {
        // The toolbar has to be on screen first, or the hiding below would prove nothing.
        f->tools->PlaceAndShow(f->ws.settings);
        QVERIFY(bar().isVisible());
        Click(1073);
        QVERIFY(!bar().isVisible());
        QVERIFY(!f->ws.toolbarVisible);
        // Hiding does not hand the focus back, unlike the measure buttons, which do so once for
        // each click.
        QCOMPARE(f->focusCount, 0);
        QVERIFY(f->tools->Forward(40105));
        QVERIFY(bar().isVisible());
        QVERIFY(f->ws.toolbarVisible);
        // Closing the window by itself must clear toolbarVisible too, so the flag cannot be kept
        // by the hide button alone.
        bar().close();
        QVERIFY(!bar().isVisible());
        QVERIFY(!f->ws.toolbarVisible);
    }

    // Commands come in steps of four, with the all-tracks one two above its partner. For i = 2,
    // 40156 selects 3 measures of the current track and 40158 selects 3 measures of all tracks.
    void forwardedKeysPressTheirButtons_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("measures");
        QTest::addColumn<int>("allTracks");
        const int n[6] = {1, 2, 3, 4, 8, 16};
        for (int i = 0; i < 6; ++i) {
            QTest::addRow("pad %d", i + 1) << 40148 + 4 * i << n[i] << 0;
            QTest::addRow("ctrl pad %d", i + 1) << 40150 + 4 * i << n[i] << 1;
        }
    }
    void forwardedKeysPressTheirButtons() {
        QFETCH(int, command);
        QFETCH(int, measures);
        QVERIFY(f->tools->Forward(command));
        // Both ends are inclusive, hence the + 1: three measures must span 48 steps.
        QCOMPARE(f->ws.selection.to - f->ws.selection.from + 1, measures * 16);
        QTEST(f->ws.selection.allTracks, "allTracks");
    }

    // None of these commands makes a selection, so each one in the list still meets the case
    // without a range.
    void forwardedEditingKeys() {
        const std::pair<int, const char*> keys[] = {
            {40177, "You must specify a range."},
            {40173, "You must specify a range."},
            {40176, "You must specify a range."},
            {40180, "Since no range has been specified, one dot from the left edge of the screen is inserted."},
            {40179, "Since no range has been specified, one dot from the left edge of the screen is removed."}};
        for (const auto& [command, text] : keys) {
            QVERIFY(f->tools->Forward(command));
            QCOMPARE(Status(), QString::fromLatin1(text));
        }
        // 40149 lies between two forwarded commands but belongs to no button, and Forward reports
        // that by returning false.
        QVERIFY(!f->tools->Forward(40149));
    }

    void playbackSkipsEveryButtonButRefreshesIndicators() {
        // Released first, because the assignment alone would build the new fixture while the old
        // one still exists.
        f.reset();
        f = std::make_unique<test::ToolWindowsFixture>(true);
        f->tools->PlaceAndShow(f->ws.settings);
        f->tools->player().Command(PlayerPlay);
        QVERIFY(f->ws.Playing());
        // Set directly after playback began, so the "Grid" text at the end must come from one of
        // the refused clicks.
        f->ws.preferences.gridMode = 1;
        // Clear and duplicate record an undo step even without a selection, so an unchanged
        // position shows that the clicks were refused before that point.
        const int undoBefore = f->ws.history->current();
        for (int control : {1053, 1066, 1067, 1072, 1075, 1076, 1073}) Click(control);
        QVERIFY(!f->ws.selection.Exists());
        QCOMPARE(f->ws.history->current(), undoBefore);
        QVERIFY(bar().isVisible());
        QCOMPARE(bar().ControlText(song::ToolbarIndicatorGrid), QString("Grid"));
        f->tools->player().Command(PlayerStop);
    }

    // Placeholders take the arguments in turn, whether written %c or %d. One without an argument
    // becomes empty, and a percent sign at the end stays as it is. The result is cut at 255
    // characters, so 300 letters leave no room for the 9.
    void fillTextTakesArgumentsInOrder() {
        QCOMPARE(editor::FillText("Track %c from measure %d-%d", {"Q", "2", "4"}), std::string("Track Q from measure 2-4"));
        QCOMPARE(editor::FillText("%d-%d and 100%", {"1"}), std::string("1- and 100%"));
        QCOMPARE(editor::FillText(std::string(300, 'a') + "%d", {"9"}).size(), std::size_t(255));
    }
};

// Supplies main() with the QApplication that widgets need. The moc file is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(EditToolbarTest)
#include "edit_toolbar_test.moc"
