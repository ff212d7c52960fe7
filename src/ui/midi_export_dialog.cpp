// SPDX-License-Identifier: GPL-3.0-or-later
// The MIDI export dialog: options panel, program lists and their buttons, accepting.
#include "ui/midi_export_dialog.h"

#include <QComboBox>
#include <algorithm>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <string_view>

#include "edit/dialog_fields.h"
#include "editor/workspace.h"
#include "song/text_table.h"
#include "ui/dialog_context.h"
#include "ui/editor_services.h"
#include "ui/field_dialog.h"
#include "ui/file_filters.h"

namespace tav::ui {
namespace {

// Extends Qt's file dialog with a panel for the export options and passes the values between that
// panel and the workspace. The constructor builds the controls and fills them from the workspace's
// export settings. The buttons change only the lists, and accept() reads the controls back, limits
// the values, stores them and keeps the chosen path. The position of a name in this table is its
// program number, and the lists are filled in the same order, so a list index can be used as a
// program number throughout.
constexpr std::array<std::string_view, 128> ProgramNames = {
    "Acoustic Grand Piano", "Bright Acoustic Piano", "Electric Grand Piano", "Honky-tonk Piano",
    "Electric Piano 1", "Electric Piano 2", "Harpsichord", "Clavi",
    "Celesta", "Glockenspiel", "Music Box", "Vibraphone",
    "Marimba", "Xylophone", "Tubular Bells", "Dulcimer",
    "Drawbar Organ", "Percussive Organ", "Rock Organ", "Church Organ",
    "Reed Organ", "Accordion", "Harmonica", "Tango Accordion",
    "Acoustic Guitar (nylon)", "Acoustic Guitar (steel)", "Electric Guitar (jazz)", "Electric Guitar (clean)",
    "Electric Guitar (muted)", "Overdriven Guitar", "Distortion Guitar", "Guitar harmonics",
    "Acoustic Bass", "Electric Bass (finger)", "Electric Bass (pick)", "Fretless Bass",
    "Slap Bass 1", "Slap Bass 2", "Synth Bass 1", "Synth Bass 2",
    "Violin", "Viola", "Cello", "Contrabass",
    "Tremolo Strings", "Pizzicato Strings", "Orchestral Harp", "Timpani",
    "String Ensemble 1", "String Ensemble 2", "SynthStrings 1", "SynthStrings 2",
    "Choir Aahs", "Voice Oohs", "Synth Voice", "Orchestra Hit",
    "Trumpet", "Trombone", "Tuba", "Muted Trumpet",
    "French Horn", "Brass Section", "SynthBrass 1", "SynthBrass 2",
    "Soprano Sax", "Alto Sax", "Tenor Sax", "Baritone Sax",
    "Oboe", "English Horn", "Bassoon", "Clarinet",
    "Piccolo", "Flute", "Recorder", "Pan Flute",
    "Blown Bottle", "Shakuhachi", "Whistle", "Ocarina",
    "Lead 1 (square)", "Lead 2 (sawtooth)", "Lead 3 (calliope)", "Lead 4 (chiff)",
    "Lead 5 (charang)", "Lead 6 (voice)", "Lead 7 (fifths)", "Lead 8 (bass + lead)",
    "Pad 1 (new age)", "Pad 2 (warm)", "Pad 3 (polysynth)", "Pad 4 (choir)",
    "Pad 5 (bowed)", "Pad 6 (metallic)", "Pad 7 (halo)", "Pad 8 (sweep)",
    "FX 1 (rain)", "FX 2 (soundtrack)", "FX 3 (crystal)", "FX 4 (atmosphere)",
    "FX 5 (brightness)", "FX 6 (goblins)", "FX 7 (echoes)", "FX 8 (sci-fi)",
    "Sitar", "Banjo", "Shamisen", "Koto",
    "Kalimba", "Bag pipe", "Fiddle", "Shanai",
    "Tinkle Bell", "Agogo", "Steel Drums", "Woodblock",
    "Taiko Drum", "Melodic Tom", "Synth Drum", "Reverse Cymbal",
    "Guitar Fret Noise", "Breath Noise", "Seashore", "Bird Tweet",
    "Telephone Ring", "Helicopter", "Applause", "Gunshot",
};

QString FromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// Pads the number to three digits, so 7 gives "007 Clavi". A number outside 0..127 gives an empty
// string rather than an index past the table.
QString ProgramItemText(int program) {
    if (program < 0 || program >= 128) return QString();
    return QStringLiteral("%1 %2").arg(program, 3, 10, QLatin1Char('0')).arg(FromView(ProgramNames[program]));
}

// Section -1 is the text after the last space: "Drawbar Organ" gives "Organ", and the label
// becomes "All [16: Organ]".
QString Program16ButtonText() {
    const QString name = FromView(ProgramNames[16]);
    return QStringLiteral("All [16: %1]").arg(name.section(QLatin1Char(' '), -1));
}

MidiExportDialog::MidiExportDialog(DialogContext& context)
    : QFileDialog(context.owner), context_(context) {
    editor::Workspace& ws = context_.workspace;
    sound::MidiExportSettings& settings = context_.workspace.midiExport;

    // The options panel lives inside the dialog, so the dialog is Qt's own.
    setOption(QFileDialog::DontUseNativeDialog, true);
    // accept() asks the overwrite question itself, through the host's message box, so Qt's own
    // question is turned off.
    setOption(QFileDialog::DontConfirmOverwrite, true);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setWindowTitle(FromView(song::StringText(63)));
    setNameFilters(FileDialogFilters(110));
    // selectedFiles() adds this suffix to a name typed without one, so the existence check in
    // accept() already sees the final path.
    setDefaultSuffix(QStringLiteral("mid"));
    const QString proposed = QString::fromStdString(sound::ProposedMidiPath(ws.document.songPath));
    if (!proposed.isEmpty()) selectFile(proposed);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("232"));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 8, 0, 0);
    auto* texts = new QGridLayout;
    layout->addLayout(texts);
    repeat_ = new SelectingLineEdit(panel);
    repeat_->setObjectName(ControlName(MidiExportControl::Repeat));
    // The pattern lets only digits through, and also an empty box. It sets no range; accept()
    // clamps the number.
    repeat_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), repeat_));
    repeat_->setFixedWidth(80);
    title_ = new SelectingLineEdit(panel);
    title_->setObjectName(ControlName(MidiExportControl::Title));
    title_->setMaxLength(sound::MidiTextLimit);
    copyright_ = new SelectingLineEdit(panel);
    copyright_->setObjectName(ControlName(MidiExportControl::Copyright));
    copyright_->setMaxLength(sound::MidiTextLimit);
    auto label = [panel](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, panel);
        l->setBuddy(buddy);
        return l;
    };
    texts->addWidget(label(QStringLiteral("&Repeat Count:"), repeat_), 0, 0);
    texts->addWidget(repeat_, 0, 1, Qt::AlignLeft);
    texts->addWidget(label(QStringLiteral("&Title:"), title_), 1, 0);
    texts->addWidget(title_, 1, 1);
    texts->addWidget(label(QStringLiteral("&Copyright Notice:"), copyright_), 2, 0);
    texts->addWidget(copyright_, 2, 1);
    auto* hint = new QLabel(
        QStringLiteral("Please write the letter (C), the year of publication, and the name of the copyright holder."),
        panel);
    hint->setWordWrap(true);
    texts->addWidget(hint, 3, 1);
    texts->setColumnStretch(1, 1);

    auto* group = new QGroupBox(QStringLiteral("&Program change settings:"), panel);
    auto* lists = new QGridLayout(group);
    // The lists stand in two blocks of four rows, each block a label column and a list column.
    // Track index 5 is labelled 6 and gets row 1, columns 2 and 3. The buttons then take row 4
    // across all four columns.
    for (int t = 0; t < song::MelodyTrackCount; ++t) {
        auto* list = new QComboBox(group);
        list->setObjectName(ControlName(ControlId(ProgramLists[t])));
        for (int p = 0; p < 128; ++p) list->addItem(ProgramItemText(p));
        list->setMaxVisibleItems(16);
        programs_[t] = list;
        lists->addWidget(new QLabel(QString::number(t + 1), group), t % 4, (t / 4) * 2, Qt::AlignRight);
        lists->addWidget(list, t % 4, (t / 4) * 2 + 1);
    }
    auto* buttons = new QHBoxLayout;
    auto button = [group](MidiExportControl control, const QString& text) {
        auto* b = new QPushButton(text, group);
        b->setObjectName(ControlName(control));
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then
        // press one of these instead of saving.
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* setAll1 = button(MidiExportControl::SetAll1, QStringLiteral("Set all to 1"));
    QPushButton* all16 = button(MidiExportControl::All16, Program16ButtonText());
    QPushButton* all80 = button(MidiExportControl::All80, QStringLiteral("All [80: Square Wave]"));
    QPushButton* random = button(MidiExportControl::Random, QStringLiteral("Random"));
    for (QPushButton* b : {setAll1, all16, all80, random}) buttons->addWidget(b);
    buttons->addStretch(1);
    lists->addLayout(buttons, 4, 0, 1, 4);
    layout->addWidget(group);

    // The local variable layout hides the member function of that name, hence the qualified call.
    // The panel goes into a new last row across the full width. This needs the grid of Qt's own
    // dialog, which is why the native one is switched off before this point.
    if (auto* grid = qobject_cast<QGridLayout*>(QFileDialog::layout()))
        grid->addWidget(panel, grid->rowCount(), 0, 1, grid->columnCount());

    connect(setAll1, &QPushButton::clicked, this, [this] {
        // Copies the first track's list to the others, whatever it shows, and so starts at 1. If
        // the first list has no selection, its index is -1 and the others are cleared too.
        for (int t = 1; t < song::MelodyTrackCount; ++t) programs_[t]->setCurrentIndex(programs_[0]->currentIndex());
    });
    connect(all16, &QPushButton::clicked, this, [this] { SetAllPrograms(16); });
    connect(all80, &QPushButton::clicked, this, [this] { SetAllPrograms(80); });
    connect(random, &QPushButton::clicked, this, [this] {
        for (QComboBox* list : programs_) list->setCurrentIndex(context_.workspace.random.Next() % 128);
    });

    repeat_->setText(QString::number(settings.repeat));
    copyright_->setText(QString::fromStdString(settings.copyright));
    title_->setText(QString::fromStdString(settings.title));
    for (int t = 0; t < song::MelodyTrackCount; ++t) {
        // A list that follows the waveform starts on the track's waveform, and keeps it.
        if (settings.program[t] == sound::FollowWaveform) {
            // The settings are held by reference, so the waveform number is stored in the
            // workspace as soon as the dialog opens, not on accepting. A waveform of 128 or more
            // has no General MIDI program, and the track goes on following it.
            const int wave = ws.song->track(t).waveNumber;
            if (wave < 128) settings.program[t] = static_cast<std::uint8_t>(wave);
        }
        // Index -1 leaves the list without a selection. accept() turns that back into
        // FollowWaveform, so an untouched list keeps its meaning.
        programs_[t]->setCurrentIndex(settings.program[t] < 128 ? settings.program[t] : -1);
    }
    resize(720, 640);
}

void MidiExportDialog::SetAllPrograms(int program) {
    for (QComboBox* list : programs_) list->setCurrentIndex(program);
}

// The checks come first and the storing last: each early return leaves the dialog open with the
// export settings and the chosen path as they were.
void MidiExportDialog::accept() {
    const QStringList files = selectedFiles();
    if (files.isEmpty() || files.first().isEmpty()) return;
    const QString path = files.first();
    const QFileInfo info(path);
    if (info.isDir()) {
        QFileDialog::accept();  // enters the folder
        return;
    }
    // Any answer but Yes goes back to the open dialog, where another name can be chosen.
    if (info.exists() && context_.host.ShowMessage(34, 29, song::MessageYesNo | song::MessageWarning) !=
                             song::AnswerYes)
        return;

    sound::MidiExportSettings& settings = context_.workspace.midiExport;
    const long long repeat = edit::ReadNumberField(repeat_->text().toStdString(), 11);
    // The number is clamped while still a long long, so a value too large for int is cut to
    // MidiRepeatMax instead of changing in the conversion.
    settings.repeat = static_cast<int>(std::clamp<long long>(repeat, sound::MidiRepeatMin, sound::MidiRepeatMax));
    settings.copyright = copyright_->text().toStdString();
    settings.title = title_->text().toStdString();
    for (int t = 0; t < song::MelodyTrackCount; ++t) {
        const int index = programs_[t]->currentIndex();
        settings.program[t] = index >= 0 && index < 128 ? static_cast<std::uint8_t>(index) : sound::FollowWaveform;
    }
    sound::ClampMidiExportSettings(settings);
    // The workspace holds the export settings twice: the set in use and a form kept with its
    // general settings. The second is made from the first, so it has to come after the clamping.
    context_.workspace.settings.midiExport = sound::StoredMidiExportSettings(settings);
    chosen_ = path;
    // Ends the dialog directly. The path has been checked above, so the base class's accept() with
    // its own file handling is used only for entering folders.
    done(QDialog::Accepted);
}

}  // namespace tav::ui
