// SPDX-License-Identifier: GPL-3.0-or-later
// The track window: track choice with its preview and status text, mute boxes, solo and group
// mutes, zoom and dialog buttons, dragging, and the commands forwarded to it.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "tool_windows_fixture.h"

using namespace tav;
using namespace tav::ui;
using namespace tav::editor;

namespace {

// Mute states written as sixteen characters, '1' = muted, in track order.
QString Format(const MuteStates& m) {
    // One character for each track, so a failed comparison shows at which position, and so on
    // which track, the mutes differ.
    QString s;
    for (bool b : m) s += b ? '1' : '0';
    return s;
}

}  // namespace

// Drives the tool windows through real button and box clicks, direct calls and forwarded commands,
// then compares three things: the window's texts and boxes, the song, and what the recording host
// and services noted. Each test function and each data row gets its own fixture from init, which
// cleanup destroys. The helpers go through f on every call, so they still work after a test has
// swapped the fixture, but f must not be null.
class TrackWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ToolWindowsFixture> f;

    TrackWindow& win() { return f->tools->track(); }
    // The widgets carry their control number in decimal as object name. findChild gives null for
    // an unknown number, and callers use the result unchecked, so t must stay within 0 to 15.
    QCheckBox* Box(int t) { return win().findChild<QCheckBox*>(QString::number(MuteBoxControl(t))); }
    // A failed QVERIFY2 returns from this helper only; the calling test runs on with its own
    // checks, and the missing number is printed.
    void Click(int control) {
        auto* b = win().findChild<QPushButton*>(QString::number(control));
        QVERIFY2(b, qPrintable(QString::number(control)));
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Reads the song's own flags, not the boxes, so a test can tell whether a change in the window
    // has reached the song.
    QString SongMutes() {
        QString s;
        for (const auto& m : f->ws.song->muted) s += m.load() ? '1' : '0';
        return s;
    }
    // setChecked emits no clicked signal, so the boxes are copied to the song explicitly. Needs at
    // least sixteen characters in bits.
    void SetBoxes(const char* bits) {
        for (int t = 0; t < 16; ++t) Box(t)->setChecked(bits[t] == '1');
        win().CopyMutesToSong();
    }

private slots:
    void init() { f = std::make_unique<test::ToolWindowsFixture>(); }
    void cleanup() { f.reset(); }

    void creationClearsMutesAndShowsWaitAndTrack() {
        f.reset();
        auto g = std::make_unique<test::ToolWindowsFixture>();
        // A fresh window over a song that had mutes set clears them.
        for (auto& m : g->ws.song->muted) m.store(1);
        // Set after the fixture built its own track window, so the 97 below shows that a new
        // window reads the song while it is being constructed.
        g->ws.song->wait = 97;
        TrackWindow w(g->ws, g->host, g->services, &g->owner);
        QCOMPARE(w.ControlText(TrackWaitBox), QString("97"));
        QCOMPARE(w.ControlText(TrackNameBox), QString("1"));
        for (const auto& m : g->ws.song->muted) QCOMPARE(int(m.load()), 0);
        for (int t = 0; t < 16; ++t) {
            QVERIFY(w.findChild<QPushButton*>(QString::number(TrackButtonControl(t))));
            QVERIFY(w.findChild<QCheckBox*>(QString::number(MuteBoxControl(t))));
        }
        for (int c : {1076, 1077, 1078, 1079, 1080, 1081, 1083, 1084})
            QVERIFY(w.findChild<QPushButton*>(QString::number(c)));
        QCOMPARE(w.findChild<QPushButton*>("1083")->text(), QString("Tr"));
        QCOMPARE(w.findChild<QPushButton*>("1084")->text(), QString("Wait"));
        QVERIFY(w.findChild<QLineEdit*>("1004")->isReadOnly());
        // The local window w dies when the function returns and cleanup resets f only after that,
        // so the workspace, host and owner that w was given outlive it.
        f = std::move(g);
    }

    void trackButtonMakesTheTrackCurrent() {
        f->ws.preferences.alwaysCurrent = 1;
        f->ws.selection = {2, 0, 15, 0};
        // Track 8 is the first of the drum half, so the choice lands at the front of recency.drums
        // and leaves recency.melody out of the check.
        Click(1023);  // "Q"
        QCOMPARE(int(f->ws.song->currentTrack), 8);
        QCOMPARE(win().ControlText(TrackNameBox), QString("Q"));
        QVERIFY(f->host.Called("preview 8 36 80"));
        QCOMPARE(f->ws.recency.drums[0], 8);
        QCOMPARE(f->ws.selection.track, 8);
        // The text arrives by way of ToolWindowsHost, which records the call and then hands it on
        // to the tool windows.
        QCOMPARE(f->tools->toolbar().ControlText(editor::ToolbarStatus), QString("Track Q selection"));
        QVERIFY(f->host.Called("redraw"));
        QCOMPARE(f->focusCount, 1);
    }

    void selectionFollowsOnlyWithAlwaysCurrent() {
        f->ws.preferences.alwaysCurrent = 0;
        f->ws.selection = {2, 0, 15, 0};
        win().SelectTrack(5);
        QCOMPARE(f->ws.selection.track, 2);
        f->ws.preferences.alwaysCurrent = 1;
        // The selection's track still moves to 12, but the status text names all tracks instead of
        // one.
        f->ws.selection.allTracks = 1;
        win().SelectTrack(12);
        QCOMPARE(f->ws.selection.track, 12);
        QCOMPARE(f->tools->toolbar().ControlText(editor::ToolbarStatus), QString("Selection of all tracks"));
        // Without a selection nothing is made up.
        f->ws.selection.track = edit::NoSelection;
        // Cleared so that the loop below sees only the calls made by SelectTrack(1); rfind at
        // position 0 tests for a prefix.
        f->host.calls.clear();
        win().SelectTrack(1);
        QVERIFY(!f->ws.selection.Exists());
        for (const auto& c : f->host.calls) QVERIFY2(c.rfind("control 1074", 0) != 0, c.c_str());
    }

    void recencyKeepsTheOrderOfTheOthers() {
        // Each choice moves its track to the front of its own half. Melody goes 3 0 1 2 4 5 6 7,
        // then 6 3 0 1 2 4 5 7, then 3 6 0 1 2 4 5 7; the 9 touches only the drums.
        for (int t : {3, 6, 9, 3}) win().SelectTrack(t);
        QCOMPARE(f->ws.recency.melody, (std::array<int, 8>{3, 6, 0, 1, 2, 4, 5, 7}));
        QCOMPARE(f->ws.recency.drums, (std::array<int, 8>{9, 8, 10, 11, 12, 13, 14, 15}));
    }

    void adjacentTracksWrapAround() {
        win().SelectTrack(0);
        win().SelectAdjacentTrack(-1);
        QCOMPARE(int(f->ws.song->currentTrack), 15);
        QCOMPARE(win().ControlText(TrackNameBox), QString("I"));
        win().SelectAdjacentTrack(1);
        QCOMPARE(int(f->ws.song->currentTrack), 0);
        // 3 - 20 is -17, more than a full round below zero, and must still end on a valid track.
        QCOMPARE(editor::AdjacentTrack(3, -20), 15);
    }

    void trackKeysAndMuteKeysAreForwarded() {
        QVERIFY(f->tools->Forward(40028 + 10));
        QCOMPARE(int(f->ws.song->currentTrack), 10);
        QCOMPARE(win().ControlText(TrackNameBox), QString("E"));
        // Mute commands count up from 40075 by track and toggle: the first call checks box 14 and
        // writes the song, the second clears both.
        QVERIFY(f->tools->Forward(40075 + 14));
        QVERIFY(Box(14)->isChecked());
        QCOMPARE(SongMutes(), QString("0000000000000010"));
        QVERIFY(f->tools->Forward(40075 + 14));
        QCOMPARE(SongMutes(), QString("0000000000000000"));
    }

    void muteBoxClickWritesTheSongAtOnce() {
        QTest::mouseClick(Box(2), Qt::LeftButton);
        QCOMPARE(SongMutes(), QString("0010000000000000"));
        QTest::mouseClick(Box(9), Qt::LeftButton);
        QCOMPARE(SongMutes(), QString("0010000001000000"));
    }

    void soloAndGroupMutes_data() {
        QTest::addColumn<int>("control");
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("solo from nothing muted") << 1076 << 3 << "0000000000000000" << "1110111111111111";
        QTest::newRow("solo again unmutes all") << 1076 << 3 << "1110111111111111" << "0000000000000000";
        // Track 6 is open besides the current track 3, so this is not yet a solo and the button
        // mutes 6 instead of unmuting all.
        QTest::newRow("solo with one unmuted by hand") << 1076 << 3 << "1110110111111111" << "1110111111111111";
        QTest::newRow("solo of a muted current track") << 1076 << 3 << "1111111111111111" << "1110111111111111";
        // One muted track in the group is enough for the bar to unmute it: 2 and 5 are cleared,
        // while drum track 8 keeps its mute.
        QTest::newRow("melody bar unmutes") << 1077 << 0 << "0010010010000000" << "0000000010000000";
        QTest::newRow("melody bar mutes") << 1077 << 0 << "0000000010000001" << "1111111110000001";
        QTest::newRow("drum bar unmutes") << 1078 << 0 << "1000000000100000" << "1000000000000000";
        QTest::newRow("drum bar mutes") << 1078 << 0 << "1000000000000000" << "1000000011111111";
        QTest::newRow("all bar unmutes") << 1081 << 0 << "0000000000000001" << "0000000000000000";
        QTest::newRow("all bar mutes") << 1081 << 0 << "0000000000000000" << "1111111111111111";
    }
    void soloAndGroupMutes() {
        QFETCH(int, control);
        QFETCH(int, current);
        QFETCH(QString, before);
        // Written directly rather than through SelectTrack, which would also preview and change
        // the status text.
        f->ws.song->currentTrack = static_cast<std::int8_t>(current);
        SetBoxes(before.toLatin1().constData());
        Click(control);
        QTEST(Format(win().Mutes()), "after");
        QTEST(SongMutes(), "after");
        QCOMPARE(f->focusCount, 1);
    }

    void zoomAndDialogButtons() {
        Click(1079);
        Click(1080);
        Click(1083);
        Click(1084);
        // The zoom buttons go through runCommand, the other two call their services directly.
        // Nothing is playing, so the last two entries lack the " playing" suffix.
        QCOMPARE(f->events, (std::vector<std::string>{"dispatch 40282", "dispatch 40283", "instruments", "properties"}));
        QCOMPARE(f->focusCount, 4);
    }

    void duringPlaybackNoPreviewButDialogsOpen() {
        f.reset();
        // Built with an engine attached to the port, which playback needs here.
        f = std::make_unique<test::ToolWindowsFixture>(true);
        f->tools->player().Command(PlayerPlay);
        QVERIFY(f->ws.Playing());
        f->host.calls.clear();
        win().SelectTrack(4);
        QCOMPARE(int(f->ws.song->currentTrack), 4);
        for (const auto& c : f->host.calls) QVERIFY2(c.rfind("preview", 0) != 0, c.c_str());
        Click(1083);
        Click(1084);
        QVERIFY(f->HasEvent("instruments playing"));
        QVERIFY(f->HasEvent("properties playing"));
        // The mute boxes act during playback too.
        QTest::mouseClick(Box(0), Qt::LeftButton);
        QCOMPARE(SongMutes(), QString("1000000000000000"));
        f->tools->player().Command(PlayerStop);
    }

    void backgroundDragMovesTheWindowAndCloseIsIgnored() {
        f->tools->PlaceAndShow(f->ws.settings);
        QCOMPARE(win().pos(), QPoint(200, 200));
        // Three pixels inside the corner must be bare background, since a press over a child
        // widget would belong to that child.
        const QPoint grip(win().width() - 3, win().height() - 3);
        QVERIFY(win().childAt(grip) == nullptr);
        QTest::mousePress(&win(), Qt::LeftButton, {}, grip);
        // Built by hand so that it carries the held left button and matching local and global
        // positions. The window moves by the same offset, from 200, 200 to 230, 212.
        QMouseEvent move(QEvent::MouseMove, QPointF(grip + QPoint(30, 12)),
                         QPointF(win().mapToGlobal(grip + QPoint(30, 12))), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(&win(), &move);
        QTest::mouseRelease(&win(), Qt::LeftButton, {}, grip + QPoint(30, 12));
        QCOMPARE(win().pos(), QPoint(230, 212));
        win().close();
        QVERIFY(win().isVisible());
    }

    void positionsComeFromAndGoToTheSettings() {
        song::Settings s = f->ws.settings;
        s.trackWindow = {31, 41};
        s.playWindow = {59, 26};
        s.copyWindow = {53, 58};
        s.copyWindowShow = 0;
        f->tools->PlaceAndShow(s);
        QVERIFY(win().isVisible());
        QVERIFY(f->tools->player().isVisible());
        QVERIFY(!f->tools->toolbar().isVisible());
        f->tools->track().move(100, 120);
        // Starts from default values, so the positions checked below have to come from the
        // windows: the track window where it was moved to, the others where they were placed, the
        // hidden toolbar included.
        song::Settings out;
        f->tools->StorePositions(out);
        QCOMPARE(out.trackWindow.left, 100);
        QCOMPARE(out.trackWindow.top, 120);
        QCOMPARE(out.playWindow.left, 59);
        QCOMPARE(out.copyWindow.top, 58);
        QCOMPARE(out.copyWindowShow, 0);
    }
};

// Widgets need a QApplication, which this macro creates.
QTEST_MAIN(TrackWindowTest)
#include "track_window_test.moc"
