// SPDX-License-Identifier: GPL-3.0-or-later
// Events on the system clipboard: our format and its text form, what is not ours, and the main
// window's Cut, Copy and Paste Events through it with the message of a refused paste.
#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <limits>
#include <memory>

#include "edit/clip_commands.h"
#include "edit/event_list_helpers.h"
#include "edit/event_clip_codec.h"
#include "editor/command.h"
#include "song/song.h"
#include "ui/main_window.h"
#include "ui/system_event_clipboard.h"
#include "recording_window_owner.h"

using namespace tav;
using namespace tav::ui;
using namespace tav::editor;

namespace {

const QString Mime = QString::fromLatin1(edit::EventClipMimeType.data(), qsizetype(edit::EventClipMimeType.size()));

edit::EventClip TwoTrackClip() {
    edit::EventClip clip;
    clip.span = 32;
    clip.tracks = {{2, {{0, 4, 40, 200, 6}, {8, 2, 43, song::NoValue, song::NoValue}}}, {9, {{31, 1, 12, 100, 3}}}};
    return clip;
}

}  // namespace

class SystemEventClipboardTest : public QObject {
    Q_OBJECT

private slots:
    void clipAndTextGoToTheClipboard() {
        const edit::EventClip clip = TwoTrackClip();
        SystemEventClipboard copying;
        copying.Put(clip);
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data && data->hasFormat(Mime));
        QCOMPARE(data->text(), QString::fromStdString(edit::ClipText(clip)));
        // Any other editor's clipboard object reads the same clip back.
        const SystemEventClipboard pasting;
        const ClipboardRead read = pasting.Get();
        QVERIFY(!read.unreadable);
        QVERIFY(read.clip && *read.clip == clip);
    }

    void whatIsNotOursIsNoClip() {
        QGuiApplication::clipboard()->setText("C-4 D-4 E-4");
        const SystemEventClipboard board;
        QVERIFY(!board.Get().clip);
        QVERIFY(!board.Get().unreadable);
        QGuiApplication::clipboard()->clear();
        QVERIFY(!board.Get().clip);
        // Our format with bytes that do not decode: unreadable, not a clip.
        auto* data = new QMimeData;
        QByteArray bytes = QByteArray::fromStdString(std::string(edit::ClipText(TwoTrackClip())));
        data->setData(Mime, bytes);
        QGuiApplication::clipboard()->setMimeData(data);
        QVERIFY(!board.Get().clip);
        QVERIFY(board.Get().unreadable);
    }

    void mainWindowCopiesCutsAndPastes() {
        Workspace ws;
        test::RecordingWindowOwner owner;
        MainWindow window(ws, owner);
        song::InitSong(*ws.song, window.host());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        test::AddEvent(*ws.song, 0, test::NoteAt(2, 2, 40));
        test::AddEvent(*ws.song, 0, test::NoteAt(9, 2, 45));
        ws.selection = {0, 0, 15, 0};
        QCOMPARE(window.Dispatch(CommandCopyEvents), CommandResult::Done);
        // A one-track copy pastes onto the current track at the view's left edge.
        ws.song->currentTrack = 4;
        ws.view.scrollX = 48;
        QCOMPARE(window.Dispatch(CommandPasteEvents), CommandResult::Done);
        QCOMPARE(song::CountNotes(*ws.song, 4, 48, 63), 2);
        QCOMPARE(song::CountNotes(*ws.song, 4, 50, 50), 1);
        QVERIFY(ws.document.songModified);
        // Cut leaves the range empty and one undo brings it back.
        QCOMPARE(window.Dispatch(CommandCutEvents), CommandResult::Done);
        QCOMPARE(song::CountNotes(*ws.song, 0), 0);
        QCOMPARE(window.Dispatch(CommandUndo), CommandResult::Done);
        QCOMPARE(song::CountNotes(*ws.song, 0), 2);

        // A paste beyond the song's last step is refused with a message and changes nothing.
        ws.view.scrollX = std::numeric_limits<int>::max() - 4;
        QString caption, text;
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                    caption = box->windowTitle();
                    text = box->text();
                    box->accept();
                }
        });
        QCOMPARE(window.Dispatch(CommandPasteEvents), CommandResult::Done);
        QCOMPARE(caption, QString::fromLatin1(edit::PasteCaption.data(), qsizetype(edit::PasteCaption.size())));
        QCOMPARE(text, QString::fromStdString(edit::PasteRefusalText({edit::PasteRefusal::PastLastStep})));
        QCOMPARE(song::CountNotes(*ws.song, 4), 2);
    }
};

QTEST_MAIN(SystemEventClipboardTest)
#include "system_event_clipboard_test.moc"
