// SPDX-License-Identifier: GPL-3.0-or-later
// The base of the editor's modal dialogs: controls found by their number, boxes that select
// their whole text on focus, and messages through the host.
#pragma once
#include <QDialog>
#include <QLineEdit>
#include <QString>
#include <string>

#include "song/host.h"

class QAbstractButton;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace tav::ui {

// A one-line box whose whole text is selected whenever it gets the focus.
class SelectingLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit SelectingLineEdit(QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* event) override;
};

// A dialog whose controls are named by their control numbers ("1004").
class FieldDialog : public QDialog {
    Q_OBJECT
public:
    FieldDialog(song::Host& host, const QString& caption, QWidget* parent);

    // The control with that number, or null.
    QWidget* Control(int control) const;
    QLineEdit* Edit(int control) const;
    QAbstractButton* Button(int control) const;

    QString Text(int control) const;
    // The box's text as bytes for the field readers.
    std::string Field(int control) const;
    void SetText(int control, const QString& text);
    void SetNumber(int control, long long value);
    bool Checked(int control) const;
    void SetChecked(int control, bool checked);

protected:
    // Makes a box; numeric boxes take digits only (typed text; set text is not filtered).
    SelectingLineEdit* MakeEdit(int control, bool numeric, int width = 48);
    QPushButton* MakeButton(int control, const QString& text);
    QCheckBox* MakeCheck(int control, const QString& text);
    QRadioButton* MakeRadio(int control, const QString& text);
    QLabel* MakeLabel(const QString& text, QWidget* buddy = nullptr);

    // Shows a message of the text table through the host.
    song::MessageAnswer Message(int text, int caption, int style = song::MessageOk);

    song::Host& host_;
};

// The control number as an object name.
QString ControlName(int control);

}  // namespace tav::ui
