// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up and shut-down of the whole editor: settings read and applied, sound attached, the
// command-line song, the settings file written at quit.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <vector>

#include "editor/menu_table.h"
#include "song/ini_file.h"
#include "song/song_file.h"
#include "sound/sound_engine.h"
#include "ui/editor_session.h"
#include "ui/main_window.h"
#include "ui/piano_roll_input.h"
#include "ui/piano_roll_view.h"
#include "ui/tool_windows.h"
#include "session_folder.h"

using namespace tav;
using namespace tav::ui;
using namespace tav::editor;

// Answers the message boxes with the answers given, in order (Cancel when none is left), and
// counts them.
struct ScriptedAnswers : MessagePresenter {
    std::vector<song::MessageAnswer> answers;
    int asked = 0;
    song::MessageAnswer Present(int, const QString&, int, int) override {
        // Counted even when the answers have run out, so asked gives the true number of questions.
        // The Cancel returned then keeps the window open, which makes an unexpected extra question
        // show up as a failed close.
        const int i = asked++;
        return i < int(answers.size()) ? answers[i] : song::AnswerCancel;
    }
};

// Runs whole editor sessions against a temporary folder. The usual course is to write a settings
// file, start a session, look at the window and workspace, close the window and read the file
// back. The order matters, since the settings are read at the start and written when a close is
// accepted.
class EditorSessionTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;

    std::string Settings() const { return test::SettingsIn(*dir); }
    // Has to come before Start, which is when the session reads the file.
    void WriteSettingsFile(const QByteArray& text) { test::WriteSettingsIn(*dir, text); }

    // Builds a session on the temporary folder and starts it, with an empty song unless a path is
    // given. The caller owns the result and, holding it in a local variable, destroys it before
    // cleanup removes the folder.
    std::unique_ptr<EditorSession> Start(const QString& song = {}) {
        auto session = std::make_unique<EditorSession>(test::OptionsIn(*dir));
        session->Start(song);
        return session;
    }

private slots:
    // A new folder for each test and each data row, so a settings file written at one quit is
    // never read by the next start.
    void init() { dir = std::make_unique<QTemporaryDir>(); }
    void cleanup() { dir.reset(); }

    // With no file present the built-in defaults apply. One zoom and one scroll then change two of
    // them, so the file written at quit can be told to hold the current state and not just the
    // defaults.
    void defaultsWithoutSettingsFileAndEveryKeyWrittenAtQuit() {
        auto s = Start();
        MainWindow& w = s->window();
        QCOMPARE(w.windowTitle(), QString("Untitled - Tavrelo 3"));
        // Wide enough for the whole menu bar, 560 high.
        QVERIFY(w.width() >= 560);
        QCOMPARE(w.height(), 560);
        QCOMPARE(s->workspace().view.noteWidth, 16);
        QCOMPARE(s->workspace().view.scrollY, 33);
        QCOMPARE(w.verticalBar()->value(), 33);
        QVERIFY(w.MenuAction(40121)->isChecked());
        QVERIFY(!w.MenuAction(40289)->isChecked());
        // An empty recent entry still takes its place in the menu, greyed and marked as none.
        QCOMPARE(w.MenuAction(CommandFirstRecent)->text(), QString("  &1 (none)\tCtrl+Shift+Home"));
        QVERIFY(!w.MenuAction(CommandFirstRecent)->isEnabled());
        QVERIFY(!w.windowIcon().isNull());
        QCOMPARE(w.pianoRoll()->cursor().shape(), Qt::BitmapCursor);
        QCOMPARE(w.pianoRoll()->cursor().hotSpot(), QPoint(1, 1));
        // The sound engine is there and has every instrument of the empty song.
        QVERIFY(s->engine());
        QVERIFY(&s->workspace().engine == &s->port());
        QVERIFY(QDir(dir->filePath("themes")).exists());

        // One zoom step takes the note width from 16 to 14, and a page scroll moves the top row by
        // 12, from 33 to 45.
        w.Dispatch(CommandZoomOutKey);
        w.ScrollVertical(ScrollPageForward);
        QVERIFY(w.close());
        // Loaded only after close() has returned, since closing is what writes the file. Each
        // fallback passed below differs from the expected value, so a missing key cannot pass for
        // a correct one.
        const song::IniFile ini = song::IniFile::Load(Settings());
        QCOMPARE(ini.GetInt("WINDOW", "NoteWidth", 0), 14);
        QCOMPARE(ini.GetInt("WINDOW", "VPOS", 0), 45);
        // Despite its name, the key right holds the window's width, not the position of its right
        // edge.
        QCOMPARE(ini.GetInt("WINDOW", "right", 0), w.width());
        QCOMPARE(ini.GetInt("WINDOW", "WindowState", 9), 0);
        QCOMPARE(ini.GetInt("WINDOW", "DrawDouble", 9), 1);
        QCOMPARE(ini.GetInt("TRACK", "left", 0), 200);
        QCOMPARE(ini.GetInt("COMMONDIALOG", "right", 0), 550);
        // Only the presence of these keys matters, so HasKey is asked instead of comparing a
        // value.
        QVERIFY(ini.HasKey("Recent", "File0"));
        QVERIFY(ini.HasKey("STANDARD_MIDI_EXPORT", "Author"));
    }

    // The usable range is 4 to 16. A stored 2 becomes 4, where zooming out is greyed, and 40
    // becomes 16, where zooming in is greyed. A 7 is kept, although the zoom step from 16 leads to
    // 14.
    void noteWidthIsClampedOnReading_data() {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("used");
        QTest::addColumn<bool>("zoomInGrey");
        QTest::addColumn<bool>("zoomOutGrey");
        QTest::newRow("2") << 2 << 4 << false << true;
        QTest::newRow("40") << 40 << 16 << true << false;
        QTest::newRow("7") << 7 << 7 << false << false;
    }
    void noteWidthIsClampedOnReading() {
        QFETCH(int, stored);
        QFETCH(int, used);
        QFETCH(bool, zoomInGrey);
        QFETCH(bool, zoomOutGrey);
        WriteSettingsFile(QByteArray("[WINDOW]\nNoteWidth=") + QByteArray::number(stored) + "\n");
        auto s = Start();
        QCOMPARE(s->workspace().view.noteWidth, used);
        // The columns say when an entry is grey, the action says when it is enabled, hence the
        // negation.
        QCOMPARE(!s->window().MenuAction(CommandZoomIn)->isEnabled(), zoomInGrey);
        QCOMPARE(!s->window().MenuAction(CommandZoomOut)->isEnabled(), zoomOutGrey);
    }

    // Every value here differs from the default, so a setting that is read but not passed on to
    // the menu, view or window would show.
    void settingsAreAppliedThroughTheSetters() {
        // The folder is never created: a theme path that leads nowhere has to be dropped at the
        // start.
        const QString gone = dir->filePath("gone-theme");
        WriteSettingsFile(QString("[WINDOW]\nleft=30\ntop=40\nright=700\nbottom=600\nVPOS=50\n"
                                  "DrawDouble=0\nMetronome=1\nCurrentThemePath=%1\n"
                                  "[INIT_PAN_VOL]\nautosave=1\n[Recent]\nFile1=/songs/a.tav\n")
                              .arg(gone)
                              .toUtf8());
        auto s = Start();
        Workspace& ws = s->workspace();
        // left=30 with right=700 gives a window 700 wide, not 670, as right and bottom store a
        // size.
        QCOMPARE(s->window().size(), QSize(700, 600));
        QCOMPARE(ws.view.scrollY, 50);
        QCOMPARE(ws.preferences.drawDouble, 0);
        // The check marks are set from the file as well: DrawDouble=0 clears 40121, Metronome=1
        // sets 40289 and autosave=1 sets 40255.
        QVERIFY(!s->window().MenuAction(40121)->isChecked());
        QVERIFY(s->window().MenuAction(40289)->isChecked());
        QVERIFY(s->window().MenuAction(40255)->isChecked());
        QCOMPARE(ws.currentThemePath, std::string());
        // The first menu entry is read from File1, and it shows only the file name, not the
        // folder.
        QCOMPARE(s->window().MenuAction(CommandFirstRecent)->text(), QString("  &1 a.tav\tCtrl+Shift+Home"));
        QVERIFY(s->window().MenuAction(CommandFirstRecent)->isEnabled());
        QVERIFY(s->window().close());
        const song::IniFile ini = song::IniFile::Load(Settings());
        // The fallback "x" tells an empty stored path from a missing key. The dropped theme must
        // be written back as empty.
        QCOMPARE(ini.GetString("WINDOW", "CurrentThemePath", "x", 259), std::string());
        QCOMPARE(ini.GetString("Recent", "File1", "", 259), std::string("/songs/a.tav"));
    }

    // A page scroll moves the view from 0 to 16 and takes the play position along. The arrow key
    // and the wheel then bring the view to 21 while the position stays at 16. The player's field
    // follows the view and shows the step within the measure, 21 - 16 = 5.
    void horizontalScrollWhileStoppedMovesThePlayPosition() {
        auto s = Start();
        s->window().ScrollHorizontal(ScrollPageForward);
        QCOMPARE(s->engine()->ReadPlayDisplay().position, 16);
        // The arrow keys and the wheel leave it.
        s->window().ScrollByArrowKey(ArrowRight);
        s->window().ScrollByWheel(-120, true);
        QCOMPARE(s->workspace().view.scrollX, 21);
        QCOMPARE(s->engine()->ReadPlayDisplay().position, 16);
        QCOMPARE(s->window().tools()->ControlText(song::ToolWindow::Player, 1005), QString("5"));
    }

    void acceleratorsActInTheToolWindows() {
        auto s = Start();
        ToolWindows* tools = s->window().tools();
        QVERIFY(tools);
        // The keys are sent to the tool windows and not to the main window, yet must act on the
        // shared workspace: 3 selects track index 2, and F8 zooms out one step from 16 to 14.
        QTest::keyClick(&tools->track(), Qt::Key_3);
        QCOMPARE(int(s->workspace().song->currentTrack), 2);
        QTest::keyClick(&tools->player(), Qt::Key_F8);
        QCOMPARE(s->workspace().view.noteWidth, 14);
    }

    void windowStoredOnNoScreenOpensOnTheScreen() {
        // Coordinates this large are far off any screen, while the size is an ordinary one.
        WriteSettingsFile("[WINDOW]\nleft=99999999\ntop=-99999999\nright=640\nbottom=500\n");
        auto s = Start();
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // An overlap is enough here: some of the window must be on the primary screen, at no
        // particular place.
        QVERIFY(screen.intersects(QRect(s->window().pos(), s->window().size())));
        QVERIFY(s->window().close());
    }

    void maximisedStartAndQuit() {
        WriteSettingsFile("[WINDOW]\nleft=10\ntop=20\nright=640\nbottom=500\nWindowState=1\n");
        auto s = Start();
        QVERIFY(s->window().isMaximized());
        // Closed while still maximised, so the size on screen at this moment is not the one that
        // may be stored.
        QVERIFY(s->window().close());
        // The restored rectangle is kept, with the maximised state beside it.
        const song::IniFile ini = song::IniFile::Load(Settings());
        QCOMPARE(ini.GetInt("WINDOW", "WindowState", 0), 1);
        QCOMPARE(ini.GetInt("WINDOW", "right", 0), 640);
        QCOMPARE(ini.GetInt("WINDOW", "bottom", 0), 500);
        QCOMPARE(ini.GetInt("WINDOW", "left", 0), 10);
    }

    // An absurd VPOS is brought within reach of the key rows, so the row arithmetic of drawing
    // and scrolling cannot overflow; any value the program itself writes is taken as it is.
    void absurdVerticalPositionIsBounded_data() {
        // Stored as text so that the ends of the int range go through the file's own number
        // reading. They are cut to 9999 and -9999, while 120 and -7 pass unchanged.
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("used");
        QTest::newRow("largest") << QByteArray("2147483647") << 9999;
        QTest::newRow("smallest") << QByteArray("-2147483648") << -9999;
        QTest::newRow("past the rows") << QByteArray("120") << 120;
        QTest::newRow("negative") << QByteArray("-7") << -7;
    }
    void absurdVerticalPositionIsBounded() {
        QFETCH(QByteArray, stored);
        QFETCH(int, used);
        WriteSettingsFile("[WINDOW]\nVPOS=" + stored + "\n");
        auto s = Start();
        QCOMPARE(s->workspace().view.scrollY, used);
        // No result is compared: drawing and scrolling one line further run the row arithmetic at
        // the bounded value.
        s->window().RedrawView();
        s->window().ScrollVertical(ScrollLineForward);
        QVERIFY(s->window().close());
    }

    void commandLineSongOpensTitled() {
        const std::string path = dir->filePath("song.tav").toStdString();
        auto other = std::make_unique<song::Song>();
        // A recognisable value, saved with the song, shows below that the file's content was
        // loaded and not just its name put into the title.
        other->wait = 77;
        QVERIFY(song::SaveSongFile(*other, path).ok());
        auto s = Start(QString::fromStdString(path));
        QCOMPARE(s->window().windowTitle(), QString("song.tav - Tavrelo 3"));
        QCOMPARE(int(s->workspace().song->wait), 77);
        // Control 1004 of the track window shows the song's wait, so the tool windows must be
        // refreshed after the load too.
        QCOMPARE(s->window().host().ControlText(song::ToolWindow::Track, 1004), QString("77"));
        // A file that is no song leaves the empty song under its own name, silently.
        auto t = Start(dir->filePath("settings-are-no-song.ini"));
        QCOMPARE(t->window().windowTitle(), QString("Untitled - Tavrelo 3"));
    }

    // The first close is cancelled and the second answered with No. The settings file may appear
    // only after the second.
    void cancelledPromptKeepsTheWindowAndWritesNothing() {
        ScriptedAnswers prompt;
        prompt.answers = {song::AnswerCancel, song::AnswerNo};
        auto s = Start();
        s->window().host().SetMessagePresenter(prompt);
        // Without the modified mark closing would ask nothing, and the first close would go
        // through.
        song::SetModified(s->workspace().document, true, s->window().host());
        // close() returns false when the window refuses the close event.
        QVERIFY(!s->window().close());
        QVERIFY(!QFile::exists(QString::fromStdString(Settings())));
        QVERIFY(s->window().close());
        // One question for each attempt, and none besides.
        QCOMPARE(prompt.asked, 2);
        QVERIFY(QFile::exists(QString::fromStdString(Settings())));
    }

    // Space plays and stops as F5 does; Ctrl+Q closes through the unsaved-changes question, also
    // while the song plays.
    void spacePlaysAndStopsAndCtrlQQuits() {
        auto s = Start();
        MainWindow& w = s->window();
        // Shortcuts work only in an active window, so it is shown, activated and given the focus
        // before the first key.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        w.pianoRoll()->setFocus();
        QTest::keyClick(w.pianoRoll(), Qt::Key_Space);
        QVERIFY(s->engine()->playing());
        QTest::keyClick(w.pianoRoll(), Qt::Key_Space);
        QVERIFY(!s->engine()->playing());
        // Started from the player window this time, as Space has to work there as well.
        QTest::keyClick(&s->window().tools()->player(), Qt::Key_Space);
        QVERIFY(s->engine()->playing());
        ScriptedAnswers prompt;
        prompt.answers = {song::AnswerCancel, song::AnswerNo};
        w.host().SetMessagePresenter(prompt);
        song::SetModified(s->workspace().document, true, w.host());
        QTest::keyClick(w.pianoRoll(), Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(prompt.asked, 1);
        QVERIFY(w.isVisible());
        // The question comes before playback is stopped, so a cancelled quit leaves the song
        // running.
        QVERIFY(s->engine()->playing());
        QTest::keyClick(w.pianoRoll(), Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(prompt.asked, 2);
        QVERIFY(!w.isVisible());
        // Only the accepted close stops the song, hides the window and writes the settings.
        QVERIFY(!s->engine()->playing());
        QVERIFY(QFile::exists(QString::fromStdString(Settings())));
    }

    void playKeysDisableTheMenusAndRecentFilesStopPlayback() {
        const std::string path = dir->filePath("recent.tav").toStdString();
        auto other = std::make_unique<song::Song>();
        other->wait = 50;
        QVERIFY(song::SaveSongFile(*other, path).ok());
        auto s = Start();
        MainWindow& w = s->window();
        // Added before playback starts, so the entry is there when the recent command is
        // dispatched below.
        s->workspace().recent.AddRecentFile(path, w.host());
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        w.pianoRoll()->setFocus();
        QTest::keyClick(w.pianoRoll(), Qt::Key_F5);
        QVERIFY(s->engine()->playing());
        // The action pointers are kept and asked again after playback, so the same menus are seen
        // to be disabled and enabled.
        const QList<QAction*> menus = w.menuBar()->actions();
        QVERIFY(!menus[0]->isEnabled());
        QVERIFY(!menus[8]->isEnabled());
        QVERIFY(!w.acceptDrops());
        // Editing is refused, the track keys still work.
        QCOMPARE(w.Dispatch(40107), CommandResult::RefusedWhilePlaying);
        QCOMPARE(w.Dispatch(40030), CommandResult::Done);
        QCOMPARE(int(s->workspace().song->currentTrack), 2);
        // A recent file replaces the song only after the playback stopped.
        QCOMPARE(w.Dispatch(CommandFirstRecent), CommandResult::Done);
        QVERIFY(!s->engine()->playing());
        QCOMPARE(int(s->workspace().song->wait), 50);
        QVERIFY(menus[0]->isEnabled());
        QVERIFY(w.acceptDrops());
        // Numeric-pad 0 plays, F5 stops again.
        QTest::keyClick(w.pianoRoll(), Qt::Key_0, Qt::KeypadModifier);
        QVERIFY(s->engine()->playing());
        QTest::keyClick(w.pianoRoll(), Qt::Key_F5);
        QVERIFY(!s->engine()->playing());
    }

    // Shift held for a dialog's key and let go while the dialog is open: its release goes to
    // the dialog, yet the playing keyboard is back in its own octave once the dialog is gone.
    void playingKeyboardLeavesItsOctaveWhenADialogOpens_data() {
        // The keys and modifiers travel as plain int columns and are turned back into Qt types in
        // the test.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Shift+F4, transpose") << int(Qt::Key_F4) << int(Qt::ShiftModifier);
        QTest::newRow("Ctrl+Shift+S, save as") << int(Qt::Key_S) << int(Qt::ShiftModifier | Qt::ControlModifier);
    }
    void playingKeyboardLeavesItsOctaveWhenADialogOpens() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        auto s = Start();
        MainWindow& w = s->window();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        w.pianoRoll()->setFocus();
        QWidget* view = w.pianoRoll();
        const auto mods = Qt::KeyboardModifiers(modifiers);
        // Sent one by one: the dialog, not the view, sees the releases of Shift and Ctrl.
        auto press = [&](int k, Qt::KeyboardModifiers held) {
            QKeyEvent e(QEvent::KeyPress, k, held);
            QApplication::sendEvent(view, &e);
        };
        // Control goes down before Shift, and Shift's event already carries the full set of
        // modifiers, as it would from a keyboard. Only the second row needs Control.
        if (mods & Qt::ControlModifier) press(Qt::Key_Control, Qt::ControlModifier);
        press(Qt::Key_Shift, mods);
        QVERIFY(w.input()->keyboard().octaveDownHeld());
        // The dialog is closed with Esc as soon as it is up.
        bool dialogSeen = false;
        // The dialog runs its own event loop inside the key press below, so the test cannot go on
        // while it is open. A timer started beforehand fires within that loop and sends Esc to
        // whichever modal window it finds.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                dialogSeen = true;
                QTest::keyClick(modal, Qt::Key_Escape);
            }
        });
        closer.start(20);
        // Returns only once the dialog has been closed.
        press(key, mods);
        closer.stop();
        QVERIFY(dialogSeen);
        // No release of Shift was ever sent to the view, so the held octave can only have been
        // dropped on account of the dialog.
        QVERIFY(!w.input()->keyboard().octaveDownHeld());
        // Z plays key 33 in the normal octave. Had the octave shift stayed on, it would be 33 - 12
        // = 21, which must remain unheld.
        QTest::keyPress(view, Qt::Key_Z);
        QCOMPARE(int(s->workspace().heldKeys[33]), 1);
        QCOMPARE(int(s->workspace().heldKeys[21]), 0);
        QTest::keyRelease(view, Qt::Key_Z);
        QCOMPARE(int(s->workspace().heldKeys[33]), 0);
    }

    void viewFollowsThePublishedPlayPosition() {
        auto s = Start();
        s->workspace().song->wait = 10;
        QTest::keyClick(s->window().pianoRoll(), Qt::Key_F5);
        QVERIFY(s->engine()->playing());
        // The null output renders in real time; the view scrolls as the ticks ask and the player
        // shows the measure.
        QTRY_VERIFY_WITH_TIMEOUT(s->workspace().view.scrollX > 0, 3000);
        QTRY_VERIFY_WITH_TIMEOUT(
            s->window().tools()->ControlText(song::ToolWindow::Player, 1006).toInt() >= 1, 3000);
        // Start stops the song and puts the view at step 0, where it stays.
        QVERIFY(s->window().tools()->player().Command(1017));
        QVERIFY(!s->engine()->playing());
        // Three follow intervals and a margin give a late update the chance to move the view away
        // from 0 again, so the check after it means something.
        QTest::qWait(3 * EditorSession::FollowIntervalMs + 50);
        QCOMPARE(s->workspace().view.scrollX, 0);
    }

    // The player runs on the session's pace: a song stopped elsewhere gives the menus back.
    void playbackStoppedElsewhereGivesTheMenusBack() {
        auto s = Start();
        QTest::keyClick(s->window().pianoRoll(), Qt::Key_F5);
        QVERIFY(s->engine()->playing());
        QAction* file = s->window().menuBar()->actions().at(0);
        QVERIFY(!file->isEnabled());
        s->engine()->StopPlayback();
        QTRY_VERIFY_WITH_TIMEOUT(file->isEnabled(), 3000);
    }
};

// Creates the QApplication and runs the private slots as tests, with init and cleanup around each.
QTEST_MAIN(EditorSessionTest)
#include "editor_session_test.moc"
