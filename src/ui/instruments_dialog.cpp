// SPDX-License-Identifier: GPL-3.0-or-later
// The "Instruments" dialog: lists, waveform picture, preview slider, layouts, Save and Cancel.
#include "ui/instruments_dialog.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSlider>
#include <algorithm>
#include <string>

#include "builtin_resources.h"
#include "edit/instrument_fields.h"
#include "editor/workspace.h"
#include "song/drum_names.h"
#include "song/text_table.h"
#include "song/undo_history.h"
#include "ui/dialog_context.h"
#include "ui/editor_services.h"

namespace tav::ui {
namespace {

// Edits a working copy of the song's instrument settings while the sound engine already plays each
// choice. Open fills the controls from the song; a list row or a press on the waveform picture
// then loads the sound into the track's channel, previews it and notes the number in working_.
// Save records an undo step and writes working_ to the song, while Cancel reloads working_ from
// the song and rebuilds the channels from it. The preview key and the list layout live in the
// workspace, so they change at once and outlast Cancel.
constexpr int ListWidth = 77;
constexpr int MelodyRowY = 54;
constexpr int CellWidth = 36;
constexpr int CellHeight = 48;
constexpr int GridGap = 4;  // between the fifth and the sixth column
constexpr int WaveSamples = 256;
constexpr int WaveCount = 100;

// Both rows share a fixed height: the drum lists start 8 px below the melody lists and end at 586,
// just above their labels at 588. In the first entry 54 + 240 + 8 = 302 and 302 + 284 = 586; a
// changed height must keep both sums.
struct ListLayout {
    int melodyHeight;
    int drumY;
    int drumHeight;
};
constexpr std::array<ListLayout, 3> Layouts = {{{240, 302, 284}, {484, 546, 40}, {40, 102, 484}}};

// Columns 4 to 7 sit 9 px further right, which splits the row into two groups: column 3 ends at
// 315 and column 4 starts at 324.
int ListX(int i) { return i < 4 ? 7 + ListWidth * i : 16 + ListWidth * i; }

QString FromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// "Wave-%02d" or "Wave-%02d*" of the text table with the number in place.
QString WaveItemText(int n, bool current) {
    QString format = FromView(song::StringText(current ? 117 : 118));
    // The number is put in by text replacement, padded to two digits, so 7 becomes "07". A text
    // without "%02d" comes back unchanged.
    return format.replace(QStringLiteral("%02d"), QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')));
}

// The waveform picture; presses and releases go to the dialog in its coordinates.
class WavePicture : public QWidget {
public:
    WavePicture(InstrumentsDialog& dialog, QImage image) : QWidget(&dialog), dialog_(dialog), image_(std::move(image)) {
        setFixedSize(WavePictureWidth, WavePictureHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, image_);
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        // PressAt expects dialog coordinates, while the event's position is relative to the
        // picture.
        const QPoint p = mapToParent(event->position().toPoint());
        dialog_.PressAt(p.x(), p.y());
    }
    // Qt sends the release to the widget that took the press, even when the pointer has left it,
    // so a held preview note ends here.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) dialog_.ReleaseMouse();
    }

private:
    InstrumentsDialog& dialog_;
    QImage image_;
};

}  // namespace

// Inverse of the cell placement in DrawWavePicture; -1 means no cell. A point 190 px right and 100
// px below the picture's corner gives column (190 - 4) / 36 = 5 and row 100 / 48 = 2, so waveform
// 25. The gap itself counts as part of the sixth column.
int WaveformAt(int x, int y) {
    // Integer division rounds toward zero, so without this test a point just left of or above the
    // picture would land in column or row 0.
    if (y < WavePictureY || x < WavePictureX) return -1;
    const int column = (x - WavePictureX - (x > WavePictureX + 5 * CellWidth + GridGap ? GridGap : 0)) / CellWidth;
    const int row = (y - WavePictureY) / CellHeight;
    if (column < 0 || column > 9 || row < 0 || row > 9) return -1;
    return column + 10 * row;
}

QByteArray BuiltinWaveBank() {
    const res::Blob blob = res::FindResource("WAVE100");
    return QByteArray(reinterpret_cast<const char*>(blob.data), static_cast<qsizetype>(blob.size));
}

QImage DrawWavePicture(const QByteArray& bank) {
    QImage image(WavePictureWidth, WavePictureHeight, QImage::Format_RGB32);
    image.fill(QColor(0x20, 0x24, 0x2c));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setPixelSize(9);
    painter.setFont(font);
    for (int n = 0; n < WaveCount; ++n) {
        const int column = n % 10;
        const int row = n / 10;
        // Must agree with WaveformAt, or a press picks another waveform than the one drawn.
        // Waveform 25 is drawn at x = 5 * 36 + 4 = 184, y = 96.
        const QRect cell(column * CellWidth + (column >= 5 ? GridGap : 0), row * CellHeight, CellWidth, CellHeight);
        const QRect inner = cell.adjusted(1, 1, -1, -1);
        painter.fillRect(inner, QColor(0x10, 0x12, 0x18));
        painter.setPen(QColor(0x80, 0x88, 0x98));
        painter.drawText(inner.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop, QString::number(n));
        const QRectF wave(inner.left() + 1, inner.top() + 12, inner.width() - 2, inner.height() - 14);
        painter.setPen(QColor(0x40, 0x48, 0x58));
        painter.drawLine(QPointF(wave.left(), wave.center().y()), QPointF(wave.right(), wave.center().y()));
        // Waveform n needs (n + 1) * 256 bytes. With a shorter bank the cell keeps its number and
        // middle line but gets no curve.
        if (bank.size() < (n + 1) * WaveSamples) continue;
        QPainterPath path;
        for (int i = 0; i < WaveSamples; ++i) {
            // Samples are signed bytes, and plain char is unsigned on some platforms. The curve
            // area is 32 px high and y grows downward, so a sample of 64 lies 8 px above the
            // middle and -128 lies 16 px below it.
            const auto sample = static_cast<signed char>(bank[n * WaveSamples + i]);
            const QPointF p(wave.left() + wave.width() * i / (WaveSamples - 1),
                            wave.center().y() - wave.height() / 2 * sample / 128.0);
            if (i == 0) path.moveTo(p);
            else path.lineTo(p);
        }
        painter.setPen(QPen(QColor(0x60, 0xe0, 0x90), 1.0));
        painter.drawPath(path);
    }
    return image;
}

// The octave is left out: 36 and 48 both give "C". The second modulo keeps the index in range for
// negative keys, so -1 gives "B".
QString NoteName(int key) {
    static constexpr std::array<const char*, 12> Names = {"C", "C#", "D", "D#", "E", "F",
                                                          "F#", "G", "G#", "A", "A#", "B"};
    return QString::fromLatin1(Names[static_cast<std::size_t>(((key % 12) + 12) % 12)]);
}

// Maps a list row to a drum number. The order is worked out once, at the first call;
// DrumListPosition does the reverse lookup.
const std::array<int, song::DrumCount>& DrumsByName() {
    static const std::array<int, song::DrumCount> order = [] {
        std::array<int, song::DrumCount> drums{};
        for (int i = 0; i < song::DrumCount; ++i) drums[i] = i;
        std::sort(drums.begin(), drums.end(),
                  [](int a, int b) { return song::DrumNameTable[a] < song::DrumNameTable[b]; });
        return drums;
    }();
    return order;
}

// A number outside the drum table gives -1, which FillLists uses as "no row selected".
int DrumListPosition(int drum) {
    const auto& order = DrumsByName();
    const auto it = std::find(order.begin(), order.end(), drum);
    return it == order.end() ? -1 : static_cast<int>(it - order.begin());
}

// The signal handlers are connected before Open fills the controls, which is why the filling code
// has to keep them quiet. The tool windows stay disabled until the dialog is destroyed; hiding it
// is not enough.
InstrumentsDialog::InstrumentsDialog(DialogContext& context)
    : FieldDialog(context.host, QStringLiteral("Instruments"), context.owner), context_(context) {
    setFixedSize(1030, 700);

    auto place = [](QWidget* w, int x, int y, int width, int height) { w->setGeometry(x, y, width, height); };
    place(new QLabel(QStringLiteral("Melody"), this), 7, 12, 120, 20);
    place(new QLabel(QStringLiteral("Drums"), this), 7, 612, 120, 20);
    place(new QLabel(QStringLiteral("Waveforms"), this), WavePictureX, 50, 200, 20);

    for (int t = 0; t < song::TrackCount; ++t) {
        auto* list = new QListWidget(this);
        list->setObjectName(ControlName(ControlId(InstrumentLists[t])));
        // Focus events go to the list, not to the dialog; the filter lets eventFilter make that
        // column the active one.
        list->installEventFilter(this);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The names must fit lists 77 px wide beside their scroll bars.
        QFont small = list->font();
        small.setPixelSize(10);
        list->setFont(small);
        list->setTextElideMode(Qt::ElideNone);
        lists_[t] = list;
        auto* label = new QLabel(this);
        label->setObjectName(ControlName(ControlId::Offset(InstrumentsControl::FirstColumnLabel, t)));
        label->setAlignment(Qt::AlignCenter);
        // Tracks 0 to 7 form the upper row and the others the lower one, so track 10 stands in
        // column 2 at x = 161.
        const int i = t % 8;
        place(label, ListX(i), t < 8 ? 36 : 588, ListWidth, 18);
        labels_[t] = label;
        connect(list, &QListWidget::currentRowChanged, this, [this, t](int row) { OnListRow(t, row); });
    }

    // Frequency and pipi boxes of the melody tracks, under the drum names.
    for (int t = 0; t < song::MelodyTrackCount; ++t) {
        // Width 0 skips the fixed width MakeEdit would otherwise set, leaving the 46 px given
        // below in force.
        SelectingLineEdit* freq = MakeEdit(ControlId::Offset(InstrumentsControl::FirstFrequency, t), true, 0);
        place(freq, ListX(t) + 2, 634, 46, 24);
        QCheckBox* pipi = MakeCheck(ControlId::Offset(InstrumentsControl::FirstPipi, t), QStringLiteral("Pi"));
        place(pipi, ListX(t) + 52, 634, 24, 24);
        pipi->setText(QString());
        pipi->setToolTip(QStringLiteral("pipi"));
    }
    place(new QLabel(QStringLiteral("<- freq & pipi"), this), WavePictureX, 636, 160, 20);

    const QByteArray bank = context_.services.WaveBankBytes();
    auto* picture = new WavePicture(*this, DrawWavePicture(bank));
    picture->setObjectName(ControlName(InstrumentsControl::WavePicture));
    picture->move(WavePictureX, WavePictureY);

    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setObjectName(ControlName(InstrumentsControl::PreviewKey));
    // Keys 0 to 95 are eight octaves, with a tick at every C.
    slider_->setRange(0, 95);
    slider_->setTickInterval(12);
    slider_->setTickPosition(QSlider::TicksBelow);
    place(slider_, WavePictureX, 574, 290, 30);
    noteLabel_ = new QLabel(QStringLiteral("Note"), this);
    noteLabel_->setObjectName(ControlName(InstrumentsControl::NoteLabel));
    place(noteLabel_, WavePictureX + 300, 578, 60, 20);
    connect(slider_, &QSlider::valueChanged, this, [this](int key) {
        context_.workspace.instruments.previewKey = key;
        noteLabel_->setText(NoteName(key));
    });

    QPushButton* reset = MakeButton(InstrumentsControl::ResetKey, QStringLiteral("reset"));
    QPushButton* height = MakeButton(InstrumentsControl::ListHeight, QStringLiteral("Change &ListBox Height"));
    QPushButton* save = MakeButton(DialogButton::Ok, QStringLiteral("Save"));
    save->setDefault(true);
    QPushButton* cancel = MakeButton(DialogButton::Cancel, QStringLiteral("Cancel"));
    place(reset, WavePictureX, 664, 64, 28);
    place(height, WavePictureX + 70, 664, 172, 28);
    place(save, WavePictureX + 248, 664, 64, 28);
    place(cancel, WavePictureX + 318, 664, 64, 28);
    connect(reset, &QPushButton::clicked, this, &InstrumentsDialog::OnReset);
    connect(height, &QPushButton::clicked, this, &InstrumentsDialog::NextLayout);
    connect(save, &QPushButton::clicked, this, &InstrumentsDialog::OnSave);
    connect(cancel, &QPushButton::clicked, this, &InstrumentsDialog::reject);

    // Tab order: the lists in track order, the boxes, the slider, the buttons.
    QWidget* previous = nullptr;
    auto chain = [&](QWidget* w) {
        if (previous) setTabOrder(previous, w);
        previous = w;
    };
    for (QListWidget* list : lists_) chain(list);
    for (int t = 0; t < song::MelodyTrackCount; ++t) {
        chain(Control(ControlId::Offset(InstrumentsControl::FirstFrequency, t)));
        chain(Control(ControlId::Offset(InstrumentsControl::FirstPipi, t)));
    }
    for (QWidget* w : std::initializer_list<QWidget*>{slider_, reset, height, save, cancel}) chain(w);

    // Needs the lists, labels, boxes and slider to exist already.
    Open();
    context_.services.EnableToolWindows(false);
}

InstrumentsDialog::~InstrumentsDialog() { context_.services.EnableToolWindows(true); }

// Discards whatever working_ held and reads the song again, so reset uses it too. It leaves the
// sound channels alone; a caller that drops choices already heard must rebuild them as well.
void InstrumentsDialog::Open() {
    working_ = song::GetSongInfo(*context_.workspace.song);
    for (int t = 0; t < song::MelodyTrackCount; ++t) {
        SetNumber(ControlId::Offset(InstrumentsControl::FirstFrequency, t), working_.trackInfo[t].frequency);
        SetChecked(ControlId::Offset(InstrumentsControl::FirstPipi, t), working_.trackInfo[t].pipi != 0);
    }
    FillLists();
    {
        // Without the blocker the slider's handler would replace the "Note" caption with a note
        // name before the user has moved it.
        const QSignalBlocker block(slider_);
        slider_->setValue(context_.workspace.instruments.previewKey);
    }
    SetActive(0);
    ApplyLayout();
}

void InstrumentsDialog::FillLists() {
    // Clearing and selecting emit currentRowChanged; without this flag OnListRow would play a note
    // for the lists and write to working_.
    filling_ = true;
    const auto& drums = DrumsByName();
    for (int t = 0; t < song::TrackCount; ++t) {
        QListWidget* list = lists_[t];
        list->clear();
        const int number = working_.trackInfo[t].waveNumber;
        int row = -1;
        if (t < song::MelodyTrackCount) {
            // The current-wave text is given only here, so later picks do not move it: it keeps
            // showing the waveform the song had when the lists were filled.
            for (int n = 0; n < WaveCount; ++n) list->addItem(WaveItemText(n, n == number));
            row = number < WaveCount ? number : -1;
        } else {
            for (int drum : drums) list->addItem(FromView(song::DrumNameTable[drum]));
            row = DrumListPosition(number);
        }
        list->setCurrentRow(row);
        // Puts the item nine rows above the selection at the top, so row 42 shows from row 33 on.
        // Rows below 9 show from the start.
        if (row >= 0) list->scrollToItem(list->item(std::max(0, row - 9)), QAbstractItemView::PositionAtTop);
    }
    filling_ = false;
}

void InstrumentsDialog::ApplyLayout() {
    // The value indexes Layouts, so it is forced into 0 to 2 first.
    const int layout = std::clamp(context_.workspace.instruments.layout, 0, 2);
    const ListLayout& l = Layouts[layout];
    for (int t = 0; t < song::TrackCount; ++t) {
        const int i = t % 8;
        if (t < song::MelodyTrackCount) lists_[t]->setGeometry(ListX(i), MelodyRowY, ListWidth, l.melodyHeight);
        else lists_[t]->setGeometry(ListX(i), l.drumY, ListWidth, l.drumHeight);
    }
}

// Changes just the labels and the column that presses on the waveform picture apply to; selections
// and sound stay as they are.
void InstrumentsDialog::SetActive(int column) {
    active_ = column;
    const auto plain = song::TextListItems(112);
    const auto bracketed = song::TextListItems(113);
    for (int t = 0; t < song::TrackCount; ++t) {
        const auto& names = t == active_ ? bracketed : plain;
        // A name list shorter than the track count leaves the remaining labels empty.
        labels_[t]->setText(static_cast<std::size_t>(t) < names.size() ? FromView(names[t]) : QString());
    }
}

void InstrumentsDialog::OnListRow(int track, int row) {
    // Rows set by FillLists are not the user's choice, and -1 means that nothing is selected.
    if (filling_ || row < 0) return;
    SetActive(track);
    context_.services.StopAllNotes();
    int number = row;
    if (track < song::MelodyTrackCount) {
        host_.Sound().SetMelodyWave(track, number, working_.trackInfo[track].pipi);
    } else {
        // Drum lists are sorted, so the row has to be turned back into a drum number before it is
        // loaded or stored.
        number = DrumsByName()[static_cast<std::size_t>(row)];
        host_.Sound().LoadDrum(song::DrumNameTable[number], track - song::MelodyTrackCount);
    }
    host_.Sound().PlayPreviewNote(track, context_.workspace.instruments.previewKey, 240);
    // Only the working copy changes; the song keeps its old number until OnSave.
    working_.trackInfo[track].waveNumber = static_cast<std::uint8_t>(number);
}

void InstrumentsDialog::PressAt(int x, int y) {
    const int n = WaveformAt(x, y);
    // Waveforms belong to melody tracks; while a drum column is active the press does nothing.
    if (n < 0 || active_ >= song::MelodyTrackCount) return;
    QListWidget* list = lists_[active_];
    {
        // Otherwise the row change would also run OnListRow and play its own preview note besides
        // the one started here.
        const QSignalBlocker block(list);
        list->setCurrentRow(n);
        list->scrollToItem(list->item(std::max(0, n - 9)), QAbstractItemView::PositionAtTop);
    }
    host_.Sound().SetMelodyWave(active_, n, working_.trackInfo[active_].pipi);
    context_.services.StopAllNotes();
    // This note has no length; it sounds until ReleaseMouse stops all notes.
    host_.Sound().StartPreviewNote(active_, context_.workspace.instruments.previewKey);
    working_.trackInfo[active_].waveNumber = static_cast<std::uint8_t>(n);
}

void InstrumentsDialog::ReleaseMouse() { context_.services.StopAllNotes(); }

void InstrumentsDialog::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return FieldDialog::mousePressEvent(event);
    const QPoint p = event->position().toPoint();
    int& layout = context_.workspace.instruments.layout;
    // The band is the 18 px row of melody labels, whose presses pass through to the dialog. It
    // switches between tall melody lists and the even layout; from tall drum lists it goes
    // straight to tall melody lists. The band at 588 does the same for the drums.
    if (p.x() < 646 && p.y() >= 36 && p.y() <= 53) {
        layout = layout == 1 ? 0 : 1;
        ApplyLayout();
    } else if (p.x() < 646 && p.y() >= 588 && p.y() <= 605) {
        layout = layout == 2 ? 0 : 2;
        ApplyLayout();
    }
}

void InstrumentsDialog::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) ReleaseMouse();
    FieldDialog::mouseReleaseEvent(event);
}

bool InstrumentsDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        for (int t = 0; t < song::TrackCount; ++t)
            if (watched == lists_[t]) SetActive(t);
    }
    // The event is only observed; passing it on lets the list handle its focus as usual.
    return FieldDialog::eventFilter(watched, event);
}

void InstrumentsDialog::NextLayout() {
    context_.workspace.instruments.layout = (context_.workspace.instruments.layout + 1) % 3;
    ApplyLayout();
}

// Brings the channels in line with working_, so working_ must be up to date before the call.
void InstrumentsDialog::RebuildAllChannels() {
    for (int t = 0; t < song::TrackCount; ++t) {
        const song::TrackInfo& info = working_.trackInfo[t];
        if (t < song::MelodyTrackCount) {
            host_.Sound().SetMelodyWave(t, info.waveNumber, info.pipi);
        } else {
            // A number beyond the drum table would index past its end, so drum 0 is loaded
            // instead; working_ keeps the original number.
            const int drum = info.waveNumber < song::DrumCount ? info.waveNumber : 0;
            host_.Sound().LoadDrum(song::DrumNameTable[drum], t - song::MelodyTrackCount);
        }
    }
}

void InstrumentsDialog::OnReset() {
    // Both values are set before Open, which reads them for the slider and the layout. Key 36 is a
    // C.
    context_.workspace.instruments.previewKey = 36;
    context_.workspace.instruments.layout = 0;
    Open();
    // Open has just reloaded working_ from the song; this replaces the sounds of the dropped
    // choices.
    RebuildAllChannels();
    noteLabel_->setText(QStringLiteral("Note"));
}

void InstrumentsDialog::OnSave() {
    editor::Workspace& ws = context_.workspace;
    context_.services.StopAllNotes();
    // The undo step has to be taken while the song still holds the old instruments, so before
    // ApplyInstruments.
    song::RecordUndo(*ws.history, *ws.song, ws.document, host_);
    // The views in frequencies point into these strings, which must stay alive and unchanged until
    // ReadInstrumentFields returns.
    std::array<std::string, 8> texts;
    std::array<std::string_view, 8> frequencies;
    std::array<bool, 8> pipi{};
    for (int t = 0; t < song::MelodyTrackCount; ++t) {
        texts[t] = Field(ControlId::Offset(InstrumentsControl::FirstFrequency, t));
        frequencies[t] = texts[t];
        pipi[t] = Checked(ControlId::Offset(InstrumentsControl::FirstPipi, t));
    }
    const edit::InstrumentSaveResult result = edit::ReadInstrumentFields(frequencies, pipi, working_);
    // A notice does not stop the save: result.info is still applied and the dialog closes.
    if (result.notice.Failed()) Message(result.notice.text, result.notice.caption);
    working_ = result.info;
    edit::ApplyInstruments(*ws.song, working_, host_);
    accept();
}

// Choices were loaded into the channels as they were made, so cancelling has to load the song's
// own instruments again. working_ is reloaded first because RebuildAllChannels reads it.
void InstrumentsDialog::reject() {
    context_.services.StopAllNotes();
    working_ = song::GetSongInfo(*context_.workspace.song);
    RebuildAllChannels();
    FieldDialog::reject();
}

}  // namespace tav::ui
