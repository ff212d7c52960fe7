// SPDX-License-Identifier: GPL-3.0-or-later
// The WAV export's options dialog and the command with its progress dialog.
#include "ui/wav_export_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QMessageBox>
#include <QProgressDialog>
#include <QSpinBox>
#include <QVBoxLayout>

#include "editor/workspace.h"
#include "song/document.h"

namespace tav::ui {

namespace {

constexpr std::array<int, 3> Rates = {44100, 48000, 96000};
// Steps of the progress bar; the frames are scaled to fit its int range.
constexpr int ProgressSteps = 1000;

QString ProposedWavName(const editor::Workspace& workspace) {
    const QFileInfo song(QString::fromStdString(workspace.document.songPath));
    const QString base = song.completeBaseName().isEmpty() ? song.fileName() : song.completeBaseName();
    const QString name = base + QStringLiteral(".wav");
    return workspace.document.songUntitled ? name : song.dir().filePath(name);
}

QString ChooseWavFile(QWidget* owner, const QString& proposed) {
    QFileDialog dialog(owner, QStringLiteral("Export WAV File"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({QStringLiteral("WAV File (*.wav)"), QStringLiteral("All Files (*)")});
    dialog.setDefaultSuffix(QStringLiteral("wav"));
    dialog.selectFile(proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

}  // namespace

WavExportDialog::WavExportDialog(const editor::WavExportOptions& options, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Export WAV File"));
    auto* form = new QFormLayout;
    repeats_ = new QSpinBox(this);
    repeats_->setObjectName(QStringLiteral("repeats"));
    repeats_->setRange(0, editor::MaxExtraRepeats);
    repeats_->setValue(std::clamp(options.extraRepeats, 0, editor::MaxExtraRepeats));
    repeats_->setToolTip(QStringLiteral("How often the repeat range is played again after the first pass."));
    form->addRow(QStringLiteral("&Extra repeats:"), repeats_);
    rate_ = new QComboBox(this);
    rate_->setObjectName(QStringLiteral("rate"));
    for (int r : Rates) rate_->addItem(QStringLiteral("%1 Hz").arg(r), r);
    const int index = rate_->findData(options.sampleRate);
    rate_->setCurrentIndex(index >= 0 ? index : 1);
    form->addRow(QStringLiteral("&Sample rate:"), rate_);
    fade_ = new QCheckBox(QStringLiteral("&Fade out over the last pass"), this);
    fade_->setObjectName(QStringLiteral("fade"));
    fade_->setChecked(options.fadeOut);
    stems_ = new QCheckBox(QStringLiteral("One file &per track"), this);
    stems_->setObjectName(QStringLiteral("stems"));
    stems_->setChecked(options.stems);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(fade_);
    layout->addWidget(stems_);
    layout->addWidget(buttons);
}

editor::WavExportOptions WavExportDialog::options() const {
    editor::WavExportOptions o;
    o.extraRepeats = repeats_->value();
    o.sampleRate = rate_->currentData().toInt();
    o.fadeOut = fade_->isChecked();
    o.stems = stems_->isChecked();
    return o;
}

QString WavExportMessage(editor::WavExportResult result) {
    switch (result) {
    case editor::WavExportResult::CannotWrite:
        return QStringLiteral("The WAV file cannot be written. Check that the folder exists, that you may "
                              "write in it and that the disk has room.");
    case editor::WavExportResult::TooLong:
        return QStringLiteral("The song with these repeats is too long for a WAV file (4 GB at most). "
                              "Choose fewer repeats or a lower sample rate.");
    case editor::WavExportResult::BadOptions:
        return QStringLiteral("The song cannot be rendered with these options.");
    case editor::WavExportResult::Done:
    case editor::WavExportResult::Cancelled:
        break;
    }
    return {};
}

bool DialogWavExportPrompts::EditOptions(editor::WavExportOptions& options) {
    WavExportDialog dialog(options, owner_);
    if (dialog.exec() != QDialog::Accepted) return false;
    options = dialog.options();
    return true;
}

QString DialogWavExportPrompts::ChooseFile(const QString& proposed) { return ChooseWavFile(owner_, proposed); }

void DialogWavExportPrompts::ShowError(const QString& text) {
    QMessageBox::warning(owner_, QStringLiteral("Export WAV File"), text);
}

editor::WavExportResult ExportWavCommand(const editor::Workspace& workspace, const sound::InstrumentSource& source,
                                 editor::WavExportOptions& options, QWidget* owner, WavExportPrompts& prompts) {
    editor::WavExportOptions chosen = options;
    if (!prompts.EditOptions(chosen)) return editor::WavExportResult::Cancelled;
    options = chosen;
    const QString proposed = ProposedWavName(workspace);
    const QString path = prompts.ChooseFile(proposed);
    if (path.isEmpty()) return editor::WavExportResult::Cancelled;

    QProgressDialog progress(QStringLiteral("Rendering %1...").arg(QFileInfo(path).fileName()),
                             QStringLiteral("Cancel"), 0, ProgressSteps, owner);
    progress.setWindowTitle(QStringLiteral("Export WAV File"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300);
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    const auto report = [&](std::int64_t done, std::int64_t total) {
        // The bar and the Cancel button are served every few tens of milliseconds.
        if (sinceEvents.elapsed() >= 30) {
            sinceEvents.restart();
            progress.setValue(static_cast<int>(total > 0 ? done * ProgressSteps / total : 0));
            QCoreApplication::processEvents();
        }
        return !progress.wasCanceled();
    };
    const editor::WavExportResult result = ExportWav(*workspace.song, source, chosen, path.toStdString(), report);
    progress.reset();
    const QString message = WavExportMessage(result);
    if (!message.isEmpty()) prompts.ShowError(message);
    return result;
}

}  // namespace tav::ui
