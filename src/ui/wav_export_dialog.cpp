// SPDX-License-Identifier: GPL-3.0-or-later
// The audio export's options dialog and the command with its file and progress dialogs.
#include "ui/wav_export_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <array>
#include <utility>

#include "editor/export_status.h"
#include "editor/workspace.h"
#include "song/document.h"
#include "song/settings.h"
#include "sound/midi_export.h"

namespace tav::ui {

namespace {

// Takes the user through an audio export. ExportWavCommand works on a copy of the workspace's
// options, has the prompts edit it and choose a file, stores the result back and then renders
// behind a progress dialog. The prompts are an interface, so the command does not depend on the
// dialogs that implement it here. The options dialog recomputes the length after a change and
// allows OK only while the check passes. The tables below fill both the combo boxes and the file
// dialog's filters.
constexpr std::array<int, 3> Rates = {44100, 48000, 96000};
// Steps of the progress bar; the frames are scaled to fit its int range.
constexpr int ProgressSteps = 1000;

// The filter text is also a key: the file dialog's chosen filter is compared with it to find the
// format, so the texts must differ from each other.
struct FormatEntry {
    sound::AudioFormat format;
    const char* name;    // in the options dialog
    const char* filter;  // in the file dialog
};
constexpr std::array<FormatEntry, 4> Formats = {{
    {sound::AudioFormat::Wav, "WAV", "WAV File (*.wav)"},
    {sound::AudioFormat::Flac, "FLAC", "FLAC File (*.flac)"},
    {sound::AudioFormat::Ogg, "Ogg Vorbis", "Ogg Vorbis File (*.ogg)"},
    {sound::AudioFormat::Mp3, "MP3", "MP3 File (*.mp3)"},
}};
constexpr std::array<std::pair<sound::SampleBits, const char*>, 3> BitChoices = {{
    {sound::SampleBits::Int16, "16-bit"},
    {sound::SampleBits::Int24, "24-bit"},
    {sound::SampleBits::Float32, "32-bit float"},
}};

QString Title() { return QStringLiteral("Export Audio File"); }

// Only the last extension is dropped: "a.b.mid" gives "a.b". A name such as ".song" has an empty
// base, so the whole name is used. An untitled song gets a bare name, without a directory.
QString ProposedName(const editor::Workspace& workspace, sound::AudioFormat format) {
    const QFileInfo song(QString::fromStdString(workspace.document.songPath));
    const QString base = song.completeBaseName().isEmpty() ? song.fileName() : song.completeBaseName();
    const std::string_view extension = sound::FormatExtension(format);
    const QString name = base + QString::fromLatin1(extension.data(), static_cast<qsizetype>(extension.size()));
    return workspace.document.songUntitled ? name : song.dir().filePath(name);
}

// A format missing from the table falls back to the first entry, WAV.
QString FilterOf(sound::AudioFormat format) {
    for (const FormatEntry& e : Formats)
        if (e.format == format) return QString::fromLatin1(e.filter);
    return QString::fromLatin1(Formats[0].filter);
}

// The format goes in as the filter to start with and comes out as the filter left selected.
// Cancelling returns an empty string and leaves the format alone.
QString ChooseAudioFile(QWidget* owner, const QString& proposed, sound::AudioFormat& format) {
    QFileDialog dialog(owner, Title());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    QStringList filters;
    for (const FormatEntry& e : Formats) filters << QString::fromLatin1(e.filter);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(FilterOf(format));
    // A name typed without an extension gets the one of the filter chosen.
    const auto suffixOf = [](sound::AudioFormat f) {
        return QString::fromLatin1(sound::FormatExtension(f).substr(1).data());
    };
    dialog.setDefaultSuffix(suffixOf(format));
    // The suffix must follow the filter while the dialog is open, because Qt appends it when the
    // name is accepted.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, suffixOf](const QString& filter) {
        for (const FormatEntry& e : Formats)
            if (filter == QLatin1String(e.filter)) dialog.setDefaultSuffix(suffixOf(e.format));
    });
    dialog.selectFile(proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    for (const FormatEntry& e : Formats)
        if (dialog.selectedNameFilter() == QLatin1String(e.filter)) format = e.format;
    return dialog.selectedFiles().first();
}

// Items carry the enum value as an int. A value that is not in the list leaves the current
// selection as it is.
template <typename T>
void SelectData(QComboBox* box, T value) {
    const int index = box->findData(static_cast<int>(value));
    if (index >= 0) box->setCurrentIndex(index);
}

}  // namespace

// Sets all widgets from the options before connecting their signals, so ChoicesChanged does not
// run while later widgets are still null. The options are also kept whole, for the fields that
// have no widget.
WavExportDialog::WavExportDialog(const editor::WavExportOptions& options, const song::SongBlock& song,
                                 QWidget* parent)
    : QDialog(parent), song_(song), kept_(options) {
    setWindowTitle(Title());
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
    // A rate that is not in the list, such as 22050, selects index 1, 48000 Hz.
    rate_->setCurrentIndex(index >= 0 ? index : 1);
    form->addRow(QStringLiteral("&Sample rate:"), rate_);
    format_ = new QComboBox(this);
    format_->setObjectName(QStringLiteral("format"));
    for (const FormatEntry& e : Formats) format_->addItem(QString::fromLatin1(e.name), static_cast<int>(e.format));
    SelectData(format_, options.format);
    format_->setToolTip(QStringLiteral("The file dialog starts with this format; the name's extension decides."));
    form->addRow(QStringLiteral("F&ormat:"), format_);
    bits_ = new QComboBox(this);
    bits_->setObjectName(QStringLiteral("bits"));
    for (const auto& [bits, name] : BitChoices) bits_->addItem(QString::fromLatin1(name), static_cast<int>(bits));
    SelectData(bits_, options.bits);
    form->addRow(QStringLiteral("&Bits (WAV, FLAC):"), bits_);
    resampler_ = new QComboBox(this);
    resampler_->setObjectName(QStringLiteral("resampler"));
    resampler_->addItem(QStringLiteral("Band-limited (sinc)"), static_cast<int>(sound::Resampler::Sinc));
    resampler_->addItem(QStringLiteral("Linear"), static_cast<int>(sound::Resampler::Linear));
    SelectData(resampler_, options.resampler);
    resampler_->setToolTip(QStringLiteral("Band-limited conversion keeps high notes clean; linear sounds "
                                          "like older playback, brighter and with some sizzle."));
    form->addRow(QStringLiteral("&Rate conversion:"), resampler_);
    normalize_ = new QCheckBox(QStringLiteral("&Normalize (-14 LUFS, peaks at most -1 dBFS)"), this);
    normalize_->setObjectName(QStringLiteral("normalize"));
    normalize_->setChecked(options.normalize);
    fade_ = new QCheckBox(QStringLiteral("&Fade out over the last pass"), this);
    fade_->setObjectName(QStringLiteral("fade"));
    fade_->setChecked(options.fadeOut);
    stems_ = new QCheckBox(QStringLiteral("One file &per track"), this);
    stems_->setObjectName(QStringLiteral("stems"));
    stems_->setChecked(options.stems);
    length_ = new QLabel(this);
    length_->setObjectName(QStringLiteral("length"));
    length_->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Kept because ChoicesChanged enables and disables it.
    ok_ = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(normalize_);
    layout->addWidget(fade_);
    layout->addWidget(stems_);
    layout->addWidget(length_);
    layout->addWidget(buttons);

    connect(repeats_, &QSpinBox::valueChanged, this, [this] { ChoicesChanged(); });
    for (QComboBox* box : {rate_, format_, bits_, resampler_})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { ChoicesChanged(); });
    connect(stems_, &QCheckBox::toggled, this, [this] { ChoicesChanged(); });
    // Sets the length text, the OK button and the bits box for the starting values, which fired no
    // connected signal.
    ChoicesChanged();
}

// Starts from the kept options so that fields without a widget, such as the tags, pass through
// unchanged. The bits are fitted to the format here, so callers get a matching pair even while the
// bits box is disabled.
editor::WavExportOptions WavExportDialog::options() const {
    editor::WavExportOptions o = kept_;
    o.extraRepeats = repeats_->value();
    o.sampleRate = rate_->currentData().toInt();
    o.format = static_cast<sound::AudioFormat>(format_->currentData().toInt());
    o.bits = editor::BitsFor(o.format, static_cast<sound::SampleBits>(bits_->currentData().toInt()));
    o.resampler = static_cast<sound::Resampler>(resampler_->currentData().toInt());
    o.normalize = normalize_->isChecked();
    o.fadeOut = fade_->isChecked();
    o.stems = stems_->isChecked();
    return o;
}

QString WavExportDialog::LengthText() const { return length_->text(); }

// Runs after construction and on changes of the repeats, the combo boxes and the stems box. It
// first brings the bits box in line with the format, then checks the length and updates the text
// and OK.
void WavExportDialog::ChoicesChanged() {
    const editor::WavExportOptions o = options();
    // Bits are a choice of WAV and FLAC only; FLAC has no float samples.
    const bool takesBits = o.format == sound::AudioFormat::Wav || o.format == sound::AudioFormat::Flac;
    bits_->setEnabled(takesBits);
    // Selecting another entry fires currentIndexChanged and so runs this method again, nested;
    // that run finds 24-bit and goes no deeper. The box stays at 24-bit when the format goes back
    // to WAV.
    if (o.format == sound::AudioFormat::Flac && bits_->currentData().toInt() == static_cast<int>(sound::SampleBits::Float32))
        SelectData(bits_, sound::SampleBits::Int24);
    const sound::RenderLength length = editor::CheckWavExport(song_, o);
    length_->setText(QString::fromStdString(editor::WavExportLengthText(song_, o)));
    // OK needs a passing check, so an export the check refuses cannot be accepted from this
    // dialog.
    ok_->setEnabled(length.check == sound::AudioWriteResult::Done);
}

QString WavExportMessage(editor::WavExportResult result) {
    const std::string_view text = sound::AudioWriteMessage(result);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The caller's options change only when the dialog is accepted.
bool DialogWavExportPrompts::EditOptions(const song::SongBlock& song, editor::WavExportOptions& options) {
    WavExportDialog dialog(options, song, owner_);
    if (dialog.exec() != QDialog::Accepted) return false;
    options = dialog.options();
    return true;
}

QString DialogWavExportPrompts::ChooseFile(const QString& proposed, sound::AudioFormat& format) {
    return ChooseAudioFile(owner_, proposed, format);
}

// No is the default button, so pressing Enter keeps the existing file; any answer but Yes counts
// as no.
bool DialogWavExportPrompts::ConfirmReplace(const QString& path) {
    const QString question = QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(path).fileName());
    return QMessageBox::question(owner_, Title(), question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}

void DialogWavExportPrompts::ShowError(const QString& text) { QMessageBox::warning(owner_, Title(), text); }

// Asks for the options, then the file, then perhaps a replacement; a refusal at any of these
// returns Cancelled with the workspace unchanged. The render runs on this thread, and the progress
// callback keeps the window alive meanwhile.
editor::WavExportResult ExportWavCommand(editor::Workspace& workspace, const sound::InstrumentSource& source,
                                         QWidget* owner, WavExportPrompts& prompts, song::Host& host) {
    editor::WavExportOptions chosen = workspace.wavExport;
    // The tags are built anew for each export from the MIDI export settings and the current year,
    // replacing those stored with the last choices.
    chosen.tags = sound::AudioTagsFor(sound::StoredMidiExportSettings(workspace.midiExport), song::CurrentYear());
    if (!prompts.EditOptions(*workspace.song, chosen)) return editor::WavExportResult::Cancelled;
    // Kept apart from chosen.format, because the format is settled only by ExportTargetFor from
    // the name and the filter together.
    sound::AudioFormat filter = chosen.format;
    const QString answer = prompts.ChooseFile(ProposedName(workspace, chosen.format), filter);
    if (answer.isEmpty()) return editor::WavExportResult::Cancelled;
    const editor::ExportTarget target = editor::ExportTargetFor(answer.toStdString(), filter);
    const QString path = QString::fromStdString(target.path);
    // The save dialog has already asked about the name it returned. A second question is needed
    // only if the target path differs from that name and such a file exists.
    if (path != answer && QFileInfo::exists(path) && !prompts.ConfirmReplace(path))
        return editor::WavExportResult::Cancelled;
    chosen.format = target.format;
    // The format may have changed since the options dialog, so the bits are fitted again.
    chosen.bits = editor::BitsFor(chosen.format, chosen.bits);
    // The choices are kept for the next export and the settings file, the file's format too.
    workspace.wavExport = chosen;
    // Stored before rendering, so the choices remain even if the export is cancelled or fails.
    workspace.settings.audioExport = editor::StoredWavExportOptions(chosen);

    QProgressDialog progress(QStringLiteral("Rendering %1...").arg(QFileInfo(path).fileName()),
                             QStringLiteral("Cancel"), 0, ProgressSteps, owner);
    progress.setWindowTitle(Title());
    // Events are processed during the render; window modality blocks input to the owner, so the
    // song is not edited through it halfway.
    progress.setWindowModality(Qt::WindowModal);
    // An export expected to finish within 300 ms shows no progress dialog.
    progress.setMinimumDuration(300);
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    const auto report = [&](std::int64_t done, std::int64_t total) {
        // The bar and the Cancel button are served every few tens of milliseconds.
        if (sinceEvents.elapsed() >= 30) {
            sinceEvents.restart();
            // Scales in 64 bits before narrowing: 1500000 of 6000000 frames gives 250 of 1000. A
            // total of zero shows 0 instead of dividing.
            progress.setValue(static_cast<int>(total > 0 ? done * ProgressSteps / total : 0));
            QCoreApplication::processEvents();
        }
        // Asked on each call, but a click on Cancel is seen only once events have been processed,
        // so it may take one interval to act. Returning false stops the export.
        return !progress.wasCanceled();
    };
    std::vector<std::string> written;
    const editor::WavExportResult result =
        ExportWav(*workspace.song, source, chosen, target.path, report, &written);
    // Closes the progress dialog before an error box can appear.
    progress.reset();
    if (result == editor::WavExportResult::Done) editor::ShowAudioWritten(host, written);
    const QString message = WavExportMessage(result);
    // Results with an empty message end without a box.
    if (!message.isEmpty()) prompts.ShowError(message);
    return result;
}

}  // namespace tav::ui
