// SPDX-License-Identifier: GPL-3.0-or-later
// The "Song Properties" dialog's layout, conversions and OK.
#include "ui/song_properties_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "edit/selection.h"
#include "edit/song_properties_fields.h"
#include "editor/workspace.h"
#include "song/text_table.h"
#include "song/undo_history.h"
#include "ui/dialog_context.h"
#include "ui/editor_services.h"

namespace tav::ui {

// Shows a song's tempo, repeat range, display grid and per-track settings as editable fields, and
// writes them back on OK. The constructor creates the controls, connects them and then fills them
// from the song's current info; later steps find controls by id, so they must exist first. The two
// conversion buttons only rewrite the Wait or BPM box, and the song's settings stay untouched
// until OnOk. That method gathers the texts, has them checked as a whole and applies the result
// only if the check passes. Tool windows are disabled from the end of construction until the
// destructor runs.
SongPropertiesDialog::SongPropertiesDialog(DialogContext& context)
    : FieldDialog(context.host, QStringLiteral("Song Properties"), context.owner), context_(context) {
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    layout->addLayout(top);

    // Tempo and repeat range.
    auto* left = new QVBoxLayout;
    top->addLayout(left);
    auto* tempo = new QGridLayout;
    left->addLayout(tempo);
    QWidget* wait = MakeEdit(SongPropertiesControl::Wait, true, 56);
    QWidget* bpm = MakeEdit(SongPropertiesControl::Bpm, false, 56);
    QPushButton* fromBpm = MakeButton(SongPropertiesControl::WaitFromBpm, QStringLiteral("<"));
    QPushButton* toBpm = MakeButton(SongPropertiesControl::BpmFromWait, QStringLiteral(">"));
    fromBpm->setFixedWidth(28);
    toBpm->setFixedWidth(28);
    // The boxes are made before their labels because MakeLabel takes the box the label belongs to.
    tempo->addWidget(MakeLabel(QStringLiteral("&Wait"), wait), 0, 0);
    tempo->addWidget(MakeLabel(QStringLiteral("&BPM"), bpm), 0, 3);
    tempo->addWidget(wait, 1, 0);
    tempo->addWidget(fromBpm, 1, 1);
    tempo->addWidget(toBpm, 1, 2);
    tempo->addWidget(bpm, 1, 3);
    auto* hint = new QLabel(QStringLiteral("Please enter the Wait value.\nBPM is an extra function for conversion."),
                            this);
    left->addWidget(hint);

    auto* repeat = new QGroupBox(QStringLiteral("Repeat (measure, step)"), this);
    auto* repeatGrid = new QGridLayout(repeat);
    QWidget* startMeasure = MakeEdit(SongPropertiesControl::RepeatStartMeasure, true, 56);
    QWidget* startStep = MakeEdit(SongPropertiesControl::RepeatStartStep, true, 56);
    QWidget* endMeasure = MakeEdit(SongPropertiesControl::RepeatEndMeasure, true, 56);
    QWidget* endStep = MakeEdit(SongPropertiesControl::RepeatEndStep, true, 56);
    // The four boxes are moved under the group box, so they share its visibility and enabled state
    // rather than the dialog's alone.
    for (QWidget* w : {startMeasure, startStep, endMeasure, endStep}) w->setParent(repeat);
    repeatGrid->addWidget(new QLabel(QStringLiteral("Start"), repeat), 0, 0);
    repeatGrid->addWidget(startMeasure, 0, 1);
    repeatGrid->addWidget(startStep, 0, 2);
    repeatGrid->addWidget(new QLabel(QStringLiteral("End"), repeat), 1, 0);
    repeatGrid->addWidget(endMeasure, 1, 1);
    repeatGrid->addWidget(endStep, 1, 2);
    left->addWidget(repeat);
    left->addStretch(1);

    // Grid presets and the custom boxes.
    auto* gridBox = new QGroupBox(QStringLiteral("Display &Grid"), this);
    auto* gridLayout = new QVBoxLayout(gridBox);
    grid_ = new QListWidget(gridBox);
    grid_->setObjectName(ControlName(SongPropertiesControl::GridList));
    // The order of these items matters: the row number is what the conversions and OnOk pass on as
    // the chosen grid, and row 0 stands for the custom beat and step. Each item is a view with its
    // own length, so that length is passed along instead of relying on a terminating zero.
    for (std::string_view item : song::TextListItems(107))
        grid_->addItem(QString::fromUtf8(item.data(), static_cast<qsizetype>(item.size())));
    grid_->setMinimumHeight(150);
    gridLayout->addWidget(grid_);
    auto* custom = new QGridLayout;
    QWidget* beats = MakeEdit(SongPropertiesControl::CustomBeats, true, 40);
    QWidget* steps = MakeEdit(SongPropertiesControl::CustomSteps, true, 40);
    beats->setParent(gridBox);
    steps->setParent(gridBox);
    custom->addWidget(new QLabel(QStringLiteral("Custom"), gridBox), 0, 0, 1, 2);
    custom->addWidget(new QLabel(QStringLiteral("Beat"), gridBox), 1, 0);
    custom->addWidget(beats, 1, 1);
    custom->addWidget(new QLabel(QStringLiteral("Step"), gridBox), 2, 0);
    custom->addWidget(steps, 2, 1);
    gridLayout->addLayout(custom);
    top->addWidget(gridBox);

    // Frequencies and pipi of the melody tracks.
    auto* melody = new QHBoxLayout;
    layout->addLayout(melody);
    auto* freq = new QGroupBox(QStringLiteral("Freq. (1000)"), this);
    auto* freqGrid = new QGridLayout(freq);
    auto* pi = new QGroupBox(QStringLiteral("Pi"), this);
    auto* piGrid = new QGridLayout(pi);
    // One column per melody track. The id tables are indexed by the zero-based track, while the
    // labels count from 1, so track 0 appears as "1". Both tables need at least MelodyTrackCount
    // entries.
    for (int t = 0; t < song::MelodyTrackCount; ++t) {
        QWidget* box = MakeEdit(ControlId(SongFrequencyBoxes[t]), true, 52);
        box->setParent(freq);
        freqGrid->addWidget(new QLabel(QString::number(t + 1), freq), 0, t, Qt::AlignCenter);
        freqGrid->addWidget(box, 1, t);
        QCheckBox* check = MakeCheck(ControlId(SongPipiBoxes[t]), QString::number(t + 1));
        check->setParent(pi);
        piGrid->addWidget(check, 0, t);
    }
    melody->addWidget(freq);
    layout->addWidget(pi);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton* ok = MakeButton(DialogButton::Ok, QStringLiteral("OK"));
    // As the default button, OK is also pressed by Enter in a text box.
    ok->setDefault(true);
    QPushButton* cancel = MakeButton(DialogButton::Cancel, QStringLiteral("Cancel"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    // Each call links one pair, and each pair starts where the last one ended. A new control has
    // to be spliced into this chain, or Tab will reach it out of step with the layout.
    setTabOrder(wait, fromBpm);
    setTabOrder(fromBpm, toBpm);
    setTabOrder(toBpm, bpm);
    setTabOrder(bpm, startMeasure);
    setTabOrder(startMeasure, startStep);
    setTabOrder(startStep, endMeasure);
    setTabOrder(endMeasure, endStep);
    setTabOrder(endStep, grid_);
    setTabOrder(grid_, beats);
    setTabOrder(beats, steps);
    // `previous` carries the chain through both tables: from the Step box to the first frequency
    // box, along to the last pipi box, and from there to OK.
    QWidget* previous = steps;
    for (int id : SongFrequencyBoxes) {
        setTabOrder(previous, Control(ControlId(id)));
        previous = Control(ControlId(id));
    }
    for (int id : SongPipiBoxes) {
        setTabOrder(previous, Control(ControlId(id)));
        previous = Control(ControlId(id));
    }
    setTabOrder(previous, ok);
    setTabOrder(ok, cancel);

    connect(fromBpm, &QPushButton::clicked, this, &SongPropertiesDialog::OnWaitFromBpm);
    connect(toBpm, &QPushButton::clicked, this, &SongPropertiesDialog::OnBpmFromWait);
    connect(grid_, &QListWidget::currentRowChanged, this, &SongPropertiesDialog::OnGridItem);
    // OK goes to OnOk rather than straight to accept, so a failed check can keep the dialog open.
    // Cancel rejects directly and records no undo step.
    connect(ok, &QPushButton::clicked, this, &SongPropertiesDialog::OnOk);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    const edit::SongPropertiesOpening opening =
        edit::OpenSongProperties(song::GetSongInfo(*context_.workspace.song));
    // Filling Wait and BPM converts nothing, as the conversions run only on a click of their
    // buttons.
    SetText(SongPropertiesControl::Wait, QString::fromStdString(opening.wait));
    SetText(SongPropertiesControl::Bpm, QString::fromStdString(opening.bpm));
    SetText(SongPropertiesControl::CustomBeats, QString::fromStdString(opening.customBeats));
    SetText(SongPropertiesControl::CustomSteps, QString::fromStdString(opening.customSteps));
    grid_->setCurrentRow(opening.gridItem);
    // currentRowChanged is emitted only when the row really changes, so the call is made directly
    // as well. The custom boxes then start in the right state even if the list was already on that
    // row.
    OnGridItem(opening.gridItem);
    SetText(SongPropertiesControl::RepeatStartMeasure, QString::fromStdString(opening.startMeasure));
    SetText(SongPropertiesControl::RepeatStartStep, QString::fromStdString(opening.startStep));
    SetText(SongPropertiesControl::RepeatEndMeasure, QString::fromStdString(opening.endMeasure));
    SetText(SongPropertiesControl::RepeatEndStep, QString::fromStdString(opening.endStep));
    // Texts and checks are filled by the same track index that OnOk reads back, so the opening
    // values and the result line up per track.
    for (int t = 0; t < song::MelodyTrackCount; ++t) {
        SetText(ControlId(SongFrequencyBoxes[t]), QString::fromStdString(opening.frequencies[t]));
        SetChecked(ControlId(SongPipiBoxes[t]), opening.pipi[t]);
    }
    wait->setFocus();
    // Comes last in the constructor and is paired with the destructor's call.
    context_.services.EnableToolWindows(false);
}

// Enabling the tool windows here covers OK, Cancel and closing the window alike, so no single exit
// path has to remember it.
SongPropertiesDialog::~SongPropertiesDialog() { context_.services.EnableToolWindows(true); }

// Row 0 and "no row" (-1) both open the custom boxes; a preset such as row 3 disables them.
// Disabled boxes keep their text, and the conversions and OnOk still read it.
void SongPropertiesDialog::OnGridItem(int item) {
    const bool custom = item <= 0;
    Edit(SongPropertiesControl::CustomBeats)->setEnabled(custom);
    Edit(SongPropertiesControl::CustomSteps)->setEnabled(custom);
}

// Passes the raw box texts and the grid row to edit::WaitFromBpm, which does the arithmetic and
// the checking. Nothing reaches the song here; the new Wait counts only once OK is pressed.
void SongPropertiesDialog::OnWaitFromBpm() {
    const edit::Conversion c =
        edit::WaitFromBpm(Field(SongPropertiesControl::Bpm), grid_->currentRow(),
                          Field(SongPropertiesControl::CustomBeats), Field(SongPropertiesControl::CustomSteps));
    // Message and value are handled separately, so a conversion may report a problem and still
    // supply a number. Without `changed`, the Wait box keeps what the user typed.
    if (c.error.Failed()) Message(c.error.text, c.error.caption);
    if (c.changed) SetNumber(SongPropertiesControl::Wait, c.value);
}

// The mirror of OnWaitFromBpm: it reads Wait and writes BPM. BPM is a conversion aid only, and
// OnOk does not read that box.
void SongPropertiesDialog::OnBpmFromWait() {
    const edit::Conversion c =
        edit::BpmFromWait(Field(SongPropertiesControl::Wait), grid_->currentRow(),
                          Field(SongPropertiesControl::CustomBeats), Field(SongPropertiesControl::CustomSteps));
    if (c.error.Failed()) Message(c.error.text, c.error.caption);
    if (c.changed) SetNumber(SongPropertiesControl::Bpm, c.value);
}

void SongPropertiesDialog::OnOk() {
    editor::Workspace& ws = context_.workspace;
    // Taken before any change; CheckSongProperties gets it together with the fields.
    const song::SongInfo current = song::GetSongInfo(*ws.song);
    // The undo step comes first and stays even when a check fails, so Undo then restores the
    // same state.
    song::RecordUndo(*ws.history, *ws.song, ws.document, host_);

    // The texts live in locals until OnOk returns, so they outlast `fields` and the check that
    // reads it, even if `fields` merely refers to them. The array has eight places, so
    // MelodyTrackCount must not exceed 8.
    std::array<std::string, 8> frequencies;
    for (int t = 0; t < song::MelodyTrackCount; ++t) frequencies[t] = Field(ControlId(SongFrequencyBoxes[t]));
    using C = SongPropertiesControl;
    const std::string wait = Field(C::Wait), beats = Field(C::CustomBeats), steps = Field(C::CustomSteps);
    const std::string startMeasure = Field(C::RepeatStartMeasure), startStep = Field(C::RepeatStartStep);
    const std::string endMeasure = Field(C::RepeatEndMeasure), endStep = Field(C::RepeatEndStep);
    edit::SongPropertiesFields fields;
    fields.wait = wait;
    // A list without a current row gives -1, which becomes 0, the custom row. This agrees with
    // OnGridItem, which enables the custom boxes for both.
    fields.gridItem = grid_->currentRow() < 0 ? 0 : grid_->currentRow();
    fields.customBeats = beats;
    fields.customSteps = steps;
    fields.startMeasure = startMeasure;
    fields.startStep = startStep;
    fields.endMeasure = endMeasure;
    fields.endStep = endStep;
    for (int t = 0; t < song::MelodyTrackCount; ++t) {
        fields.frequencies[t] = frequencies[t];
        fields.pipi[t] = Checked(ControlId(SongPipiBoxes[t]));
    }

    const edit::SongPropertiesResult result = edit::CheckSongProperties(fields, current);
    // An error ends here before the song's settings are written. The dialog stays open with the
    // typed texts, so the user can correct them and press OK again.
    if (result.error.Failed()) {
        Message(result.error.text, result.error.caption);
        return;
    }
    // A notice only informs: the values are applied after it is shown.
    if (result.notice.Failed()) Message(result.notice.text, result.notice.caption);
    // All settings are applied in one call from the checked result, so a song never ends up with
    // half of the dialog's values.
    edit::ApplySongProperties(*ws.song, result.info, host_);
    host_.RedrawView();
    // accept() hides the dialog and sets its result but does not leave this function, so the
    // selection can still be cleared afterwards. A failed check never gets this far and leaves the
    // selection as it was.
    accept();
    edit::Deselect(ws.selection, ws.status, host_);
}

}  // namespace tav::ui
