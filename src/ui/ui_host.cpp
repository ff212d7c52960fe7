// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's Host: message boxes, view, menu and title calls; the sound port is the workspace's.
#include "ui/ui_host.h"

#include <QAction>
#include <QMessageBox>
#include <QPushButton>

#include "song/text_table.h"
#include "ui/main_window.h"
#include "ui/message_box_caption.h"
#include "ui/tool_windows.h"

namespace tav::ui {
namespace {

// Carries the core's requests to the Qt windows. Message calls turn text numbers into strings and
// hand them to the current presenter, which is this object until another is set, so Present may or
// may not be the end of that path. View, menu and title calls are forwarded to the main window.
// Control texts are stored first and then passed on if the tool windows exist, so ControlText can
// answer without them. Incoming string views are converted by pointer and length because they need
// not end in a null character.
QString FromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

song::MessageAnswer UiHost::ShowMessage(int text, int caption, int style) {
    return presenter_->Present(text, FromView(song::StringText(text)), caption, style);
}

// Only the first "%s" is replaced, so a "%s" inside the argument stays as it is. A text without
// the mark is shown unchanged and the argument is dropped. The text number still goes to the
// presenter beside the finished body.
song::MessageAnswer UiHost::ShowMessageWith(int text, std::string_view argument, int caption, int style) {
    QString body = FromView(song::StringText(text));
    const qsizetype at = body.indexOf(QStringLiteral("%s"));
    if (at >= 0) body.replace(at, 2, FromView(argument));
    return presenter_->Present(text, body, caption, style);
}

// The text number is ignored here because the body is already built. The low four bits of the
// style choose the buttons and the next four the icon.
song::MessageAnswer UiHost::Present(int, const QString& text, int caption, int style) {
    QMessageBox box(&window_);
    box.setWindowTitle(FromView(song::StringText(caption)));
    box.setText(text);
    switch (style & 0xF0) {
    case song::MessageError: box.setIcon(QMessageBox::Critical); break;
    case song::MessageQuestion: box.setIcon(QMessageBox::Question); break;
    case song::MessageWarning: box.setIcon(QMessageBox::Warning); break;
    case song::MessageInformation: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    switch (style & 0x0F) {
    case song::MessageOkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case song::MessageYesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case song::MessageYesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    default: box.setStandardButtons(QMessageBox::Ok); break;
    }
    if (style & song::MessageDefaultButton2) {
        // The second button in the order the style names them: Cancel of OK/Cancel, No of Yes/No.
        const QMessageBox::StandardButton second =
            (style & 0x0F) == song::MessageOkCancel ? QMessageBox::Cancel : QMessageBox::No;
        // A box with only OK has no such button; button() then returns null and the default stays
        // with Qt.
        if (QAbstractButton* b = box.button(second)) box.setDefaultButton(static_cast<QPushButton*>(b));
    }
    FitCaption(box);
    switch (box.exec()) {
    case QMessageBox::Cancel: return song::AnswerCancel;
    case QMessageBox::Yes: return song::AnswerYes;
    case QMessageBox::No: return song::AnswerNo;
    // OK lands here too, as does any result that is not Cancel, Yes or No; for a Yes/No/Cancel box
    // that counts as Cancel.
    default: return (style & 0x0F) == song::MessageYesNoCancel ? song::AnswerCancel : song::AnswerOk;
    }
}

song::SoundPort& UiHost::Sound() { return window_.workspace().engine; }

void UiHost::SetHorizontalExtent(int steps) { window_.SetHorizontalExtent(steps); }
void UiHost::RebuildStrips(int, int) { window_.RebuildStrips(); }
void UiHost::SetScrollX(int x) { window_.SetScrollX(x); }
void UiHost::RedrawView() {
    window_.RedrawView();
    window_.InvalidateView();
}

void UiHost::WriteControl(song::ToolWindow window, int control, std::string_view text) {
    const QString value = FromView(text);
    // The key pairs window and control number, so equal numbers in two windows keep separate
    // texts.
    controlTexts_[{static_cast<int>(window), control}] = value;
    if (ToolWindows* tools = window_.tools()) tools->SetControlText(window, control, value);
}

// A lookup adds no entry; a control never written to gives a null string.
QString UiHost::ControlText(song::ToolWindow window, int control) const {
    const auto it = controlTexts_.find({static_cast<int>(window), control});
    return it == controlTexts_.end() ? QString() : it->second;
}

// Commands without a menu action are ignored, here and in the two other menu calls.
void UiHost::CheckMenuItem(int command, bool checked) {
    if (QAction* a = window_.MenuAction(command)) a->setChecked(checked);
}

void UiHost::EnableMenuItem(int command, bool enabled) {
    if (QAction* a = window_.MenuAction(command)) a->setEnabled(enabled);
}

void UiHost::SetWindowTitle(std::string_view title) { window_.setWindowTitle(FromView(title)); }

void UiHost::SetMenuItemText(int command, std::string_view text) {
    if (QAction* a = window_.MenuAction(command)) a->setText(FromView(text));
}

// Unlike control texts, these values are not kept: without tool windows the call has no effect.
void UiHost::ShowIndicators(int alwaysCurrent, int gridMode, int dragMode) {
    if (ToolWindows* tools = window_.tools()) tools->ShowIndicators(alwaysCurrent, gridMode, dragMode);
}

}  // namespace tav::ui
