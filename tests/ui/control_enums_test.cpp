// SPDX-License-Identifier: GPL-3.0-or-later
// Every named control of a dialog or tool window is a control that window really has, and every
// per-track table entry is one too.
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>
#include <initializer_list>

#include "dialog_fixture.h"
#include "editor/workspace.h"
#include "song/note_memory.h"
#include "support/recording_host.h"
#include "tool_windows_fixture.h"
#include "ui/about_dialog.h"
#include "ui/copy_dialog.h"
#include "ui/default_pan_volume_dialog.h"
#include "ui/delete_dialog.h"
#include "ui/dialog_context.h"
#include "ui/help_window.h"
#include "ui/instruments_dialog.h"
#include "ui/memory_usage_dialog.h"
#include "ui/midi_export_dialog.h"
#include "ui/multi_copy_dialog.h"
#include "ui/range_modifier_dialog.h"
#include "ui/song_properties_dialog.h"
#include "ui/swap_dialog.h"
#include "ui/themes_dialog.h"

using namespace tav;
using ui::ControlId;

namespace {

// Builds the dialogs one at a time, each in a scope of its own and without showing it, and looks
// up its child widgets by object name. Missing takes named controls and MissingFromTable takes
// tables of plain numbers; both return the names they did not find, and the tests require that
// list to be empty. The fixture runs InitSong on the workspace's song before a dialog gets the
// context. Tool windows come ready built from a different fixture. The lists are written by hand,
// so a control added to an enumeration is checked only once it is listed here too.
struct Fixture : test::DialogFixture {
    Fixture() { song::InitSong(*ws.song, host); }
};

// The names of the controls `window` lacks, empty when it has them all.
QStringList Missing(const QWidget& window, std::initializer_list<ControlId> controls) {
    // findChild searches children at any depth and also finds hidden widgets, so a control may sit
    // inside a group or a page. Asking for a plain QWidget checks the name only, not the kind of
    // control.
    QStringList missing;
    for (ControlId c : controls)
        if (!window.findChild<QWidget*>(ui::ControlName(c))) missing << ui::ControlName(c);
    return missing;
}

// N is deduced from the array, so a table of any length is walked to its end.
template <std::size_t N>
QStringList MissingFromTable(const QWidget& window, const std::array<int, N>& table) {
    QStringList missing;
    // Tables hold plain integers, so the object name looked for is the number in decimal: an entry
    // of 1005 needs a child named "1005".
    for (int c : table)
        if (!window.findChild<QWidget*>(QString::number(c))) missing << QString::number(c);
    return missing;
}

// An initializer list cannot take in a whole array, so the tests below pass the two elements one
// by one.
constexpr ControlId OkCancel[] = {ui::DialogButton::Ok, ui::DialogButton::Cancel};

}  // namespace

// QCOMPARE leaves the running test method at the first mismatch, so the dialogs after it in that
// method go unchecked until it passes. The other methods still run, each with a fixture of its
// own.
class ControlEnumsTest : public QObject {
    Q_OBJECT
private slots:
    void songPropertiesAndInstruments() {
        // Declared before the dialogs, so it is destroyed after them and the context they were
        // given stays valid throughout.
        Fixture f;
        {
            using C = ui::SongPropertiesControl;
            // The constructor alone must create the controls: the dialog is neither shown nor
            // executed before the lookup.
            ui::SongPropertiesDialog d(f.context);
            QCOMPARE(Missing(d, {C::GridList, C::RepeatStartMeasure, C::Wait, C::RepeatEndMeasure, C::CustomBeats,
                                 C::CustomSteps, C::Bpm, C::WaitFromBpm, C::BpmFromWait, C::RepeatStartStep,
                                 C::RepeatEndStep, OkCancel[0], OkCancel[1]}),
                     QStringList());
            QCOMPARE(MissingFromTable(d, ui::SongFrequencyBoxes), QStringList());
            QCOMPARE(MissingFromTable(d, ui::SongPipiBoxes), QStringList());
        }
        {
            using C = ui::InstrumentsControl;
            ui::InstrumentsDialog d(f.context);
            QCOMPARE(Missing(d, {C::PreviewKey, C::ResetKey, C::WavePicture, C::ListHeight, C::NoteLabel, OkCancel[0],
                                 OkCancel[1]}),
                     QStringList());
            QCOMPARE(MissingFromTable(d, ui::InstrumentLists), QStringList());
        }
    }

    void rangeDialogs() {
        Fixture f;
        {
            using C = ui::CopyControl;
            // C is declared anew in each block and names a different enumeration from one dialog
            // to the next, so a line moved between blocks can change its meaning.
            ui::CopyDialog d(f.context);
            QCOMPARE(Missing(d, {C::DestTrack, C::EndMeasure, C::EndStep, C::DestMeasure, C::DestStep, C::Times,
                                 C::SourceTrack, C::SourceMeasure, C::SourceStep, OkCancel[0], OkCancel[1]}),
                     QStringList());
        }
        {
            using C = ui::CopyControl;
            using M = ui::MultiCopyControl;
            // Shares the position and repeat controls of CopyControl with the copy dialog. The
            // single source and destination tracks are not asked for here; the boxes of a table
            // are checked instead.
            ui::MultiCopyDialog d(f.context);
            QCOMPARE(Missing(d, {M::All, M::Current, C::EndMeasure, C::EndStep, C::DestMeasure, C::DestStep,
                                 C::Times, C::SourceMeasure, C::SourceStep}),
                     QStringList());
            QCOMPARE(MissingFromTable(d, ui::MultiCopyBoxes), QStringList());
        }
        {
            using C = ui::DeleteControl;
            ui::DeleteDialog d(f.context);
            QCOMPARE(Missing(d, {C::Track, C::From, C::To, OkCancel[0], OkCancel[1]}), QStringList());
        }
        {
            using C = ui::SwapControl;
            ui::SwapDialog d(f.context);
            QCOMPARE(Missing(d, {C::LeftTrack, C::RightTrack, OkCancel[0], OkCancel[1]}), QStringList());
        }
        // One class serves all three kinds, and each must offer the same controls. A further kind
        // is covered only when it is added to this list.
        for (edit::ModifierDialog kind :
             {edit::ModifierDialog::Pan, edit::ModifierDialog::Transpose, edit::ModifierDialog::Volume}) {
            using C = ui::RangeModifierControl;
            ui::RangeModifierDialog d(f.context, kind);
            QCOMPARE(Missing(d, {C::Value, C::To, C::Up, C::Down, C::Track, C::From, OkCancel[0], OkCancel[1]}),
                     QStringList());
        }
    }

    void shellDialogs() {
        Fixture f;
        {
            using C = ui::DefaultPanVolumeControl;
            ui::DefaultPanVolumeDialog d(f.context);
            QCOMPARE(Missing(d, {C::Load, C::Save, C::CopyTrack1, C::Preset1, C::Volume95, C::RandomPan,
                                 C::RandomVolume, C::Reset, OkCancel[0], OkCancel[1]}),
                     QStringList());
            // These two tables come from the song code rather than the ui code, so this also ties
            // the numbers used there to the widgets built here.
            QCOMPARE(MissingFromTable(d, song::PanBoxes), QStringList());
            QCOMPARE(MissingFromTable(d, song::VolumeBoxes), QStringList());
        }
        {
            ui::MemoryUsageDialog d(f.context);
            QCOMPARE(Missing(d, {ui::DialogButton::Ok}), QStringList());
            QCOMPARE(MissingFromTable(d, song::UsedBoxes), QStringList());
            QCOMPARE(MissingFromTable(d, song::FreeBoxes), QStringList());
        }
        {
            using C = ui::MidiExportControl;
            ui::MidiExportDialog d(f.context);
            QCOMPARE(Missing(d, {C::Repeat, C::Copyright, C::Title, C::SetAll1, C::All16, C::All80, C::Random}),
                     QStringList());
            QCOMPARE(MissingFromTable(d, ui::ProgramLists), QStringList());
        }
        {
            // Declared before the dialog, so the folder still exists when the dialog is destroyed.
            // It is new and empty: the controls have to be there even with no theme to list.
            QTemporaryDir dir;
            using C = ui::ThemesControl;
            ui::ThemesDialog d(f.context, dir.path());
            QCOMPARE(Missing(d, {C::OpenFolder, C::List, OkCancel[0], OkCancel[1]}), QStringList());
        }
        {
            // A null parent leaves ownership with this scope, which destroys the dialog at its
            // closing brace.
            ui::AboutDialog d(nullptr, f.services);
            QCOMPARE(Missing(d, {ui::AboutControl::Icon, ui::DialogButton::Ok}), QStringList());
        }
        {
            ui::HelpWindow d(nullptr);
            QCOMPARE(Missing(d, {ui::HelpControl::Text, ui::DialogButton::Cancel}), QStringList());
        }
    }

    void toolWindows() {
        // The windows belong to the fixture's tools and are only borrowed here, so the three
        // checks look at one set built together.
        test::ToolWindowsFixture f;
        using namespace song;
        QCOMPARE(Missing(f.tools->player(), {PlayerPlay, PlayerStop, PlayerStep, PlayerMeasure, PlayerStart,
                                             PlayerPageLeft, PlayerPageRight, PlayerLineLeft, PlayerLineRight,
                                             PlayerEnd}),
                 QStringList());
        QCOMPARE(Missing(f.tools->track(), {TrackWaitBox, TrackNameBox, TrackFirstButton, TrackSecondRowButton,
                                            TrackSolo, TrackMelodyMute, TrackDrumMute, TrackZoomIn, TrackZoomOut,
                                            TrackAllMute, TrackInstruments, TrackSongProperties}),
                 QStringList());
        QCOMPARE(Missing(f.tools->toolbar(), {song::ToolbarCurrentPlus1, song::ToolbarAllPlus1, song::ToolbarDuplicate1, song::ToolbarClear,
                                              song::ToolbarHide, song::ToolbarStatus, song::ToolbarInsert, song::ToolbarRemove,
                                              song::ToolbarIndicatorCurrent, song::ToolbarIndicatorGrid, song::ToolbarIndicatorDrag,
                                              song::ToolbarHint}),
                 QStringList());
    }
};

// Creates the QApplication before the tests run; Qt allows no widget to be built without one.
QTEST_MAIN(ControlEnumsTest)
#include "control_enums_test.moc"
