// SPDX-License-Identifier: GPL-3.0-or-later
// The MIDI export dialog, the themes dialog, the help window and the about box.
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

#include "dialog_fixture.h"
#include "editor/workspace.h"
#include "support/recording_host.h"
#include "ui/about_dialog.h"
#include "ui/dialog_commands.h"
#include "ui/help_window.h"
#include "ui/message_box_caption.h"
#include "ui/midi_export_dialog.h"
#include "ui/themes_dialog.h"

using namespace tav;

namespace {

using Fixture = test::DialogFixture;

template <typename T>
T* Find(QWidget& w, int control) {
    // Controls carry their number as object name, so 1004 is looked up as "1004" at any depth. The
    // result is null when no child has both that number and type T.
    return w.findChild<T*>(QString::number(control));
}

}  // namespace

// The slots share no members: each builds the fixture or services it needs, so one can be run
// alone or moved without affecting the others.
class ShellDialogTest : public QObject {
    Q_OBJECT
private slots:
    void programNames() {
        // The number is padded to three digits; 0 and 127 are the two ends of the 128 entries in
        // each program list.
        QCOMPARE(ui::ProgramItemText(0), QStringLiteral("000 Acoustic Grand Piano"));
        QCOMPARE(ui::ProgramItemText(80), QStringLiteral("080 Lead 1 (square)"));
        QCOMPARE(ui::ProgramItemText(127), QStringLiteral("127 Gunshot"));
        QCOMPARE(ui::Program16ButtonText(), QStringLiteral("All [16: Organ]"));
    }

    void midiPanelFillsButtonsAndAccepts() {
        Fixture f;
        QTemporaryDir dir;
        // The suggested file comes from the song's path: same folder and base name, with .mid in
        // place of .tav.
        f.ws.document.songPath = dir.filePath("tune.tav").toStdString();
        f.ws.document.songUntitled = false;
        // The list of a track has the number 1201 + track: track 3 is 1204, track 5 is 1206. Track
        // 3 is given no program here and so takes its wave number 33, while the 7 set for track 5
        // is kept.
        f.ws.song->track(3).waveNumber = 33;
        f.ws.midiExport.repeat = 4;
        f.ws.midiExport.title = "Title";
        f.ws.midiExport.program[5] = 7;
        ui::MidiExportDialog d(f.context);
        QCOMPARE(d.windowTitle(), QStringLiteral("MIDI Export"));
        QCOMPARE(d.selectedFiles().value(0), dir.filePath("tune.mid"));
        QCOMPARE(Find<QLineEdit>(d, 1004)->text(), QStringLiteral("4"));
        QCOMPARE(Find<QLineEdit>(d, 1006)->text(), QStringLiteral("Title"));
        QCOMPARE(Find<QComboBox>(d, 1204)->currentIndex(), 33);  // follows the waveform
        // The workspace already holds the 33 at this point, before anything has been accepted.
        QCOMPARE(f.ws.midiExport.program[3], 33);            // and keeps it
        QCOMPARE(Find<QComboBox>(d, 1206)->currentIndex(), 7);
        QCOMPARE(Find<QComboBox>(d, 1201)->count(), 128);

        // Each button overwrites what the one before it set: 1212 puts 80 in every list, 1211 puts
        // in 16, and 1210 copies the choice of list 1201, here 3, to all of them.
        Find<QAbstractButton>(d, 1212)->click();
        for (int id : ui::ProgramLists) QCOMPARE(Find<QComboBox>(d, id)->currentIndex(), 80);
        Find<QAbstractButton>(d, 1211)->click();
        QCOMPARE(Find<QComboBox>(d, 1208)->currentIndex(), 16);
        Find<QComboBox>(d, 1201)->setCurrentIndex(3);
        Find<QAbstractButton>(d, 1210)->click();
        for (int id : ui::ProgramLists) QCOMPARE(Find<QComboBox>(d, id)->currentIndex(), 3);
        // No particular program is expected from this button, only that every list ends on a real
        // entry from 0 to 127 and not on -1.
        Find<QAbstractButton>(d, 1213)->click();
        for (int id : ui::ProgramLists) {
            const int p = Find<QComboBox>(d, id)->currentIndex();
            QVERIFY(p >= 0 && p < 128);
        }

        // The repeat count is cut to 65535 on accepting. An empty choice (-1) in list 1202, track
        // 1, is stored as FollowWaveform and not as a program number.
        Find<QLineEdit>(d, 1004)->setText("99999999");
        Find<QLineEdit>(d, 1005)->setText("(C) 2024 Me");
        Find<QComboBox>(d, 1202)->setCurrentIndex(-1);
        // tune.mid does not exist in the fresh folder, so no overwrite question comes up and a
        // single call is enough.
        d.accept();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.ChosenPath(), dir.filePath("tune.mid"));
        QCOMPARE(f.ws.midiExport.repeat, 65535);
        QCOMPARE(f.ws.midiExport.copyright, std::string("(C) 2024 Me"));
        QCOMPARE(f.ws.midiExport.program[1], sound::FollowWaveform);
        QCOMPARE(f.ws.settings.midiExport.repeat, 65535);
        QCOMPARE(f.ws.settings.midiExport.author, std::string("(C) 2024 Me"));
    }

    void midiRepeatBelowOneAndOverwriteQuestion() {
        Fixture f;
        QTemporaryDir dir;
        const QString path = dir.filePath("old.mid");
        QFile existing(path);
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write("x");
        // The file has to exist on disk before accept() is called, since its presence is what
        // brings up the question.
        existing.close();
        ui::MidiExportDialog d(f.context);
        d.selectFile(path);
        Find<QLineEdit>(d, 1004)->setText("0");
        // The answer must be in place before accept() asks. After No the chosen path stays empty
        // and the same dialog can be accepted again; after Yes it takes the path. The repeat of 0
        // is raised to 1, the lower end of the range.
        f.host.answers = {song::AnswerNo};
        d.accept();
        QCOMPARE(f.host.Messages(), (std::vector<std::string>{"34/29"}));
        QVERIFY(d.ChosenPath().isEmpty());
        f.host.answers = {song::AnswerYes};
        d.accept();
        QCOMPARE(d.ChosenPath(), path);
        QCOMPARE(f.ws.midiExport.repeat, 1);
    }

    void themesListFoldersAndChoose() {
        Fixture f;
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("Dark Night"));
        QFile plain(dir.filePath("notes.txt"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        int applied = 0;
        f.services.applyTheme = [&applied] { ++applied; };
        QString opened;
        bool fileManager = true;
        // The lambda captures by reference, so changing fileManager later changes what the next
        // click on the same dialog gets back.
        f.services.openFolder = [&](const QString& folder) {
            opened = folder;
            return fileManager;
        };
        // This path matches no folder in the list, so the dialog must open with no current row.
        f.ws.currentThemePath = "/somewhere";
        {
            ui::ThemesDialog d(f.context, dir.path());
            // Two rows: the built-in default and the one folder. The plain file notes.txt is not
            // listed.
            QCOMPARE(d.List()->count(), 2);
            QCOMPARE(d.List()->item(0)->text(), QStringLiteral("Tavrelo 3 (default)"));
            QCOMPARE(d.List()->item(1)->text(), QStringLiteral("Dark Night"));
            QCOMPARE(d.List()->currentItem(), nullptr);
            Find<QAbstractButton>(d, 4)->click();
            QCOMPARE(opened, dir.path());
            // Without a file manager a message names the folder.
            fileManager = false;
            QString told;
            // The click below does not return while the message box is open, so its closing has to
            // be queued first; the timer fires inside the box's own event loop. If no box appears,
            // told stays empty and the check fails.
            QTimer::singleShot(0, [&told] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    told = box->text();
                    box->accept();
                }
            });
            Find<QAbstractButton>(d, 4)->click();
            QVERIFY2(told.contains(QDir::toNativeSeparators(dir.path())), qPrintable(told));
            Find<QAbstractButton>(d, 1)->click();  // nothing chosen: built-in pictures
            QCOMPARE(f.ws.currentThemePath, std::string());
            QCOMPARE(applied, 1);
        }
        {
            ui::ThemesDialog d(f.context, dir.path());
            d.List()->setCurrentRow(1);
            Find<QAbstractButton>(d, 1)->click();
            QCOMPARE(QString::fromStdString(f.ws.currentThemePath), dir.filePath("Dark Night"));
        }
        {
            ui::ThemesDialog d(f.context, dir.path());
            d.List()->setCurrentRow(1);
            // Row 1 is the theme already in use, so the path would be the same even if this button
            // applied it. The count is the real proof: one from each of the two earlier dialogs,
            // and none from this one.
            Find<QAbstractButton>(d, 2)->click();
            QCOMPARE(applied, 2);
            QCOMPARE(QString::fromStdString(f.ws.currentThemePath), dir.filePath("Dark Night"));
        }
    }

    void helpIsCreatedOnceAndKeepsItsPlace() {
        Fixture f;
        QWidget owner;
        ui::DialogContext context(f.ws, f.host, f.services, &owner);
        ui::OpenHelp(context);
        // A QPointer turns null if the window is deleted, so the later comparison proves that
        // closing only hid it and that the second OpenHelp showed the same window.
        QPointer<ui::HelpWindow> first = context.help;
        QVERIFY(first);
        QVERIFY(first->isVisible());
        QVERIFY(first->Text()->toPlainText().contains("Default Pan/Volume"));
        QVERIFY(first->Text()->isReadOnly());
        // A size below the minimum is raised to it. The later 700 x 400 leaves the guide longer
        // than the window, so that there is something to scroll.
        first->resize(100, 100);
        QCOMPARE(first->size(), QSize(ui::HelpMinimumWidth, ui::HelpMinimumHeight));
        first->resize(700, 400);
        QScrollBar* bar = first->Text()->verticalScrollBar();
        // The scroll range is only known once the text has been laid out. Setting 100 earlier
        // would be cut to the smaller maximum and the position check would fail.
        QTRY_VERIFY(bar->maximum() > 100);
        bar->setValue(100);
        QTest::keyClick(first, Qt::Key_Escape);
        QVERIFY(!first->isVisible());
        ui::OpenHelp(context);
        QCOMPARE(context.help, first);
        QVERIFY(first->isVisible());
        QCOMPARE(bar->value(), 100);
        Find<QAbstractButton>(*first, 2)->click();
        QVERIFY(!first->isVisible());
    }

    void messageBoxesAreWideEnoughForTheirCaption() {
        // A short text under a short caption, and a caption longer than its text.
        for (const auto& [caption, text] : {std::pair{"Notice", "Canceled."}, {"Notice (Frequency)", "OK."}}) {
            QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(caption), QString::fromLatin1(text),
                            QMessageBox::Ok);
            // QMessageBox sizes itself by its contents and not by its title, so the width has to
            // be fitted before the box is shown.
            ui::FitCaption(box);
            box.show();
            QVERIFY(QTest::qWaitForWindowExposed(&box));
            QVERIFY2(box.width() >= ui::CaptionWidth(box), caption);
            // The caption is measured in bold, and over 100 pixels must remain beside it: a
            // caption 60 pixels wide needs a CaptionWidth above 160.
            QFont bold = box.font();
            bold.setBold(true);
            QVERIFY(ui::CaptionWidth(box) > QFontMetrics(bold).horizontalAdvance(QString::fromLatin1(caption)) + 100);
        }
    }

    void aboutMeowsAndClosesOnlyWithOk() {
        int meows = 0;
        test::RecordingServices services;
        // Only the sound named CAT counts; any other name adds 0.
        services.playSystemSound = [&meows](std::string_view name) { meows += name == "CAT"; };
        ui::AboutDialog d(nullptr, services);
        QCOMPARE(d.windowTitle(), QStringLiteral("About Tavrelo"));
        QStringList texts;
        for (QLabel* l : d.findChildren<QLabel*>()) texts << l->text();
        QVERIFY(texts.contains("Tavrelo ver.3.0.4"));
        QVERIFY(texts.contains("2023 / 08 / 03"));
        d.show();
        Find<QAbstractButton>(d, 1048)->click();
        Find<QAbstractButton>(d, 1048)->click();
        // Exactly two, one per click: building and showing the box directly plays nothing. The
        // sound on opening belongs to the command, tested in aboutCommandMeowsOnOpening.
        QCOMPARE(meows, 2);
        QTest::keyClick(&d, Qt::Key_Escape);
        d.close();
        // One check covers both attempts, because a box hidden by Escape would still be hidden
        // after close().
        QVERIFY(d.isVisible());
        Find<QAbstractButton>(d, 1)->click();
        QVERIFY(!d.isVisible());
    }

    void aboutCommandMeowsOnOpening() {
        Fixture f;
        QStringList sounds;
        f.services.playSystemSound = [&sounds](std::string_view name) { sounds << QString::fromUtf8(name.data(), int(name.size())); };
        // RunDialogCommand returns only after the modal box is closed, so the click on its button
        // is queued beforehand and runs in the box's event loop.
        QTimer::singleShot(0, [] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(d);
            d->findChild<QAbstractButton*>("1")->click();
        });
        QVERIFY(ui::RunDialogCommand(40018, f.context));
        // The whole list is compared, so a second sound, on opening or on closing with the button,
        // would fail the test.
        QCOMPARE(sounds, QStringList{"CAT"});
    }
};

QTEST_MAIN(ShellDialogTest)
#include "shell_dialog_test.moc"
