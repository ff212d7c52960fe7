// SPDX-License-Identifier: GPL-3.0-or-later
// The "Default Pan/Volume" dialog's boxes and buttons.
#include "ui/default_pan_volume_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/workspace.h"
#include "ui/dialog_context.h"
#include "ui/editor_services.h"
#include "ui/range_dialog.h"

namespace tav::ui {

// Edits the default pan and volume of the tracks as texts in boxes, which reach the song only on
// OK. The constructor fills the boxes from the song; the function buttons and Load read them with
// Fields, alter that copy and write it back with ShowFields. Save passes the current texts to a
// file, and OnOk offers them to the song and closes the dialog only if they are accepted. The tool
// windows are disabled from the end of construction until the destructor runs.
DefaultPanVolumeDialog::DefaultPanVolumeDialog(DialogContext& context)
    : FieldDialog(context.host, QStringLiteral("Default Pan/Volume"), context.owner), context_(context) {
    auto* layout = new QHBoxLayout(this);

    // Two columns of tracks: melody tracks 1..8 and drum tracks Q..I.
    auto* boxes = new QGridLayout;
    layout->addLayout(boxes);
    // Each half takes three columns, 0 to 2 and 4 to 6. Column 3 stays empty as the gap between
    // them, so its width is set only once.
    for (int half = 0; half < 2; ++half) {
        const int column = half * 4;
        boxes->addWidget(new QLabel(QStringLiteral("Tr"), this), 0, column, Qt::AlignBottom);
        boxes->addWidget(new QLabel(QStringLiteral("Pan\n(0-6-12)"), this), 0, column + 1, Qt::AlignBottom);
        boxes->addWidget(new QLabel(QStringLiteral("Volume\n(0-254)"), this), 0, column + 2, Qt::AlignBottom);
        if (half == 0) boxes->setColumnMinimumWidth(3, 16);
    }
    // Eight tracks fill a half from top to bottom below the heading row. Track index 11 lands in
    // row 1 + 3 = 4 and column 1 * 4 = 4.
    for (int t = 0; t < song::TrackCount; ++t) {
        const int row = 1 + t % 8;
        const int column = (t / 8) * 4;
        boxes->addWidget(new QLabel(TrackLetter(t), this), row, column, Qt::AlignCenter);
        boxes->addWidget(MakeEdit(ControlId(song::PanBoxes[t]), false), row, column + 1);
        boxes->addWidget(MakeEdit(ControlId(song::VolumeBoxes[t]), false), row, column + 2);
    }
    // Tab order: pan then volume of each track, in track order.
    QWidget* previous = nullptr;
    // Runs after all boxes exist, since setTabOrder links two existing widgets. Each box is linked
    // to the one before it; the first has none, hence the null test.
    for (int t = 0; t < song::TrackCount; ++t) {
        for (int id : {song::PanBoxes[t], song::VolumeBoxes[t]}) {
            if (previous) setTabOrder(previous, Control(ControlId(id)));
            previous = Control(ControlId(id));
        }
    }

    auto* side = new QVBoxLayout;
    layout->addLayout(side);
    auto* files = new QGroupBox(QStringLiteral("File Operations (*.pvi)"), this);
    auto* fileButtons = new QVBoxLayout(files);
    QPushButton* load = MakeButton(DefaultPanVolumeControl::Load, QStringLiteral("Load Default Data"));
    QPushButton* save = MakeButton(DefaultPanVolumeControl::Save, QStringLiteral("Save Default Data"));
    fileButtons->addWidget(load);
    fileButtons->addWidget(save);
    side->addWidget(files);

    auto* functions = new QGroupBox(QStringLiteral("Functions"), this);
    auto* functionButtons = new QVBoxLayout(functions);
    QPushButton* copy = MakeButton(DefaultPanVolumeControl::CopyTrack1, QStringLiteral("Copy Track 1 Values to All"));
    QPushButton* preset = MakeButton(DefaultPanVolumeControl::Preset1, QStringLiteral("Preset 1"));
    QPushButton* vol95 = MakeButton(DefaultPanVolumeControl::Volume95, QStringLiteral("Vol 95%"));
    QPushButton* randomPan = MakeButton(DefaultPanVolumeControl::RandomPan, QStringLiteral("Random Pan"));
    QPushButton* randomVol = MakeButton(DefaultPanVolumeControl::RandomVolume, QStringLiteral("Random Vol"));
    QPushButton* reset = MakeButton(DefaultPanVolumeControl::Reset, QStringLiteral("Reset"));
    for (QPushButton* b : {copy, preset, vol95, randomPan, randomVol, reset}) {
        b->setParent(functions);
        functionButtons->addWidget(b);
    }
    load->setParent(files);
    save->setParent(files);
    side->addWidget(functions);
    side->addStretch(1);

    auto* okCancel = new QHBoxLayout;
    QPushButton* ok = MakeButton(DialogButton::Ok, QStringLiteral("OK"));
    ok->setDefault(true);
    QPushButton* cancel = MakeButton(DialogButton::Cancel, QStringLiteral("Cancel"));
    okCancel->addWidget(ok);
    okCancel->addWidget(cancel);
    side->addLayout(okCancel);

    connect(load, &QPushButton::clicked, this, &DefaultPanVolumeDialog::OnLoad);
    connect(save, &QPushButton::clicked, this, &DefaultPanVolumeDialog::OnSave);
    connect(copy, &QPushButton::clicked, this, [this] { Change(song::CopyTrack1ToAll); });
    connect(preset, &QPushButton::clicked, this, [this] { Change(song::ApplyPreset1); });
    connect(vol95, &QPushButton::clicked, this, [this] { Change(song::ApplyVolume95); });
    // Change passes its action nothing but the fields, so the lambda supplies the workspace's
    // random source as well. The buttons above can hand over their functions directly.
    connect(randomPan, &QPushButton::clicked, this, [this] {
        Change([this](song::DefaultFields& f) { song::RandomizePan(f, context_.workspace.random); });
    });
    connect(randomVol, &QPushButton::clicked, this, [this] {
        Change([this](song::DefaultFields& f) { song::RandomizeVolume(f, context_.workspace.random); });
    });
    connect(reset, &QPushButton::clicked, this, [this] { Change(song::ResetFields); });
    connect(ok, &QPushButton::clicked, this, &DefaultPanVolumeDialog::OnOk);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Needs the boxes made above, because ShowFields writes to them by control id.
    ShowFields(song::FieldsFromSong(*context_.workspace.song));
    context_.services.EnableToolWindows(false);
}

// Pairs with the call at the end of the constructor, so the tool windows come back whether the
// dialog ended with OK or Cancel.
DefaultPanVolumeDialog::~DefaultPanVolumeDialog() { context_.services.EnableToolWindows(true); }

// Takes the texts as typed, without checking them here, so half-finished or out-of-range entries
// are passed on too. PanBoxes and VolumeBoxes give the control id for each track index, as in
// ShowFields.
song::DefaultFields DefaultPanVolumeDialog::Fields() const {
    song::DefaultFields fields;
    for (int t = 0; t < song::TrackCount; ++t) {
        fields.pan[t] = Field(ControlId(song::PanBoxes[t]));
        fields.volume[t] = Field(ControlId(song::VolumeBoxes[t]));
    }
    return fields;
}

void DefaultPanVolumeDialog::ShowFields(const song::DefaultFields& fields) {
    for (int t = 0; t < song::TrackCount; ++t) {
        SetText(ControlId(song::PanBoxes[t]), QString::fromStdString(fields.pan[t]));
        SetText(ControlId(song::VolumeBoxes[t]), QString::fromStdString(fields.volume[t]));
    }
}

// Starts from what the boxes show now, so successive buttons build on each other and on typed
// changes. The action must take the fields by reference, since its effect is read from the same
// object afterwards. The template is defined in this source file, so only code here can use it
// with new actions.
template <typename Action>
void DefaultPanVolumeDialog::Change(Action action) {
    song::DefaultFields fields = Fields();
    action(fields);
    ShowFields(fields);
}

void DefaultPanVolumeDialog::OnOk() {
    const song::DefaultFields fields = Fields();
    // A refusal keeps the dialog open with the typed texts. The check is then run again to learn
    // which control is at fault, and that box gets the focus if the id belongs to one.
    if (!song::AcceptDefaultFields(fields, *context_.workspace.song, host_)) {
        if (QWidget* bad = Control(ControlId(song::CheckDefaultFields(fields).control))) bad->setFocus();
        return;
    }
    accept();
}

QString DefaultPanVolumeDialog::ProposedPviName() const {
    QString path = QString::fromStdString(context_.workspace.document.songPath);
    // Replaces a three-character extension: in song.abc the dot is at index 8 - 4 = 4, the first
    // five characters are kept and the result is song.pvi. The length test comes first so that an
    // empty or short path is never indexed out of range. A path without a dot at that place is
    // returned unchanged.
    if (path.size() > 4 && path[path.size() - 4] == QLatin1Char('.'))
        path = path.left(path.size() - 3) + QStringLiteral("pvi");
    return path;
}

void DefaultPanVolumeDialog::OnLoad() {
    const QString path = context_.services.ChooseFile({false, 66, 108, QStringLiteral("pvi"), ProposedPviName()});
    // An empty path means no file was chosen, and the boxes stay as they are.
    if (path.isEmpty()) return;
    // Loading works on a copy of the current texts, which is shown only on success. A failed load
    // therefore leaves the boxes untouched even if the copy was partly filled.
    song::DefaultFields fields = Fields();
    if (song::LoadPviIntoFields(path.toStdString(), fields, host_)) ShowFields(fields);
}

void DefaultPanVolumeDialog::OnSave() {
    const QString path = context_.services.ChooseFile({true, 65, 108, QStringLiteral("pvi"), ProposedPviName()});
    if (path.isEmpty()) return;
    // Passes on the texts in the boxes, not the song's values, so changes not yet confirmed with
    // OK are included.
    song::SavePviFromFields(path.toStdString(), Fields());
}

}  // namespace tav::ui
