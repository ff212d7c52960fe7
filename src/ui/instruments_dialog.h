// SPDX-License-Identifier: GPL-3.0-or-later
// The "Instruments" dialog: waveform, drum, frequency and pipi of every track, heard at once.
#pragma once
#include <QImage>
#include <QWidget>
#include <array>
#include <functional>

#include "song/drum_names.h"
#include "song/song.h"
#include "ui/field_dialog.h"

class QLabel;
class QListWidget;
class QSlider;

namespace tav::ui {

// Controls of the "Instruments" dialog (the per-track lists are in the table below).
enum class InstrumentsControl : int {
    PreviewKey = 1042,  // the slider of the key heard
    ResetKey = 1043,
    WavePicture = 1084,
    ListHeight = 1102,  // "Change ListBox Height"
    NoteLabel = 1106,  // the name of the key heard
    // The first of a run of per-track controls.
    FirstFrequency = 1023,    // 1023..1030, melody tracks 0..7
    FirstColumnLabel = 1085,  // 1085..1100 in track order
    FirstPipi = 1108,         // 1108..1115, melody tracks 0..7
};

struct DialogContext;

// Lists of the melody tracks 0..7, then of the drum tracks 8..15.
inline constexpr std::array<int, 16> InstrumentLists = {1014, 1015, 1007, 1009, 1010, 1011, 1012, 1013,
                                                        1016, 1017, 1008, 1018, 1019, 1020, 1021, 1022};
// Where the waveform picture sits in the dialog, and its size.
inline constexpr int WavePictureX = 642;
inline constexpr int WavePictureY = 73;
inline constexpr int WavePictureWidth = 377;
inline constexpr int WavePictureHeight = 491;

// The waveform under dialog point (x, y) of the picture's 10 x 10 grid, or -1.
int WaveformAt(int x, int y);
// The picture of the 100 waveforms of a bank (100 x 256 signed samples), one per grid cell.
QImage DrawWavePicture(const QByteArray& bank);
// The built-in waveform bank "WAVE100" (25600 bytes).
QByteArray BuiltinWaveBank();
// Note name of a key: "C", "C#", ... "B".
QString NoteName(int key);
// Drum numbers in the order of the drum lists (by name), and a drum's place in that order.
const std::array<int, song::DrumCount>& DrumsByName();
int DrumListPosition(int drum);

// The dialog works on a copy of the song's instruments and rebuilds the channels for each
// choice; Save stores the copy as one undo step, Cancel puts the song's instruments back into
// the channels. Safe while the song plays: the store takes the song's playGuard, and channel
// rebuilds travel through the sound engine's queue. The tool windows are disabled while it
// exists.
class InstrumentsDialog : public FieldDialog {
    Q_OBJECT
public:
    explicit InstrumentsDialog(DialogContext& context);
    ~InstrumentsDialog() override;

    QListWidget* List(int track) const { return lists_[track]; }
    QSlider* Slider() const { return slider_; }
    int ActiveColumn() const { return active_; }
    const song::SongInfo& Working() const { return working_; }

    void OnSave();
    void OnReset();
    void NextLayout();
    // A left press or release at dialog point (x, y) (the picture forwards its own).
    void PressAt(int x, int y);
    void ReleaseMouse();
    void reject() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Open();
    void FillLists();
    void ApplyLayout();
    void SetActive(int column);
    void OnListRow(int track, int row);
    void RebuildAllChannels();

    DialogContext& context_;
    song::SongInfo working_;
    std::array<QListWidget*, 16> lists_{};
    std::array<QLabel*, 16> labels_{};
    QSlider* slider_ = nullptr;
    QLabel* noteLabel_ = nullptr;
    int active_ = 0;
    bool filling_ = false;
};

}  // namespace tav::ui
