// SPDX-License-Identifier: GPL-3.0-or-later
// The player window: its controls, Play and Stop with the menus and mutes, Start and End, the
// step and page buttons, and the position display fed by the sequencer.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <vector>

#include "tool_windows_fixture.h"

using namespace tav;
using namespace tav::ui;

class PlayerWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ToolWindowsFixture> f;

    // Fetched anew on each call, because the fixture is rebuilt for every test and once in the
    // middle of one.
    PlayerWindow& player() { return f->tools->player(); }
    QString Measure() { return player().ControlText(PlayerMeasure); }
    QString Step() { return player().ControlText(PlayerStep); }
    void Click(int control) {
        // Buttons carry their control number in decimal as object name. The check returns before
        // the click, so a missing button is reported as a failure and no null pointer is used.
        auto* b = player().findChild<QPushButton*>(QString::number(control));
        QVERIFY2(b, qPrintable(QString::number(control)));
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Runs the audio side for `ticks` ticks of the song's wait, as the output would.
    void RenderTicks(int ticks) {
        // The song's wait counts as milliseconds per tick: 21 ticks at a wait of 100 would be 2100
        // ms of sound. The extra frame makes up for the fraction lost in the division.
        const long frames = static_cast<long>(ticks) * f->ws.song->wait * sound::DefaultSampleRate / 1000 + 1;
        // Two floats per frame, so 2048 hold one block of 1024 frames. Whole blocks are rendered,
        // so the engine may run up to a block past the requested time.
        std::vector<float> out(2048);
        for (long done = 0; done < frames; done += 1024) f->engine->Render(out.data(), 1024);
    }

private slots:
    // The argument decides whether the fixture has a sound engine; the last test builds one with
    // false.
    void init() { f = std::make_unique<test::ToolWindowsFixture>(true); }
    void cleanup() { f.reset(); }

    void controlsAndDisplayFont() {
        for (int c : {1017, 1041, 1214, 1002, 1003, 1215, 1044, 1216}) {
            auto* b = player().findChild<QPushButton*>(QString::number(c));
            QVERIFY2(b, qPrintable(QString::number(c)));
            // A picture, or the button's own text when none could be read.
            QVERIFY(!b->icon().isNull() || !b->text().isEmpty());
        }
        for (int c : {1006, 1005}) {
            auto* box = player().findChild<QLineEdit*>(QString::number(c));
            QVERIFY(box);
            QVERIFY(box->isReadOnly());
            // Both boxes show "0" before any position has been displayed.
            QCOMPARE(box->text(), QString("0"));
            QCOMPARE(box->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
            QCOMPARE(box->font().weight(), QFont::Black);
            QCOMPARE(box->font().pixelSize(), 18);
            QCOMPARE(box->font().families().value(0), QString("Arial Black"));
        }
        // The measure box holds four digits (a song's last measure is 999 at most, a repeat end
        // read from a file may lie further) and the step box three (128 steps in 4 x 32); the
        // frame and the box's own margins take 8 px.
        const std::pair<int, const char*> widest[] = {{1006, "9999"}, {1005, "999"}};
        for (const auto& [control, digits] : widest) {
            // The width is measured with the box's own font, so this check depends on the font
            // asserted above really being set on the box.
            auto* box = player().findChild<QLineEdit*>(QString::number(control));
            QVERIFY2(box->fontMetrics().horizontalAdvance(QString::fromLatin1(digits)) + 8 <= box->width(), digits);
        }
        QVERIFY(player().windowFlags() & Qt::FramelessWindowHint);
        player().close();
        f->tools->PlaceAndShow(f->ws.settings);
        QCOMPARE(player().pos(), QPoint(280, 280));
        // Closing must leave the window on screen: it is still expected to be visible afterwards.
        player().close();
        QVERIFY(player().isVisible());
    }

    void playStartsFromTheViewWithTheBoxesMutes() {
        f->tools->track().ClickMute(5);
        f->focusCount = 0;  // the mute box's own click gave the keyboard back already
        f->ws.song->muted[5].store(0);  // the song's copy drifted; Play takes the boxes
        // Play takes its start from the view's scroll position, and this 48 is what the engine's
        // position is compared with below. That comparison happens before the test has rendered
        // any sound, so Play itself has to publish the position.
        f->ws.view.scrollX = 48;
        Click(PlayerPlay);
        QVERIFY(f->ws.Playing());
        QCOMPARE(f->events, (std::vector<std::string>{"menus off"}));
        QCOMPARE(int(f->ws.song->muted[5].load()), 1);
        QCOMPARE(f->engine->ReadPlayDisplay().position, 48);
        QCOMPARE(f->focusCount, 1);
        // Play while playing changes nothing.
        Click(PlayerPlay);
        // A second Play must not send "menus off" again, otherwise the single "menus on" from Stop
        // would no longer pair with it.
        QCOMPARE(f->events.size(), std::size_t(1));
        QVERIFY(f->ws.Playing());
        Click(PlayerStop);
        QVERIFY(!f->ws.Playing());
        QCOMPARE(f->events, (std::vector<std::string>{"menus off", "menus on"}));
    }

    void stopWhileStoppedOnlyFocuses() {
        // 37 is 2 x 16 + 5, so the boxes show measure 2, step 5. Stop while stopped must leave
        // both as they are.
        player().ShowPosition(37);
        // Drops whatever the setup recorded, so that the empty list below speaks for Stop alone.
        f->host.calls.clear();
        Click(PlayerStop);
        QCOMPARE(f->focusCount, 1);
        QVERIFY(f->events.empty());
        QVERIFY(f->host.calls.empty());
        QCOMPARE(Measure(), QString("2"));
        QCOMPARE(Step(), QString("5"));
    }

    void startAndEndMoveViewAndPlayPosition_data() {
        QTest::addColumn<int>("control");
        QTest::addColumn<bool>("playing");
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("measure");
        QTest::addColumn<QString>("step");
        QTest::newRow("start stopped") << 1017 << false << 0 << "0" << "0";
        QTest::newRow("start playing") << 1017 << true << 0 << "0" << "0";
        // End goes to the repeat end, set to 64 in the test: 64 / 16 is measure 4, step 0.
        QTest::newRow("end stopped") << 1216 << false << 64 << "4" << "0";
        QTest::newRow("end playing") << 1216 << true << 64 << "4" << "0";
    }
    void startAndEndMoveViewAndPlayPosition() {
        QFETCH(int, control);
        QFETCH(bool, playing);
        QFETCH(int, target);
        f->ws.song->repeatEnd = 64;
        // 200 is measure 12, step 8, which differs from both targets, so the boxes can only be
        // right if the button updated them.
        player().ShowPosition(200);
        if (playing) Click(PlayerPlay);
        f->host.calls.clear();
        f->events.clear();
        Click(control);
        // Start and End also end a running playback. The menus come back only in that case, since
        // they were never turned off otherwise.
        QVERIFY(!f->ws.Playing());
        QCOMPARE(f->HasEvent("menus on"), playing);
        QTEST(Measure(), "measure");
        QTEST(Step(), "step");
        // The order is part of the check: the view scrolls first, then the play position is moved.
        const std::vector<std::string> calls{"scroll " + std::to_string(target), "seek " + std::to_string(target)};
        QCOMPARE(f->host.calls, calls);
    }

    void stepAndPageButtonsScrollAlsoWhilePlaying() {
        for (bool playing : {false, true}) {
            if (playing) Click(PlayerPlay);
            // Removes the "menus off" that Play has just added in the second round, so both rounds
            // compare the same four events.
            f->events.clear();
            for (int c : {1041, 1044, 1214, 1215}) Click(c);
            QCOMPARE(f->events, (std::vector<std::string>{"scroll code 2", "scroll code 3", "scroll code 0",
                                                          "scroll code 1"}));
            // Scrolling neither starts nor stops playback.
            QCOMPARE(f->ws.Playing(), playing);
        }
        Click(PlayerStop);
    }

    void forwardedPlayKeys() {
        // Forward takes the same control numbers as the buttons and returns true when it has
        // handled one, so a key can stand in for a click.
        QVERIFY(f->tools->Forward(1002));
        QVERIFY(f->ws.Playing());
        QVERIFY(f->tools->Forward(1003));
        QVERIFY(!f->ws.Playing());
        // 32 / 16 gives the measure 2 expected after the forwarded End.
        f->ws.song->repeatEnd = 32;
        QVERIFY(f->tools->Forward(1216));
        QCOMPARE(Measure(), QString("2"));
        QVERIFY(f->tools->Forward(1017));
        QCOMPARE(Measure(), QString("0"));
    }

    void displayFollowsThePublishedPosition() {
        Click(PlayerPlay);
        // 21 ticks lead past the first 16 steps, hence measure 1. Nothing is rendered after this,
        // so the snapshot read next stays valid while the test waits for the display.
        RenderTicks(21);
        const sound::PlayDisplay d = f->engine->ReadPlayDisplay();
        QCOMPARE(d.measure, 1);
        // The boxes are filled from a timer, so the event loop has to run before they change; the
        // retrying compare does that. Measure 1 can't be left over, because the box started at 0.
        QTRY_COMPARE(Measure(), QString::number(d.measure));
        QCOMPARE(Step(), QString::number(d.step));
        QVERIFY(f->timerPasses > 0);
        Click(PlayerStop);
    }

    void playbackStoppedElsewhereGivesTheMenusBack() {
        Click(PlayerPlay);
        // Stops the engine behind the window's back. The window finds out only while events are
        // processed, so this check has to wait, unlike the direct StopPlayback further down.
        f->engine->StopPlayback();
        QTRY_VERIFY(f->HasEvent("menus on"));
        // And the explicit stop for a song about to be replaced.
        f->events.clear();
        Click(PlayerPlay);
        player().StopPlayback();
        QVERIFY(!f->ws.Playing());
        QCOMPARE(f->events, (std::vector<std::string>{"menus off", "menus on"}));
        // Stopping again adds no event, so callers may stop without first asking whether anything
        // plays.
        player().StopPlayback();
        QCOMPARE(f->events.size(), std::size_t(2));
    }

    void withoutAnEnginePlayDoesNothing() {
        // The old fixture is destroyed before the new one is built; a plain assignment would
        // construct the second while the first was still alive.
        f.reset();
        f = std::make_unique<test::ToolWindowsFixture>(false);
        Click(PlayerPlay);
        QVERIFY(!f->ws.Playing());
        QVERIFY(f->events.empty());
        // The keyboard focus is handed back even though nothing could be played.
        QCOMPARE(f->focusCount, 1);
    }
};

QTEST_MAIN(PlayerWindowTest)
#include "player_window_test.moc"
