// SPDX-License-Identifier: GPL-3.0-or-later
// The track window: track buttons, mute boxes, solo, group mutes, zoom and the two dialog buttons.
#include "ui/track_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "editor/command.h"
#include "editor/workspace.h"
#include "song/host.h"
#include "song/song.h"
#include "ui/editor_services.h"

namespace tav::ui {
namespace {

// The mute boxes of tracks 1..4; the others follow TrackMute5 in order.
constexpr int FirstMuteControls[4] = {TrackMute1, TrackMute2, TrackMute3, TrackMute4};
constexpr int ZoomInCommand = editor::CommandZoomIn;
constexpr int ZoomOutCommand = editor::CommandZoomOut;

constexpr int Margin = 4;
constexpr int LabelWidth = 36;
constexpr int Column = 16;      // px between two tracks' columns
constexpr int GroupGap = 6;     // px between the melody and the drum columns
constexpr int TrackButtonWidth = 14;
constexpr int TrackButtonHeight = 21;

// Left edge of track t's column. The gap is added once, from track 8 on: track 7 starts at 4 + 36
// + 7 * 16 = 152 and track 8 at 4 + 36 + 8 * 16 + 6 = 174, 22 px apart instead of 16.
int ColumnLeft(int t) { return Margin + LabelWidth + t * Column + (t >= 8 ? GroupGap : 0); }

}  // namespace

// Control number of a track's button, or 0 for a track out of range. The numbers form two runs of
// eight, so track 9 gives TrackSecondRowButton + 1.
int TrackButtonControl(int t) {
    if (t < 0 || t >= song::TrackCount) return 0;
    return t < 8 ? TrackFirstButton + t : TrackSecondRowButton + (t - 8);
}

// Control number of a track's mute box, or 0 for a track out of range. Tracks 0..3 come from the
// table and the rest count on from TrackMute5, so track 5 gives TrackMute5 + 1.
int MuteBoxControl(int t) {
    if (t < 0 || t >= song::TrackCount) return 0;
    return t < 4 ? FirstMuteControls[t] : TrackMute5 + (t - 4);
}

// Creates the controls at fixed pixel places, then fills the text boxes, the song's mute state and
// the button pictures. Those last steps use the widgets, so they must stay after the creation. No
// control takes keyboard focus, and the object names are the control numbers.
TrackWindow::TrackWindow(editor::Workspace& workspace, song::Host& host, EditorServices& services, QWidget* owner)
    : FramelessToolWindow(services, owner), ws_(workspace), host_(host) {
    setObjectName(QStringLiteral("TRACK"));
    const int buttonsTop = Margin;
    const int boxesTop = buttonsTop + TrackButtonHeight + 2;
    // With the constants above, the boxes start at 4 + 21 + 2 = 27 and the bars at 27 + 18 = 45.
    const int barsTop = boxesTop + 18;
    (new QLabel(QStringLiteral("Edit"), this))->setGeometry(Margin, buttonsTop, LabelWidth, TrackButtonHeight);
    (new QLabel(QStringLiteral("Mute"), this))->setGeometry(Margin, boxesTop, LabelWidth, 16);

    for (int t = 0; t < song::TrackCount; ++t) {
        auto* button = new QPushButton(QString::fromStdString(editor::TrackName(t)), this);
        button->setObjectName(QString::number(TrackButtonControl(t)));
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(ColumnLeft(t), buttonsTop, TrackButtonWidth, TrackButtonHeight);
        // The track number is captured by value, since the loop variable is gone by the time the
        // button is clicked.
        connect(button, &QPushButton::clicked, this, [this, t] { SelectTrack(t); });
        trackButtons_[static_cast<std::size_t>(t)] = button;

        auto* box = new QCheckBox(this);
        box->setObjectName(QString::number(MuteBoxControl(t)));
        box->setFocusPolicy(Qt::NoFocus);
        box->setGeometry(ColumnLeft(t), boxesTop, Column, 16);
        // Any click in the window makes the boxes the song's mute state.
        connect(box, &QCheckBox::clicked, this, [this] {
            CopyMutesToSong();
            FocusMain();
        });
        muteBoxes_[static_cast<std::size_t>(t)] = box;
    }

    auto addButton = [this](int control, const QString& text, int x, int y, int w, int h) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(QString::number(control));
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(x, y, w, h);
        // All buttons made here share Command, so a new one also needs a case there.
        connect(button, &QPushButton::clicked, this, [this, control] { Command(control); });
        return button;
    };
    // Each group spans from its first column's left edge to its last column's right edge: 152 + 16
    // - 40 = 128 px for the melody and 286 + 16 - 174 = 128 px for the drums.
    const int melodyWidth = ColumnLeft(7) + Column - ColumnLeft(0);
    const int drumWidth = ColumnLeft(15) + Column - ColumnLeft(8);
    addButton(TrackMelodyMute, QString(), ColumnLeft(0), barsTop, melodyWidth - 2, 5);
    addButton(TrackDrumMute, QString(), ColumnLeft(8), barsTop, drumWidth - 2, 5);
    addButton(TrackAllMute, QString(), ColumnLeft(0), barsTop + 7, ColumnLeft(15) + Column - ColumnLeft(0) - 2, 5);

    // Everything right of the columns is placed from here: 286 + 16 + 6 = 308.
    const int right = ColumnLeft(15) + Column + GroupGap;
    solo_ = addButton(TrackSolo, QStringLiteral("Solo"), right, boxesTop - 1, 31, 17);
    zoomIn_ = addButton(TrackZoomIn, QStringLiteral("+"), right + 34, Margin, 24, 24);
    zoomOut_ = addButton(TrackZoomOut, QStringLiteral("-"), right + 60, Margin, 24, 24);
    addButton(TrackInstruments, QStringLiteral("Tr"), right + 88, Margin, 28, 24);
    addButton(TrackSongProperties, QStringLiteral("Wait"), right + 88, Margin + 26, 40, 20);

    wait_ = new QLineEdit(this);
    wait_->setObjectName(QString::number(TrackWaitBox));
    wait_->setReadOnly(true);
    wait_->setFocusPolicy(Qt::NoFocus);
    wait_->setGeometry(right + 130, Margin + 26, 40, 20);
    name_ = new QLineEdit(this);
    name_->setObjectName(QString::number(TrackNameBox));
    name_->setReadOnly(true);
    name_->setAlignment(Qt::AlignCenter);
    name_->setFocusPolicy(Qt::NoFocus);
    name_->setGeometry(right, Margin, 31, 20);
    // The width is 308 + 174 = 482 px and the height 45 + 14 + 4 = 63 px. The 14 covers both rows
    // of bars, which end 12 px below barsTop.
    setFixedSize(right + 174, barsTop + 14 + Margin);

    // The wait as song::ShowSongSettings shows it; the host reaches this window only once it
    // has been made.
    SetControlText(TrackWaitBox, QString::fromStdString(song::WaitBoxText(*ws_.song)));
    SetControlText(TrackNameBox, QStringLiteral("1"));
    CopyMutesToSong();  // all boxes start unchecked: every track audible
    ReloadTrackButtons();
}

bool TrackWindow::Playing() const { return ws_.Playing(); }

// Track buttons, track keys and stepping to a neighbour all end here, so the song's selection and
// the name box change together. A track out of range is ignored and leaves the focus alone.
void TrackWindow::SelectTrack(int t) {
    if (t < 0 || t >= song::TrackCount) return;
    editor::SelectTrack(ws_, host_, t, Playing());
    name_->setText(QString::fromStdString(editor::TrackName(t)));
    FocusMain();
}

void TrackWindow::SelectAdjacentTrack(int d) { SelectTrack(editor::AdjacentTrack(ws_.song->currentTrack, d)); }

void TrackWindow::ClickMute(int t) {
    if (t < 0 || t >= song::TrackCount) return;
    // click() toggles the box and emits clicked, so the handler from the constructor updates the
    // song and returns the focus. A disabled box ignores it.
    muteBoxes_[static_cast<std::size_t>(t)]->click();
}

// Reads the boxes into a plain array, where true means muted.
editor::MuteStates TrackWindow::Mutes() const {
    editor::MuteStates m{};
    for (std::size_t t = 0; t < m.size(); ++t) m[t] = muteBoxes_[t]->isChecked();
    return m;
}

// The boxes are the source of the mute state, so whatever the song held is replaced by what they
// show.
void TrackWindow::CopyMutesToSong() { editor::CopyMutesToSong(Mutes(), *ws_.song); }

void TrackWindow::SetMutes(const editor::MuteStates& mutes) {
    for (std::size_t t = 0; t < mutes.size(); ++t) muteBoxes_[t]->setChecked(mutes[t]);
    // setChecked does not emit clicked, so the handler that normally updates the song is not run
    // and the copy has to be made here.
    CopyMutesToSong();
}

// Runs a button by its control number; false means the number is none of this window's commands.
// The mute cases change a local copy of the states, and only SetMutes brings it into the boxes and
// the song.
bool TrackWindow::Command(int control) {
    editor::MuteStates m = Mutes();
    switch (control) {
    case TrackSolo: editor::Solo(m, ws_.song->currentTrack); SetMutes(m); break;
    // Group bounds are inclusive track indices: 0..7 melody, 8..15 drums.
    case TrackMelodyMute: editor::ToggleGroupMute(m, 0, 7); SetMutes(m); break;
    case TrackDrumMute: editor::ToggleGroupMute(m, 8, 15); SetMutes(m); break;
    case TrackAllMute: editor::ToggleGroupMute(m, 0, 15); SetMutes(m); break;
    case TrackZoomIn:
    case TrackZoomOut:
        // Zoom is handed on as a main-window command, so the buttons take the same path as any
        // other sender of it.
        services_.RunCommand(control == TrackZoomIn ? ZoomInCommand : ZoomOutCommand);
        break;
    case TrackInstruments:
        services_.OpenInstruments();
        break;
    case TrackSongProperties:
        services_.OpenSongProperties();
        break;
    default:
        for (int t = 0; t < song::TrackCount; ++t)
            if (control == TrackButtonControl(t)) {
                SelectTrack(t);
                // SelectTrack has already returned the focus, so the shared ending below is
                // skipped.
                return true;
            }
        return false;
    }
    FocusMain();
    return true;
}

// Only the wait and name boxes hold text that can be set; other controls are ignored, and
// ControlText returns an empty text for them.
void TrackWindow::SetControlText(TrackControl control, const QString& text) {
    if (control == TrackWaitBox) wait_->setText(text);
    else if (control == TrackNameBox) name_->setText(text);
}

QString TrackWindow::ControlText(TrackControl control) const {
    if (control == TrackWaitBox) return wait_->text();
    if (control == TrackNameBox) return name_->text();
    return {};
}

// Passes each button its picture name, size, text and the current theme. The sizes repeat the
// geometry given in the constructor, so change both together.
void TrackWindow::ReloadTrackButtons() {
    const QString theme = QString::fromStdString(ws_.currentThemePath);
    for (int t = 0; t < song::TrackCount; ++t) {
        // The name ends in the track's letter from TrackLetters. The array is kept in a local so
        // that constData() stays valid during the call.
        const QByteArray picture = "B_TRACK_" + QByteArray(1, song::TrackLetters[t]);
        SetButtonPicture(trackButtons_[static_cast<std::size_t>(t)], picture.constData(), TrackButtonWidth,
                         TrackButtonHeight, QString::fromStdString(editor::TrackName(t)), theme);
    }
    SetButtonPicture(solo_, "B_SOLO", 31, 17, QStringLiteral("Solo"), theme);
    SetButtonPicture(zoomIn_, "B_LOUPE_PLUS", 24, 24, QStringLiteral("+"), theme);
    SetButtonPicture(zoomOut_, "B_LOUPE_MINUS", 24, 24, QStringLiteral("-"), theme);
}

// The window lives as long as the program.
void TrackWindow::closeEvent(QCloseEvent* event) { event->ignore(); }

}  // namespace tav::ui
