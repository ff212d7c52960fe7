// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: menu states, zoom with its labels and grey states, dispatch while playing,
// scrolling follow-ups, title and the command-line song.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QMenuBar>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <QTest>

#include "edit/note_edit.h"
#include "editor/accelerator_table.h"
#include "editor/document_commands.h"
#include "editor/menu_table.h"
#include "song/song_file.h"
#include "ui/dialog_commands.h"
#include "ui/main_window.h"
#include "ui/piano_roll_view.h"
#include "recording_window_owner.h"
#include "support/smf_bytes.h"

using namespace tav;
using namespace tav::ui;
using namespace tav::editor;

// Drags a file onto target and drops it there; returns whether the drag was taken.
static bool DropFile(QWidget* target, const QString& path) {
    // Both events keep just a pointer to the data, so it has to live until the second sendEvent
    // has returned.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // QApplication hands a drop to the widget that accepted the drag before it, so the enter event
    // must be sent first. The result tells about the enter event alone; whether the file opened
    // shows in the title or the messages.
    QApplication::sendEvent(target, &drop);
    return enter.isAccepted();
}

// Runs the main window against a real workspace and song, with file dialogs and message boxes
// replaced by recorders. Most checks call Dispatch with a command number and compare its result,
// then the workspace, the menu items or the texts the host keeps for the tool windows. init builds
// a new workspace and window for each test, so scroll positions, undo history and the title do not
// carry over.
class MainWindowTest : public QObject {
    Q_OBJECT

    // Every message box is recorded as "text/caption" and answered OK.
    struct MessageRecorder : MessagePresenter {
        QStringList messages;
        song::MessageAnswer Present(int text, const QString&, int caption, int) override {
            messages << QString("%1/%2").arg(text).arg(caption);
            return song::AnswerOk;
        }
    };

    // Declared before the window, which works on this workspace by reference, so that even without
    // cleanup the window would be destroyed first.
    std::unique_ptr<Workspace> ws;
    // File dialogs are cancelled unless a test names the song they choose.
    test::RecordingWindowOwner owner;
    std::unique_ptr<MainWindow> window;
    MessageRecorder recorder;
    // A second name for the recorder's list: clearing it here empties what Present fills.
    QStringList& messages = recorder.messages;

    // Zoom labels and menu hints share this one line of the edit bar, so a test sees whichever was
    // written last.
    QString Hint() { return window->host().ControlText(song::ToolWindow::EditBar, song::ToolbarHint); }

private slots:
    void init() {
        ws = std::make_unique<Workspace>();
        // The owner is a plain member that lasts through all tests, so it is assigned anew to
        // forget a song chosen by the previous one.
        owner = test::RecordingWindowOwner();
        window = std::make_unique<MainWindow>(*ws, owner);
        messages.clear();
        // Installed before the song is initialised, so a message raised from there on is recorded
        // and cannot stop the test in a modal box.
        window->host().SetMessagePresenter(recorder);
        song::InitSong(*ws->song, window->host());
        // A fixed size, because the scroll range and the page steps checked below depend on the
        // client area.
        window->resize(600, 560);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void cleanup() {
        // The window goes first because it still refers to the workspace.
        window.reset();
        ws.reset();
    }

    void windowShapeAndTitle() {
        QCOMPARE(window->minimumSize(), QSize(420, 480));
        QCOMPARE(window->windowTitle(), QString("Untitled - Tavrelo 3"));
        song::SetModified(ws->document, true, window->host());
        QCOMPARE(window->windowTitle(), QString("*Untitled - Tavrelo 3"));
        // The client area is the piano roll without the scroll bars.
        QCOMPARE(ws->view.clientWidth, window->pianoRoll()->width());
        QCOMPARE(ws->view.clientHeight, window->pianoRoll()->height());
        // The integer division drops a started step of 12 pixels. A client height of 518 gives
        // (518 - 158) / 12 = 30 and a limit of 70; a height of 529 gives the same.
        QCOMPARE(ws->view.maxScrollY, 100 - (ws->view.clientHeight - 158) / 12);
        // The back buffer may be larger than the client area but must cover it, hence no test for
        // equality.
        QCOMPARE(window->renderer().BackBuffer().width() >= ws->view.clientWidth, true);
    }

    void menuStartsWithItsTextsGreyAndChecks() {
        QAction* undo = window->MenuAction(CommandUndo);
        QVERIFY(undo);
        QCOMPARE(undo->text(), QString("&Undo\tCtrl+Z"));
        // Keys that reach the program on every desktop: not Ctrl+Alt+F9 and F10, which the X
        // server takes for console switches.
        QCOMPARE(window->MenuAction(CommandDragNoteToExtend)->text(),
                 QString("  &Drag Note to Extend\tCtrl+Shift+F9"));
        QCOMPARE(window->MenuAction(CommandClickNoteToExtend)->text(),
                 QString("  &Click Note to Extend\tCtrl+Shift+F10"));
        QCOMPARE(window->MenuAction(CommandQuit)->text(), QString("&Quit\tCtrl+Q"));
        QCOMPARE(window->MenuAction(CommandPlayStop)->text(), QString("&Play / Stop\tSpace"));
        QCOMPARE(window->MenuAction(CommandCopyEvents)->text(), QString("Copy &Events\tCtrl+C"));
        QVERIFY(!undo->isEnabled());
        QVERIFY(!window->MenuAction(CommandFirstExistingVolume + 13)->isEnabled());  // "(none)" items
        QVERIFY(!window->MenuAction(CommandExistingVolumeHeading)->isEnabled());  // a heading
        QVERIFY(!window->MenuAction(CommandMenuBarBar)->isEnabled());  // the bar between the menus
        QCOMPARE(window->MenuAction(CommandFirstAddVolume + 2)->text(), QString("  (&3) Fade Out (linear)\tCtrl+3"));
        QVERIFY(window->MenuAction(CommandShowAllTracks)->isChecked());   // Show All Tracks on by default
        QVERIFY(!window->MenuAction(CommandSnapToBeatGrid)->isChecked());  // Snap off by default
        QVERIFY(!window->MenuAction(CommandZoomIn)->isEnabled());  // width 16 at start
        QVERIFY(window->MenuAction(CommandZoomOut)->isEnabled());
        QStringList tops;
        for (QAction* a : window->menuBar()->actions()) tops << a->text();
        // The order counts as well as the texts. The "|" is an entry of the menu bar in its own
        // right, the disabled one checked above.
        QCOMPARE(tops, (QStringList{"&File", "&Song Configuration", "&Edit", "Note Volume (&1)",
                                    "Note Volume (&2)", "|", "&Operations", "&Preferences", "&Help"}));
    }

    void zoomLabelsAndGreyStates() {
        window->Dispatch(CommandZoomInKey);
        // 16 is the widest setting, so zooming in leaves the width alone but still writes the
        // label.
        QCOMPARE(ws->view.noteWidth, 16);
        QCOMPARE(Hint(), QString("[100%]"));
        QVERIFY(!window->MenuAction(CommandZoomIn)->isEnabled());
        // Each step takes 2 from the width and the label is the width over 16: 14 gives 87.5%, 12
        // gives 75%, and so on to 4 with 25%. Six steps lead from one end to the other.
        const char* labels[] = {"[87.5%]", "[75%]", "[62.5%]", "[50%]", "[37.5%]", "[25%]"};
        for (const char* label : labels) {
            window->Dispatch(CommandZoomOutKey);
            QCOMPARE(Hint(), QString(label));
            QVERIFY(window->MenuAction(CommandZoomIn)->isEnabled());
        }
        QCOMPARE(ws->view.noteWidth, 4);
        QVERIFY(!window->MenuAction(CommandZoomOut)->isEnabled());
        // At the lower end a further step leaves the width at 4, even though Dispatch is called
        // directly and the grey menu item cannot hold it back.
        window->Dispatch(CommandZoomOut);
        QCOMPARE(ws->view.noteWidth, 4);
        // An odd width from the settings file keeps the previous label.
        ws->view.noteWidth = 7;
        window->Dispatch(CommandZoomIn);
        // The step is 2 from an odd width as well: 7 becomes 9. That lies between 4 and 16, so
        // both zoom items are enabled.
        QCOMPARE(ws->view.noteWidth, 9);
        QCOMPARE(Hint(), QString("[25%]"));
        QVERIFY(window->MenuAction(CommandZoomIn)->isEnabled());
        QVERIFY(window->MenuAction(CommandZoomOut)->isEnabled());
    }

    void whilePlayingOnlySomeCommandsWork() {
        // The second argument says that the song is playing. Refused commands must answer
        // RefusedWhilePlaying, which differs from Nothing, the answer for a command with no
        // effect.
        QCOMPARE(window->Dispatch(CommandZoomInKey, true), CommandResult::Done);  // F7 zooms
        QCOMPARE(window->Dispatch(CommandFirstSelectTrack + 2, true), CommandResult::Done);  // 3 selects track 3
        // Tracks count from 0, so the third select command gives 2. The choice also moves the
        // track to the front of the melody recency list.
        QCOMPARE(int(ws->song->currentTrack), 2);
        QCOMPARE(ws->recency.melody[0], 2);
        QCOMPARE(window->Dispatch(CommandUndoKey, true), CommandResult::RefusedWhilePlaying);  // Ctrl+Z
        QCOMPARE(window->Dispatch(CommandSongPropertiesKey, true), CommandResult::RefusedWhilePlaying);  // F2
        QCOMPARE(window->Dispatch(CommandOpenKey, true), CommandResult::RefusedWhilePlaying);  // Ctrl+O
        QCOMPARE(window->Dispatch(CommandSelectAllKey, true), CommandResult::RefusedWhilePlaying);
        // Mute switches, the toolbar toggle and the recent files still work; Ctrl+Shift+Home,
        // which opens the first recent file, does not.
        QCOMPARE(window->Dispatch(CommandFirstMuteTrack, true), CommandResult::Done);
        QCOMPARE(window->Dispatch(CommandToggleEditToolbarKey, true), CommandResult::Done);
        QCOMPARE(window->Dispatch(CommandToggleEditToolbar, true), CommandResult::Done);
        QCOMPARE(window->Dispatch(CommandLastRecent, true), CommandResult::Done);
        QCOMPARE(window->Dispatch(CommandFirstRecentKey, true), CommandResult::RefusedWhilePlaying);
        QCOMPARE(window->Dispatch(CommandThemes, true), CommandResult::RefusedWhilePlaying);  // Themes
        QCOMPARE(window->Dispatch(CommandFirstAddVolumeKey + 2, true), CommandResult::RefusedWhilePlaying);  // Ctrl+3
        for (int c : {CommandCopyEvents, CommandCutEvents, CommandPasteEvents})  // Ctrl+C, Ctrl+X, Ctrl+V
            QCOMPARE(window->Dispatch(c, true), CommandResult::RefusedWhilePlaying);
        // Select All was refused above, and this shows that it really did not act before refusing.
        QCOMPARE(ws->selection.track, edit::NoSelection);
        // Dispatched as stopped, so the answer Nothing cannot be the refusal for playing. The
        // unknown number 12345 gets the same answer.
        QCOMPARE(window->Dispatch(CommandFirstAddVolumeAltKey + 5, false), CommandResult::Nothing);  // Ctrl+Alt+5
        QCOMPARE(window->Dispatch(CommandFirstDuplicateShifted, false), CommandResult::Nothing);  // Shift+Num1
        QCOMPARE(window->Dispatch(12345, false), CommandResult::Nothing);
    }

    void stoppedCommandsRun() {
        QCOMPARE(window->Dispatch(CommandSelectAllKey, false), CommandResult::Done);  // Select All
        QCOMPARE(ws->selection.track, 0);
        QCOMPARE(window->Dispatch(CommandCancelSelectionKey, false), CommandResult::Done);  // Esc
        QCOMPARE(ws->selection.track, edit::NoSelection);
        QCOMPARE(window->Dispatch(CommandShowAllTracksKey, false), CommandResult::Done);  // Ctrl+F9
        // The flag behind Show All Tracks and the check mark in the menu must change together.
        QCOMPARE(ws->preferences.drawDouble, 0);
        QVERIFY(!window->MenuAction(CommandShowAllTracks)->isChecked());
        // Every command of the menu runs without a fault; every dialog it opens is cancelled.
        QTimer closer;
        int dialogs = 0;
        // A modal dialog runs its own event loop inside Dispatch, which returns once the dialog is
        // closed. The timer fires in that inner loop and rejects the dialog; without it the test
        // would hang at the first one.
        connect(&closer, &QTimer::timeout, [&dialogs] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && d->isModal()) {
                    ++dialogs;
                    d->done(QDialog::Rejected);
                }
        });
        closer.start(5);
        // Headings and separators are passed over by their kind, and Quit because it would close
        // the window under test. Done, Nothing and a refusal all pass here; NotYet alone fails.
        for (const MenuEntry& e : MainMenuTable())
            if (e.kind == MenuEntryKind::Item && e.command != CommandQuit &&
                e.command != CommandPlayStop)  // Play / Stop would start the song
                QVERIFY(window->Dispatch(e.command, false) != CommandResult::NotYet);
        // Without a lower bound the loop would also pass if the commands had stopped opening their
        // dialogs.
        QVERIFY(dialogs >= 15);
    }

    void editUndoRedoCycleWithTitle() {
        edit::LastDragLength drag{};
        QVERIFY(edit::PutNote(*ws->song, window->host(), 8, 40, false, drag));
        // The track holds the index of its first note in the pool; a negative index would mean
        // that there is no note.
        const int record = ws->song->tracks[0].first;
        QVERIFY(record >= 0);
        const int volume = ws->song->tracks[0].pool[record].volume;
        // F11: volume up by 5 on the current track, with its undo snapshot.
        QCOMPARE(window->Dispatch(CommandCurrentVolumeUpKey, false), CommandResult::Done);
        QCOMPARE(int(ws->song->tracks[0].pool[record].volume), volume + 5);
        QCOMPARE(window->windowTitle(), QString("*Untitled - Tavrelo 3"));
        QVERIFY(window->MenuAction(CommandUndo)->isEnabled());
        // Ctrl+Z, then Ctrl+Y.
        QCOMPARE(window->Dispatch(CommandUndoKey, false), CommandResult::Done);
        // The first index is read again after undo and redo, so the check does not rely on the
        // note staying in the same pool record.
        QCOMPARE(int(ws->song->tracks[0].pool[ws->song->tracks[0].first].volume), volume);
        QVERIFY(window->MenuAction(CommandRedo)->isEnabled());
        QCOMPARE(window->Dispatch(CommandRedoKey, false), CommandResult::Done);
        QCOMPARE(int(ws->song->tracks[0].pool[ws->song->tracks[0].first].volume), volume + 5);
        // Ctrl+3 and menu item 40213 shape the volume the same way.
        window->Dispatch(CommandFirstAddVolumeKey + 2, false);
        const int byKey = ws->song->tracks[0].pool[ws->song->tracks[0].first].volume;
        // Undo brings back the volume that the key command started from. The menu command then
        // works on the same input, and the two results can be compared.
        window->Dispatch(CommandUndoKey, false);
        window->Dispatch(CommandFirstAddVolume + 2, false);
        QCOMPARE(int(ws->song->tracks[0].pool[ws->song->tracks[0].first].volume), byKey);
        // Save, and the title loses its mark.
        QTemporaryDir dir;
        const std::string path = dir.filePath("cycle.tav").toStdString();
        // The song has no name yet, so Save asks the owner for one and gets this path.
        owner.chosenSong = path;
        QCOMPARE(window->Dispatch(CommandSaveKey, false), CommandResult::Done);
        QCOMPARE(window->windowTitle(), QString("cycle.tav - Tavrelo 3"));
        // Saving also enters the song in the recent files, whose menu item shows the file name
        // without its folder.
        QCOMPARE(window->MenuAction(CommandFirstRecent)->text(), QString("  &1 cycle.tav\tCtrl+Shift+Home"));
        // The undo history outlasts a save, and undoing past the saved state sets the mark again.
        window->Dispatch(CommandUndoKey, false);
        QCOMPARE(window->windowTitle(), QString("*cycle.tav - Tavrelo 3"));
    }

    void resolutionGoesBackToTheStart() {
        // Scrolled away from 0 first, so that the return to the start can be seen.
        window->SetScrollX(40);
        QCOMPARE(window->Dispatch(CommandIncreaseResolution2, false), CommandResult::Done);
        QCOMPARE(int(ws->song->stepsPerBeat), 8);
        QCOMPARE(ws->view.scrollX, 0);
        // The limit uses the new resolution: 4 * 8 * 999 = 31968.
        QCOMPARE(ws->view.maxScrollX, 4 * 8 * 999);
        QCOMPARE(window->windowTitle(), QString("*Untitled - Tavrelo 3"));
    }

    void droppedFileOpens() {
        QTemporaryDir dir;
        const QString path = dir.filePath("dropped.tav");
        auto other = std::make_unique<song::Song>();
        // A recognisable value: finding 64 in the workspace afterwards shows that the song came
        // from the file.
        other->wait = 64;
        QVERIFY(song::SaveSongFile(*other, path.toStdString()).ok());
        window->StartupDone();  // drops are taken once start-up is through
        QVERIFY(window->acceptDrops());
        QVERIFY(DropFile(window.get(), path));
        QCOMPARE(window->windowTitle(), QString("dropped.tav - Tavrelo 3"));
        QCOMPARE(int(ws->song->wait), 64);
        // A file that is no song is refused with text 64 / caption 14.
        const QString junk = dir.filePath("junk.tav");
        QFile f(junk);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a song");
        f.close();
        // The result is not checked, since the refusal shows in the message. The title after it
        // proves that the open song was kept.
        DropFile(window.get(), junk);
        QCOMPARE(messages, QStringList{"64/14"});
        QCOMPARE(window->windowTitle(), QString("dropped.tav - Tavrelo 3"));
    }

    // A dropped MIDI file is imported: a new, unsaved song named after it.
    void droppedMidiFileImports() {
        QTemporaryDir dir;
        const QString path = dir.filePath("tune.mid");
        test::TrackBytes t;
        // 400000 microseconds per quarter note is 150 BPM. The note starts at tick 0 and ends 96
        // ticks later, one quarter note at the 96 ticks per quarter given to Smf.
        t.Tempo(0, 400000).Ev(0, {0x90, 60, 100}).Ev(96, {0x80, 60, 0}).End();
        const test::Bytes bytes = test::Smf(0, 96, {t});
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        f.close();
        window->StartupDone();
        QVERIFY(DropFile(window.get(), path));
        QCOMPARE(messages, QStringList());
        QCOMPARE(window->windowTitle(), QString("*tune.tav - Tavrelo 3"));
        // A beat of 400 ms divided into 4 steps gives 100 ms for a step.
        QCOMPARE(int(ws->song->wait), 100);
        QCOMPARE(song::CountNotes(*ws->song, 0), 1);
        QVERIFY(messages.isEmpty());
    }

    void everyAcceleratorReachesAWorkingCommand() {
        QTimer closer;
        connect(&closer, &QTimer::timeout, [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && d->isModal()) d->done(QDialog::Rejected);
        });
        // Accelerators open dialogs too, and each would block Dispatch until this timer rejects
        // it.
        closer.start(5);
        for (const Accelerator& a : AcceleratorTable()) {
            if (a.command == CommandQuitKey) continue;  // closes the window
            const CommandResult r = window->Dispatch(a.command, false);
            // QFAIL leaves the test at the first such command, so its number is put into the
            // message.
            if (r == CommandResult::NotYet) QFAIL(qPrintable(QString("command %1 does nothing yet").arg(a.command)));
        }
    }

    void menuHints() {
        window->ShowMenuHint(CommandZoomIn);
        QCOMPARE(Hint(), QString("Expands the display area."));
        ws->document.songPath = "/songs/tune.tav";
        window->ShowMenuHint(CommandSave);
        QCOMPARE(Hint(), QString("/songs/tune.tav"));
        window->ShowMenuHint(CommandNew);
        // A command without a hint must empty the line, or the path shown for Save would stay.
        QCOMPARE(Hint(), QString());
        ws->recent.AddRecentFile("/songs/old.tav", window->host());
        window->ShowMenuHint(CommandFirstRecent);
        QCOMPARE(Hint(), QString("/songs/old.tav"));
    }

    // The menu holding a command's item.
    QMenu* MenuOf(int command) {
        // An action lists all objects it was added to, which need not be menus, so the cast picks
        // the first that is one. An action in no menu gives null, which callers check.
        for (QObject* o : window->MenuAction(command)->associatedObjects())
            if (auto* m = qobject_cast<QMenu*>(o)) return m;
        return nullptr;
    }

    // Grey items are highlighted like the others, so their hints show; clicking one does nothing.
    void greyItemsShowTheirHints_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("hint");
        QTest::newRow("existing notes only") << int(CommandExistingVolumeHeading) << "Manipulates the Vol of each existing note in the selected range.";
        QTest::newRow("add volume events") << int(CommandAddVolumeHeading) << "Add a dummy note for the length of the note in the selection.";
        QTest::newRow("resolution note") << int(CommandResolutionHeading) << "*Please be careful when using it.";
    }
    void greyItemsShowTheirHints() {
        QFETCH(int, command);
        QFETCH(QString, hint);
        QAction* item = window->MenuAction(command);
        QVERIFY(!item->isEnabled());
        QMenu* menu = MenuOf(command);
        QVERIFY(menu);
        // popup returns at once, where exec would wait for a choice and keep the test from moving
        // the mouse.
        menu->popup(window->mapToGlobal(QPoint(20, 20)));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        QTest::mouseMove(menu, menu->actionGeometry(item).center());
        QTRY_COMPARE(Hint(), hint);
        QCOMPARE(menu->activeAction(), item);
        // The spy is made before the click and counts from there, so 0 means that the click on the
        // disabled item triggered nothing.
        QSignalSpy triggered(item, &QAction::triggered);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        QCOMPARE(triggered.count(), 0);
        menu->hide();
    }

    // The hint line is cleared when the menus close or a menu title of the bar is highlighted.
    void hintLineIsCleared() {
        QMenu* edit = MenuOf(CommandExistingVolumeHeading);
        QVERIFY(edit);
        edit->popup(window->mapToGlobal(QPoint(20, 20)));
        QVERIFY(QTest::qWaitForWindowExposed(edit));
        edit->setActiveAction(window->MenuAction(CommandExistingVolumeHeading));
        QCOMPARE(Hint(), window->StringText(86));
        edit->hide();
        QCOMPARE(Hint(), QString());

        // Leaving a submenu for an item of its parent keeps that item's hint.
        QMenu* preferences = MenuOf(CommandShowAllTracks);
        QAction* memory = nullptr;
        for (QAction* a : preferences->actions())
            if (a->menu()) memory = a;
        QVERIFY(memory);
        preferences->popup(window->mapToGlobal(QPoint(20, 20)));
        QVERIFY(QTest::qWaitForWindowExposed(preferences));
        preferences->setActiveAction(memory);
        // Submenus open and close after a delay, so both changes are waited for.
        QTRY_VERIFY(memory->menu()->isVisible());
        preferences->setActiveAction(window->MenuAction(CommandShowAllTracks));
        QTRY_VERIFY(!memory->menu()->isVisible());
        // Checked after the submenu has gone, because its closing must not wipe the hint of the
        // item highlighted in the meantime.
        QCOMPARE(Hint(), window->StringText(89));
        preferences->hide();
        QCOMPARE(Hint(), QString());

        // Puts a text on the line first; otherwise the empty line after the mouse move would prove
        // nothing.
        window->ShowMenuHint(CommandZoomIn);
        QAction* title = window->menuBar()->actions().at(0);
        const QPointF at = window->menuBar()->actionGeometry(title).center();
        // A move with no button held is a mere hover. It is sent straight to the menu bar, so it
        // does not depend on where the real pointer is.
        QMouseEvent move(QEvent::MouseMove, at, window->menuBar()->mapToGlobal(at), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(window->menuBar(), &move);
        QCOMPARE(Hint(), QString());
    }

    // A window maximised after being shown stores its outer corner, as an unmaximised one does.
    void maximisedPlaceIsTheOuterCorner() {
        window->move(30, 40);
        // The window system may carry out a move later, so the position is waited for before it is
        // stored.
        QTRY_COMPARE(window->pos(), QPoint(30, 40));
        window->WriteSettings();
        QCOMPARE(ws->settings.mainWindow.left, 30);
        QCOMPARE(ws->settings.mainWindow.top, 40);
        // Taken before maximising, since afterwards size() gives the maximised size. The stored
        // size must be the one to return to.
        const QSize size = window->size();
        window->showMaximized();
        QTRY_VERIFY(window->isMaximized());
        window->WriteSettings();
        QCOMPARE(ws->settings.mainWindow.windowState, 1);
        QCOMPARE(ws->settings.mainWindow.left, 30);
        QCOMPARE(ws->settings.mainWindow.top, 40);
        QCOMPARE(ws->settings.mainWindow.width, size.width());
        QCOMPARE(ws->settings.mainWindow.height, size.height());
    }

    void scrollingFollowUps() {
        window->ScrollHorizontal(ScrollPageForward);
        QCOMPARE(ws->view.scrollX, 16);
        // The scroll bar must follow the view when the scrolling did not start from the bar.
        QCOMPARE(window->horizontalBar()->value(), 16);
        QCOMPARE(window->host().ControlText(song::ToolWindow::Player, 1006), QString("1"));
        QCOMPARE(window->host().ControlText(song::ToolWindow::Player, 1005), QString("0"));
        window->ScrollByArrowKey(ArrowRight);
        QCOMPARE(window->host().ControlText(song::ToolWindow::Player, 1005), QString("1"));
        window->ScrollVertical(ScrollPageForward);
        QCOMPARE(ws->view.scrollY, 45);
        QCOMPARE(window->verticalBar()->value(), 45);
        // The bar's own actions go through the same scroll codes.
        window->horizontalBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
        // Paging back lands on 16 again, the place the first page forward reached.
        QCOMPARE(ws->view.scrollX, 16);
        QCOMPARE(window->horizontalBar()->value(), 16);
    }

    void commandLineSong() {
        QTemporaryDir dir;
        const std::string path = dir.filePath("song.tav").toStdString();
        auto other = std::make_unique<song::Song>();
        other->wait = 90;
        QVERIFY(song::SaveSongFile(*other, path).ok());
        QVERIFY(window->OpenCommandLineSong(QString::fromStdString(path)));
        QCOMPARE(window->windowTitle(), QString("song.tav - Tavrelo 3"));
        QCOMPARE(int(ws->song->wait), 90);
        // The track tool window must show the loaded value as well, not just the song hold it.
        QCOMPARE(window->host().ControlText(song::ToolWindow::Track, 1004), QString("90"));

        // A file that passes the probe but is corrupt leaves the song and its name alone.
        const QString bad = dir.filePath("bad.tav");
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Tav-02 and nothing more");
        f.close();
        QVERIFY(!window->OpenCommandLineSong(bad));
        // Here the damaged file gives text 12, while the file dropped in droppedFileOpens, which
        // is no song at all, gives text 64.
        QCOMPARE(messages, QStringList{"12/14"});
        QCOMPARE(window->windowTitle(), QString("song.tav - Tavrelo 3"));
        QCOMPARE(int(ws->song->wait), 90);
        // A path with no file behind it returns false, just like a damaged song.
        QVERIFY(!window->OpenCommandLineSong(dir.filePath("missing.tav")));
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
