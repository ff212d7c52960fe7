// SPDX-License-Identifier: GPL-3.0-or-later
// The audio export command: the options dialog with the length it will write, the file dialog
// whose filter picks the format, and the render with a progress bar and Cancel.
#pragma once
#include <QDialog>
#include <QString>

#include "editor/wav_export.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace tav::song {
class Host;
struct SongBlock;
}  // namespace tav::song

namespace tav::editor {
struct Workspace;
}  // namespace tav::editor

namespace tav::ui {

// The options dialog: extra repeats, sample rate, format, bits, rate conversion, normalize,
// fade-out, one file per track, and the length the export will write for these choices
// (or why it cannot run, with OK greyed), updated as they change. `song` must outlive it.
class WavExportDialog : public QDialog {
    Q_OBJECT
public:
    WavExportDialog(const editor::WavExportOptions& options, const song::SongBlock& song, QWidget* parent = nullptr);

    editor::WavExportOptions options() const;
    // The text of the length line.
    QString LengthText() const;

private:
    void ChoicesChanged();

    const song::SongBlock& song_;
    editor::WavExportOptions kept_;  // what the dialog does not show (the tags)
    QSpinBox* repeats_ = nullptr;
    QComboBox* rate_ = nullptr;
    QComboBox* format_ = nullptr;
    QComboBox* bits_ = nullptr;
    QComboBox* resampler_ = nullptr;
    QCheckBox* normalize_ = nullptr;
    QCheckBox* fade_ = nullptr;
    QCheckBox* stems_ = nullptr;
    QLabel* length_ = nullptr;
    QPushButton* ok_ = nullptr;
};

// What the export command asks of the user. UI thread.
class WavExportPrompts {
public:
    virtual ~WavExportPrompts() = default;
    // Edits the options for `song`; false when cancelled.
    virtual bool EditOptions(const song::SongBlock& song, editor::WavExportOptions& options) = 0;
    // Asks for the file; empty when cancelled. `proposed` is the song's name with the
    // extension of `format`, whose filter is chosen at first; `format` receives the format of
    // the filter chosen.
    virtual QString ChooseFile(const QString& proposed, sound::AudioFormat& format) = 0;
    // Asks whether an existing file may be replaced (a name the file dialog did not see whole,
    // since the format's extension was added after it); false keeps it.
    virtual bool ConfirmReplace(const QString& path) = 0;
    // Shows an error with the program's own text.
    virtual void ShowError(const QString& text) = 0;
};

// The prompts as the editor shows them: the options dialog, a file dialog and a message box,
// all owned by `owner`.
class DialogWavExportPrompts final : public WavExportPrompts {
public:
    explicit DialogWavExportPrompts(QWidget* owner) : owner_(owner) {}
    bool EditOptions(const song::SongBlock& song, editor::WavExportOptions& options) override;
    QString ChooseFile(const QString& proposed, sound::AudioFormat& format) override;
    bool ConfirmReplace(const QString& path) override;
    void ShowError(const QString& text) override;

private:
    QWidget* owner_;
};

// The command: options, file name (its extension, else the chosen filter, gives the format),
// render with a modal progress dialog (Cancel stops it and removes what was written). The
// choices are kept in workspace.wavExport and its settings; the tags come from the MIDI
// export's title and copyright. A success says so in the edit toolbar's status line through
// `host`. Refused while playing by the caller. Returns the result of the export (Cancelled
// when a dialog was cancelled).
editor::WavExportResult ExportWavCommand(editor::Workspace& workspace, const sound::InstrumentSource& source,
                                         QWidget* owner, WavExportPrompts& prompts, song::Host& host);

// The message shown for a result (empty for Done and Cancelled).
QString WavExportMessage(editor::WavExportResult result);

}  // namespace tav::ui
