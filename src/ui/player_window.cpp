// SPDX-License-Identifier: GPL-3.0-or-later
// The player window: its buttons, the playback start and stop, and the position display.
#include "ui/player_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "edit/selection.h"
#include "editor/view_state.h"
#include "editor/workspace.h"
#include "song/host.h"
#include "sound/sound_engine.h"
#include "ui/cached_line_edit.h"
#include "ui/editor_services.h"
#include "ui/tool_window_font.h"
#include "ui/track_window.h"

namespace tav::ui {
namespace {

// The buttons left to right: control, resource text, picture, width.
struct PlayerButton {
    int control;
    const char* text;
    const char* picture;
    int width;
};
constexpr PlayerButton Buttons[] = {
    {PlayerStart, "Start", "B_HEAD", 24},          {PlayerPageLeft, "Button1", "B_LEFT", 24},
    {PlayerLineLeft, "Button1", "B_LEFTSTEP", 24}, {PlayerPlay, "Play", "B_PLAY", 40},
    {PlayerStop, "Stop", "B_STOP", 40},            {PlayerLineRight, "Button1", "B_RIGHTSTEP", 24},
    {PlayerPageRight, "Button1", "B_RIGHT", 24},   {PlayerEnd, "End", "B_END", 24},
};
constexpr int ButtonHeight = 24;
constexpr int Margin = 4;

QLineEdit* MakeDisplay(QWidget* parent, int control, const QFont& font) {
    // Written at every step of playback with the same few numbers: each drawn once.
    auto* box = new CachedLineEdit(QStringLiteral("0"), parent);
    box->setObjectName(QString::number(control));
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignCenter);
    box->setFocusPolicy(Qt::NoFocus);
    box->setFont(font);
    return box;
}

}  // namespace

PlayerWindow::PlayerWindow(editor::Workspace& workspace, song::Host& host, EditorServices& services, TrackWindow& mutes,
                           QWidget* owner)
    : FramelessToolWindow(services, owner), ws_(workspace), host_(host), mutes_(mutes) {
    setObjectName(QStringLiteral("PLAYER"));
    int x = Margin;
    for (const PlayerButton& b : Buttons) {
        auto* button = new QPushButton(QString::fromLatin1(b.text), this);
        button->setObjectName(QString::number(b.control));
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(x, Margin, b.width, ButtonHeight);
        const int control = b.control;
        connect(button, &QPushButton::clicked, this, [this, control] { Command(control); });
        x += b.width;
    }
    auto* label = new QLabel(QStringLiteral("Meas"), this);
    label->setGeometry(x + 6, Margin, 34, ButtonHeight);
    x += 40;
    // The font lives as long as the boxes that use it.
    const QFont font = DisplayFont(18);
    measure_ = MakeDisplay(this, PlayerMeasure, font);
    // Room for four digits of measure and three of step in the heavy font.
    measure_->setGeometry(x, Margin, 52, ButtonHeight);
    step_ = MakeDisplay(this, PlayerStep, font);
    step_->setGeometry(x + 54, Margin, 44, ButtonHeight);
    setFixedSize(x + 54 + 44 + Margin, ButtonHeight + 2 * Margin);

    ReloadPlayerButtons();
    host_.Sound().SeekPlayback(0);

    timer_ = new QTimer(this);
    timer_->setInterval(DisplayIntervalMs);
    connect(timer_, &QTimer::timeout, this, &PlayerWindow::OnTimer);
}

PlayerWindow::~PlayerWindow() = default;

bool PlayerWindow::Playing() const { return ws_.Playing(); }

bool PlayerWindow::Command(int command) {
    switch (command) {
    case PlayerPlay:
        if (!Playing()) Play();
        break;
    case PlayerStop:
        if (Playing()) Stop();
        break;
    case PlayerStart: GoTo(0); break;
    case PlayerEnd: GoTo(ws_.song->repeatEnd); break;
    case PlayerPageLeft:
    case PlayerPageRight:
    case PlayerLineLeft:
    case PlayerLineRight:
        services_.ScrollHorizontal(command == PlayerPageLeft    ? editor::ScrollPageBack
                                   : command == PlayerPageRight ? editor::ScrollPageForward
                                   : command == PlayerLineLeft  ? editor::ScrollLineBack
                                                                : editor::ScrollLineForward);
        break;
    default: return false;
    }
    FocusMain();
    return true;
}

void PlayerWindow::Play() {
    if (!ws_.engine.CanPlay()) return;
    services_.PlayingChanged(true);
    mutes_.CopyMutesToSong();
    ws_.engine.StartPlayback(ws_.view.scrollX);
    started_ = true;
    shownMeasure_ = shownStep_ = -1;
    if (!outsidePace_) timer_->start();
}

void PlayerWindow::Stop() {
    started_ = false;
    services_.PlayingChanged(false);
    timer_->stop();
    if (ws_.engine.Playing()) ws_.engine.StopPlayback();
}

void PlayerWindow::StopPlayback() {
    if (Playing() || started_) Stop();
}

void PlayerWindow::GoTo(int position) {
    if (Playing()) Stop();
    ShowPosition(position);
    host_.SetScrollX(position);
    host_.Sound().SeekPlayback(position);
}

void PlayerWindow::ShowPosition(int position) {
    const int m = edit::StepsPerMeasure(*ws_.song);
    SetControlText(PlayerMeasure, QString::number(position / m));
    SetControlText(PlayerStep, QString::number(position % m));
}

void PlayerWindow::OnTimer() {
    if (!Playing()) {
        // Stopped behind the window's back: the menus and dropping come back all the same.
        Stop();
        return;
    }
    const sound::PlayDisplay d = ws_.engine.ReadPlayDisplay();
    // Each box is written only when its own number changes: a written box lays out its text
    // and repaints even when the text is the same.
    if (d.measure != shownMeasure_) {
        shownMeasure_ = d.measure;
        measure_->setText(QString::number(d.measure));
    }
    if (d.step != shownStep_) {
        shownStep_ = d.step;
        step_->setText(QString::number(d.step));
    }
    services_.PlayTimer();
    ws_.engine.CollectGarbage();
}

// A text written from elsewhere (a scroll during playback) is replaced at the next tick.
void PlayerWindow::SetControlText(PlayerControl control, const QString& text) {
    if (control == PlayerMeasure) {
        measure_->setText(text);
        shownMeasure_ = -1;
    } else if (control == PlayerStep) {
        step_->setText(text);
        shownStep_ = -1;
    }
}

QString PlayerWindow::ControlText(PlayerControl control) const {
    if (control == PlayerMeasure) return measure_->text();
    if (control == PlayerStep) return step_->text();
    return {};
}

void PlayerWindow::ReloadPlayerButtons() {
    const QString theme = QString::fromStdString(ws_.currentThemePath);
    for (const PlayerButton& b : Buttons)
        if (auto* button = findChild<QPushButton*>(QString::number(b.control)))
            SetButtonPicture(button, b.picture, b.width, ButtonHeight, QString::fromLatin1(b.text), theme);
}

// The window lives as long as the program.
void PlayerWindow::closeEvent(QCloseEvent* event) { event->ignore(); }

}  // namespace tav::ui
