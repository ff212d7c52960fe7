// SPDX-License-Identifier: GPL-3.0-or-later
// The editor services as the main window provides them.
#include "ui/main_window_services.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QTimer>
#include <QUrl>

#include "song/text_table.h"
#include "sound/sound_engine.h"
#include "ui/dialog_commands.h"
#include "ui/file_filters.h"
#include "ui/frameless_tool_window.h"
#include "ui/instruments_dialog.h"
#include "ui/main_window.h"
#include "ui/piano_roll_view.h"
#include "ui/tool_windows.h"

namespace tav::ui {
namespace {

// Long enough for a window manager to have acted on the click that ran the command.
constexpr int FocusRecheckMs = 150;

}  // namespace

void MainWindowServices::EnableToolWindows(bool enabled) {
    if (ToolWindows* tools = window_.tools()) tools->SetEnabled(enabled);
}

void MainWindowServices::EnablePlayer(bool enabled) {
    if (ToolWindows* tools = window_.tools()) tools->player().setEnabled(enabled);
}

QString MainWindowServices::PlayerMeasureText() const {
    if (ToolWindows* tools = window_.tools()) return tools->player().ControlText(PlayerMeasure);
    return window_.host().ControlText(song::ToolWindow::Player, PlayerMeasure);
}

void MainWindowServices::ApplyTheme() { window_.ApplyTheme(); }

void MainWindowServices::PlaySystemSound(std::string_view name) {
    window_.workspace().engine.PlaySystemSound(name);
}

void MainWindowServices::StopAllNotes() {
    window_.workspace().engine.StopAllNotes();
}

QString MainWindowServices::ChooseFile(const FileRequest& request) {
    const std::string_view title = song::StringText(request.titleText);
    QFileDialog dialog(&window_, QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())));
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters(FileDialogFilters(request.filterText));
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.proposed.isEmpty()) dialog.selectFile(request.proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().first();
}

bool MainWindowServices::OpenFolder(const QString& folder) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

QByteArray MainWindowServices::WaveBankBytes() const { return BuiltinWaveBank(); }

void MainWindowServices::RunCommand(int command) { window_.Dispatch(command); }

// A window manager that focuses what is clicked does so on the press, and may do it after the
// program has already handled the whole click: the focus is taken back once the events queued
// now are handled, and again when the window manager has surely acted.
void MainWindowServices::FocusMain() {
    ActivateMain();
    QTimer::singleShot(0, &window_, [this] { ReclaimFocus(); });
    QTimer::singleShot(FocusRecheckMs, &window_, [this] { ReclaimFocus(); });
}

void MainWindowServices::ActivateMain() {
    window_.activateWindow();
    window_.pianoRoll()->setFocus();
}

// Only from a tool window: a dialog, the help window or another program that has the keyboard
// by then got it on purpose.
void MainWindowServices::ReclaimFocus() {
    if (QApplication::activeModalWidget()) return;
    QWidget* active = QApplication::activeWindow();
    if (active == &window_) {
        if (!window_.pianoRoll()->hasFocus()) window_.pianoRoll()->setFocus();
        return;
    }
    if (qobject_cast<FramelessToolWindow*>(active)) ActivateMain();
}

void MainWindowServices::PlayingChanged(bool playing) { window_.PlayingChanged(playing); }

void MainWindowServices::ScrollHorizontal(int code) { window_.ScrollHorizontal(code); }

// The player shows the position itself; the view follows through the host.
void MainWindowServices::PlayTimer() {}

void MainWindowServices::OpenInstruments() { ui::OpenInstruments(window_.dialogs()); }

void MainWindowServices::OpenSongProperties() { ui::OpenSongProperties(window_.dialogs()); }

void MainWindowServices::RedrawSelectionRow() {
    window_.RedrawSelectionRow();
    window_.InvalidateView();
}

void MainWindowServices::SelectTrack(int track) { window_.SelectTrack(track); }

void MainWindowServices::ViewResized(int w, int h) { window_.OnResize(w, h); }

void MainWindowServices::ViewWheel(int delta, bool modified) { window_.ScrollByWheel(delta, modified); }

}  // namespace tav::ui
