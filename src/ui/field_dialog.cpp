// SPDX-License-Identifier: GPL-3.0-or-later
// Numbered controls, whole-text selection on focus and host messages for the dialogs.
#include "ui/field_dialog.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTimer>

namespace tav::ui {

QString ControlName(ControlId control) { return QString::number(control.number()); }

SelectingLineEdit::SelectingLineEdit(QWidget* parent) : QLineEdit(parent) {}

void SelectingLineEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // Coming back from the box's own context menu keeps the cursor where the menu left it.
    if (event->reason() == Qt::PopupFocusReason) return;
    // A mouse press right after the focus would place the cursor; select once it is handled.
    QTimer::singleShot(0, this, [this] { selectAll(); });
}

FieldDialog::FieldDialog(song::Host& host, const QString& caption, QWidget* parent)
    : QDialog(parent), host_(host) {
    setWindowTitle(caption);
}

QWidget* FieldDialog::Control(ControlId control) const {
    return findChild<QWidget*>(ControlName(control));
}

QLineEdit* FieldDialog::Edit(ControlId control) const { return findChild<QLineEdit*>(ControlName(control)); }

QAbstractButton* FieldDialog::Button(ControlId control) const {
    return findChild<QAbstractButton*>(ControlName(control));
}

QString FieldDialog::Text(ControlId control) const {
    const QLineEdit* edit = Edit(control);
    return edit ? edit->text() : QString();
}

std::string FieldDialog::Field(ControlId control) const { return Text(control).toStdString(); }

void FieldDialog::SetText(ControlId control, const QString& text) {
    if (QLineEdit* edit = Edit(control)) edit->setText(text);
}

void FieldDialog::SetNumber(ControlId control, long long value) { SetText(control, QString::number(value)); }

bool FieldDialog::Checked(ControlId control) const {
    const QAbstractButton* b = Button(control);
    return b && b->isChecked();
}

void FieldDialog::SetChecked(ControlId control, bool checked) {
    if (QAbstractButton* b = Button(control)) b->setChecked(checked);
}

SelectingLineEdit* FieldDialog::MakeEdit(ControlId control, bool numeric, int width) {
    auto* edit = new SelectingLineEdit(this);
    edit->setObjectName(ControlName(control));
    if (numeric) {
        static const QRegularExpression digits(QStringLiteral("[0-9]*"));
        edit->setValidator(new QRegularExpressionValidator(digits, edit));
    }
    if (width > 0) edit->setFixedWidth(width);
    return edit;
}

QPushButton* FieldDialog::MakeButton(ControlId control, const QString& text) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(ControlName(control));
    // Enter presses the button that has the focus; from any other control it presses the
    // dialog's default button.
    button->setAutoDefault(true);
    return button;
}

QCheckBox* FieldDialog::MakeCheck(ControlId control, const QString& text) {
    auto* box = new QCheckBox(text, this);
    box->setObjectName(ControlName(control));
    return box;
}

QRadioButton* FieldDialog::MakeRadio(ControlId control, const QString& text) {
    auto* radio = new QRadioButton(text, this);
    radio->setObjectName(ControlName(control));
    return radio;
}

QLabel* FieldDialog::MakeLabel(const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text, this);
    if (buddy) label->setBuddy(buddy);
    return label;
}

song::MessageAnswer FieldDialog::Message(int text, int caption, int style) {
    return host_.ShowMessage(text, caption, style);
}

}  // namespace tav::ui
