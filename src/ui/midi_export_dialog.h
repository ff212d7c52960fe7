// SPDX-License-Identifier: GPL-3.0-or-later
// The MIDI export's save dialog with its options panel: repeat count, title, copyright notice
// and the program of each melody track.
#pragma once
#include <QFileDialog>
#include <QString>
#include <array>

#include "sound/midi_export.h"

class QComboBox;
class QLineEdit;

namespace tav::ui {

// Controls of the MIDI export panel (the program lists are ProgramLists).
enum class MidiExportControl : int {
    Repeat = 1004,
    Copyright = 1005,
    Title = 1006,
    SetAll1 = 1210,
    All16 = 1211,
    All80 = 1212,
    Random = 1213,
};

struct DialogContext;

// Drop-down lists of melody tracks 0..7.
inline constexpr std::array<int, 8> ProgramLists = {1201, 1202, 1203, 1204, 1205, 1206, 1207, 1208};

// The 128 General MIDI program names, "000 Acoustic Grand Piano" .. "127 Gunshot".
QString ProgramItemText(int program);
// The label of the button that sets every list to program 16: "All [16: <last word>]".
QString Program16ButtonText();

// A save dialog titled "MIDI Export" with the options panel below the file controls. Accepting
// it (after the overwrite question for an existing file) stores the panel's values into the
// context's export settings; the caller then writes the file.
class MidiExportDialog : public QFileDialog {
    Q_OBJECT
public:
    explicit MidiExportDialog(DialogContext& context);

    // The chosen file, once accepted.
    QString ChosenPath() const { return chosen_; }

    void accept() override;

private:
    void SetAllPrograms(int program);

    DialogContext& context_;
    QLineEdit* repeat_ = nullptr;
    QLineEdit* title_ = nullptr;
    QLineEdit* copyright_ = nullptr;
    std::array<QComboBox*, 8> programs_{};
    QString chosen_;
};

}  // namespace tav::ui
