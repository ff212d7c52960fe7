// SPDX-License-Identifier: GPL-3.0-or-later
// The WAV export command: the options dialog, the file dialog and the render with a progress
// bar and Cancel.
#pragma once
#include <QDialog>
#include <QString>

#include "editor/wav_export.h"

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace tav::song {
class Host;
}

namespace tav::editor {
struct Workspace;
}  // namespace tav::editor

namespace tav::ui {

// The options dialog: extra repeats, fade-out, one file per track, sample rate.
class WavExportDialog : public QDialog {
    Q_OBJECT
public:
    explicit WavExportDialog(const editor::WavExportOptions& options, QWidget* parent = nullptr);

    editor::WavExportOptions options() const;

private:
    QSpinBox* repeats_ = nullptr;
    QCheckBox* fade_ = nullptr;
    QCheckBox* stems_ = nullptr;
    QComboBox* rate_ = nullptr;
};

// What the export command asks of the user. UI thread.
class WavExportPrompts {
public:
    virtual ~WavExportPrompts() = default;
    // Edits the options; false when cancelled.
    virtual bool EditOptions(editor::WavExportOptions& options) = 0;
    // Asks for the file; empty when cancelled. `proposed` is the song's name with ".wav".
    virtual QString ChooseFile(const QString& proposed) = 0;
    // Shows an error with the program's own text.
    virtual void ShowError(const QString& text) = 0;
};

// The prompts as the editor shows them: the options dialog, a file dialog and a message box,
// all owned by `owner`.
class DialogWavExportPrompts final : public WavExportPrompts {
public:
    explicit DialogWavExportPrompts(QWidget* owner) : owner_(owner) {}
    bool EditOptions(editor::WavExportOptions& options) override;
    QString ChooseFile(const QString& proposed) override;
    void ShowError(const QString& text) override;

private:
    QWidget* owner_;
};

// The command: options, file name, render with a modal progress dialog (Cancel stops it and
// removes what was written). `options` is kept between exports. Refused while playing by the
// caller. Returns the result of the export (Cancelled when a dialog was cancelled).
editor::WavExportResult ExportWavCommand(const editor::Workspace& workspace, const sound::InstrumentSource& source,
                                 editor::WavExportOptions& options, QWidget* owner, WavExportPrompts& prompts);

// The message shown for a result (empty for Done and Cancelled).
QString WavExportMessage(editor::WavExportResult result);

}  // namespace tav::ui
