// SPDX-License-Identifier: GPL-3.0-or-later
// Opens every dialog, checks that no control is clipped by or overlaps another, and saves a
// picture of each (into TAVRELO_SCREENSHOT_DIR when set, else a temporary folder).
#include <QAbstractButton>
#include <QDir>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

#include "editor/workspace.h"
#include "recording_services.h"
#include "support/recording_host.h"
#include "ui/about_dialog.h"
#include "ui/copy_dialog.h"
#include "ui/default_pan_volume_dialog.h"
#include "ui/delete_dialog.h"
#include "ui/dialog_commands.h"
#include "ui/help_window.h"
#include "ui/instruments_dialog.h"
#include "ui/memory_usage_dialog.h"
#include "ui/midi_export_dialog.h"
#include "ui/multi_copy_dialog.h"
#include "ui/range_modifier_dialog.h"
#include "ui/song_properties_dialog.h"
#include "ui/swap_dialog.h"
#include "ui/themes_dialog.h"
#include "ui/wav_export_dialog.h"

using namespace tav;

namespace {

// Controls that do the work: the leaves a user sees (not containers).
bool IsLeaf(const QWidget* w) {
    // isVisible() is false until the dialog has been shown, so LayoutProblems finds nothing in a
    // dialog that Shoot has not shown yet. inherits() also matches subclasses. A QTextBrowser or a
    // scroll bar matches no class here and goes unchecked.
    return w->isVisible() && !w->isWindow() &&
           (qobject_cast<const QAbstractButton*>(w) || w->inherits("QLineEdit") || w->inherits("QLabel") ||
            w->inherits("QAbstractItemView") || w->inherits("QComboBox") || w->inherits("QSlider"));
}

QRect InWindow(const QWidget* w) {
    // geometry() counts from a widget's own parent, so controls in different group boxes can only
    // be compared after mapping to the window.
    return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
}

// Every problem of the dialog's layout as text: a control outside its parent, or two controls
// of one window that cover each other.
QStringList LayoutProblems(QWidget& dialog) {
    QStringList problems;
    QList<QWidget*> leaves;
    for (QWidget* w : dialog.findChildren<QWidget*>()) {
        // findChildren goes through all levels, so it also returns the children of windows nested
        // in this one; they have their own coordinates and are left out.
        if (!IsLeaf(w) || w->window() != &dialog) continue;
        // Inside the file dialog, Qt's own controls are its business.
        if (qobject_cast<QFileDialog*>(&dialog) && !w->objectName().toInt()) continue;
        const QWidget* parent = w->parentWidget();
        // Both rectangles are in the parent's coordinates. In a parent 100 wide, a control at x 90
        // with width 20 ends at 110 and is reported.
        if (!parent->rect().contains(w->geometry()))
            problems << QStringLiteral("%1 '%2' clipped").arg(w->metaObject()->className(), w->objectName());
        if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
            // The ampersand marks the mnemonic and is not drawn, so it must not count towards the
            // width. Text 40 pixels wide needs a button of at least 48; a button without text
            // passes.
            const int text = b->fontMetrics().horizontalAdvance(QString(b->text()).remove(QLatin1Char('&')));
            if (!b->text().isEmpty() && (b->width() < text + 8 || b->height() < b->fontMetrics().height()))
                problems << QStringLiteral("button '%1' smaller than its text").arg(w->objectName());
        }
        leaves << w;
    }
    // Each pair is tested once. Controls that only touch do not intersect: one covers x 0 to 9,
    // the next starts at 10. A control inside another, such as the line edit of an editable combo
    // box, is no overlap.
    for (int i = 0; i < leaves.size(); ++i)
        for (int j = i + 1; j < leaves.size(); ++j)
            if (InWindow(leaves[i]).intersects(InWindow(leaves[j])) && !leaves[i]->isAncestorOf(leaves[j]) &&
                !leaves[j]->isAncestorOf(leaves[i]))
                problems << QStringLiteral("'%1' overlaps '%2'").arg(leaves[i]->objectName(), leaves[j]->objectName());
    return problems;
}

}  // namespace

class ScreenshotDialogTest : public QObject {
    Q_OBJECT
private:
    editor::Workspace ws;
    test::RecordingHost host;
    test::RecordingServices services;
    // Members are initialised in the order they are declared, so the context has to stay below the
    // three objects it is built from.
    ui::DialogContext context{ws, host, services, nullptr};
    QTemporaryDir temp;
    QString folder;

    // By default a failed QVERIFY returns from this helper only: the test is marked as failed, but
    // everyDialog goes on to the next dialog. The layout check comes before the grab, so a dialog
    // with a problem leaves no picture.
    void Shoot(QWidget& dialog, const QString& name) {
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::qWait(50);
        const QStringList problems = LayoutProblems(dialog);
        QVERIFY2(problems.isEmpty(), qPrintable(name + ": " + problems.join("; ")));
        const QImage picture = dialog.grab().toImage();
        QVERIFY(!picture.isNull());
        QVERIFY(picture.save(QDir(folder).filePath(name + ".png")));
        if (qEnvironmentVariableIsSet("TAVRELO_SCREENSHOT_PAUSE")) QTest::qWait(1500);
        dialog.hide();
    }

private slots:
    void initTestCase() {
        // Without the variable the pictures lie in temp, which is deleted together with the test
        // object.
        folder = qEnvironmentVariable("TAVRELO_SCREENSHOT_DIR", temp.path());
        QDir().mkpath(folder);
        ws.selection = {0, 16, 47, 0};
        services.waveBankBytes = [] {
            // The bank holds 100 blocks of 256 samples, each a rising ramp from -128. The step is
            // n % 7 + 1: block 0 rises once to 127, while block 1 steps by 2, reaches 126 at i =
            // 127 and starts again at 128.
            QByteArray bank(25600, 0);
            for (int n = 0; n < 100; ++n)
                for (int i = 0; i < 256; ++i)
                    bank[n * 256 + i] = static_cast<char>(((i * (n % 7 + 1)) % 256) - 128);
            return bank;
        };
    }

    // Each dialog has its own block, so it is destroyed before the next one is built on the same
    // workspace. The names must differ, since each becomes a file name and a repeated one would
    // overwrite a picture.
    void everyDialog() {
        {
            ui::DefaultPanVolumeDialog d(context);
            Shoot(d, "default_pan_volume");
        }
        {
            ui::MemoryUsageDialog d(context);
            Shoot(d, "memory_usage");
        }
        {
            ui::CopyDialog d(context);
            Shoot(d, "copy");
        }
        {
            ui::MultiCopyDialog d(context);
            Shoot(d, "multi_copy");
        }
        {
            ui::DeleteDialog d(context);
            Shoot(d, "delete");
        }
        {
            ui::RangeModifierDialog d(context, edit::ModifierDialog::Volume);
            Shoot(d, "volume");
        }
        {
            ui::RangeModifierDialog d(context, edit::ModifierDialog::Transpose);
            Shoot(d, "transpose");
        }
        {
            ui::SwapDialog d(context);
            Shoot(d, "swap");
        }
        {
            ui::SongPropertiesDialog d(context);
            Shoot(d, "song_properties");
        }
        {
            ui::MidiExportDialog d(context);
            Shoot(d, "midi_export");
        }
        {
            ui::InstrumentsDialog d(context);
            Shoot(d, "instruments");
        }
        {
            // The subfolder must exist before the dialog is built for the list to show a theme
            // besides the default. Declared first, the folder also outlives the dialog.
            QTemporaryDir themes;
            QDir(themes.path()).mkdir("Night");
            ui::ThemesDialog d(context, themes.path());
            Shoot(d, "themes");
        }
        {
            ui::WavExportDialog d(editor::WavExportOptions{}, *ws.song, nullptr);
            Shoot(d, "wav_export");
        }
        {
            ui::HelpWindow d(nullptr);
            Shoot(d, "help");
            // One more picture per page of the guide, so all of it can be read.
            d.show();
            QVERIFY(QTest::qWaitForWindowExposed(&d));
            QScrollBar* bar = d.Text()->verticalScrollBar();
            // help.png is page 1, so numbering starts at 2. setValue stops at the maximum: with
            // maximum 1000 and page step 400 the bar goes to 400, 800 and 1000, giving help_2 to
            // help_4. The limit of 40 ends the loop if the bar never gets there.
            for (int page = 2; bar->value() < bar->maximum() && page < 40; ++page) {
                bar->setValue(bar->value() + bar->pageStep());
                QTest::qWait(20);
                QVERIFY(d.grab().toImage().save(QDir(folder).filePath(QStringLiteral("help_%1.png").arg(page))));
            }
            d.hide();
        }
        {
            ui::AboutDialog d(nullptr, services);
            Shoot(d, "about");
            // Shoot has only hidden the box; this button is the one that really closes it, as it
            // takes neither Escape nor close().
            d.findChild<QAbstractButton*>("1")->click();
        }
    }
};

// The dialogs are widgets and need the QApplication that this macro creates. The moc include below
// is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(ScreenshotDialogTest)
#include "screenshot_dialog_test.moc"
