// SPDX-License-Identifier: GPL-3.0-or-later
// The base of the editor's modal dialogs: controls found by their number, boxes that select
// their whole text on focus, and messages through the host.
#pragma once
#include <QDialog>
#include <QLineEdit>
#include <QString>
#include <string>
#include <type_traits>

#include "song/host.h"

class QAbstractButton;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace tav::ui {

// A dialog control's number: a value of the dialog's own control enum, or an entry of one of
// its tables of per-track controls (spelled out as ControlId(number)).
class ControlId {
public:
    template <typename E>
        requires std::is_enum_v<E>
    constexpr ControlId(E control) : number_(static_cast<int>(control)) {}
    constexpr explicit ControlId(int number) : number_(number) {}
    // The control `i` places after `first` in a run of consecutive numbers (per-track boxes).
    template <typename E>
        requires std::is_enum_v<E>
    static constexpr ControlId Offset(E first, int i) { return ControlId(static_cast<int>(first) + i); }
    constexpr int number() const { return number_; }

private:
    int number_;
};

// The buttons every dialog numbers alike.
enum class DialogButton : int { Ok = 1, Cancel = 2 };

// A one-line box whose whole text is selected whenever it gets the focus.
class SelectingLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit SelectingLineEdit(QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* event) override;
};

// A dialog whose controls are named by their control numbers ("1004"), given by name.
class FieldDialog : public QDialog {
    Q_OBJECT
public:
    FieldDialog(song::Host& host, const QString& caption, QWidget* parent);

    // The control with that number, or null.
    QWidget* Control(ControlId control) const;
    QLineEdit* Edit(ControlId control) const;
    QAbstractButton* Button(ControlId control) const;

    QString Text(ControlId control) const;
    // The box's text as bytes for the field readers.
    std::string Field(ControlId control) const;
    void SetText(ControlId control, const QString& text);
    void SetNumber(ControlId control, long long value);
    bool Checked(ControlId control) const;
    void SetChecked(ControlId control, bool checked);

protected:
    // Makes a box; numeric boxes take digits only (typed text; set text is not filtered).
    SelectingLineEdit* MakeEdit(ControlId control, bool numeric, int width = 48);
    QPushButton* MakeButton(ControlId control, const QString& text);
    QCheckBox* MakeCheck(ControlId control, const QString& text);
    QRadioButton* MakeRadio(ControlId control, const QString& text);
    QLabel* MakeLabel(const QString& text, QWidget* buddy = nullptr);

    // Shows a message of the text table through the host.
    song::MessageAnswer Message(int text, int caption, int style = song::MessageOk);

    song::Host& host_;
};

// The control number as an object name.
QString ControlName(ControlId control);

}  // namespace tav::ui
