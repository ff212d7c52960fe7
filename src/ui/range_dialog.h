// SPDX-License-Identifier: GPL-3.0-or-later
// The common part of the range-edit dialogs: defaults from the selection, the OK that stays
// open, the undo step, the redraw and the confirmation.
#pragma once
#include <QString>

#include <string>

#include "edit/dialog_fields.h"
#include "edit/range_dialog_defaults.h"
#include "ui/field_dialog.h"

class QBoxLayout;

namespace tav::ui {

struct DialogContext;

// A range-edit dialog. The player window is disabled while it exists. OK runs OnOk and
// leaves the dialog open; only Cancel closes it. UI thread.
class RangeDialog : public FieldDialog {
    Q_OBJECT
public:
    RangeDialog(DialogContext& context, const QString& caption);
    ~RangeDialog() override;

    // The OK button's action (also the Enter key).
    virtual void OnOk() = 0;

protected:
    // Steps per measure of the song.
    int StepsPerMeasure() const;
    // The texts the dialogs open with, from the selection, the current track and the
    // player's measure box.
    edit::CopyDialogTexts CopyDefaults() const;
    edit::MeasureRangeTexts RangeDefaults() const;
    edit::SwapDialogTexts SwapDefaults() const;
    // Sets a box's text from a default.
    void SetDefault(ControlId control, const std::string& text);
    // Shows a failed check's message; true when there was one.
    bool Failed(const edit::DialogMessage& error);
    void RecordUndo();
    // Redraws the view and shows the confirmation.
    void Confirm(const edit::DialogMessage& confirmation);
    // Adds the OK and Cancel buttons below the fields.
    void AddOkCancel(QBoxLayout* layout);

    DialogContext& context_;
};

// The name of track t (0..15) as typed in track fields.
QString TrackLetter(int track);

}  // namespace tav::ui
