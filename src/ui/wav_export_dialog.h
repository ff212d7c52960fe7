// SPDX-License-Identifier: GPL-3.0-or-later
// The WAV export command: the options dialog, the file dialog and the render with a progress
// bar and Cancel.
#pragma once
#include <QDialog>
#include <QString>
#include <functional>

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

// Hooks of the command; empty ones use the real dialogs.
struct WavExportHooks {
    // Edits the options; false when cancelled.
    std::function<bool(editor::WavExportOptions& options)> editOptions;
    // Asks for the file; empty when cancelled. `proposed` is the song's name with ".wav".
    std::function<QString(const QString& proposed)> chooseFile;
    // Shows a message with the program's own text: error or notice.
    std::function<void(const QString& text, bool error)> showMessage;
};

// The command: options, file name, render with a modal progress dialog (Cancel stops it and
// removes what was written). `options` is kept between exports. Refused while playing by the
// caller. Returns the result of the export (Cancelled when a dialog was cancelled).
editor::WavExportResult ExportWavCommand(const editor::Workspace& workspace, const sound::InstrumentSource& source,
                                 editor::WavExportOptions& options, QWidget* owner,
                                 const WavExportHooks& hooks = {});

// The message shown for a result (empty for Done and Cancelled).
QString WavExportMessage(editor::WavExportResult result);

}  // namespace tav::ui
