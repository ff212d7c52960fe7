// SPDX-License-Identifier: GPL-3.0-or-later
// The "Song Properties" dialog: wait and BPM, grid, repeat range, melody frequencies and pipi.
#pragma once
#include <array>

#include "ui/field_dialog.h"

class QListWidget;

namespace tav::ui {

// Controls of the "Song Properties" dialog.
enum class SongPropertiesControl : int {
    GridList = 1001,  // the grid presets
    RepeatStartMeasure = 1004,
    Wait = 1005,
    RepeatEndMeasure = 1006,
    CustomBeats = 1076,  // the custom grid: beats per measure
    CustomSteps = 1077,  // and steps per beat
    Bpm = 1211,
    WaitFromBpm = 1212,  // "<"
    BpmFromWait = 1213,  // ">"
    RepeatStartStep = 1217,
    RepeatEndStep = 1218,
};

struct DialogContext;

// Frequency boxes and Pi boxes of melody tracks 0..7.
inline constexpr std::array<int, 8> SongFrequencyBoxes = {1014, 1015, 1007, 1009, 1010, 1011, 1012, 1013};
inline constexpr std::array<int, 8> SongPipiBoxes = {1040, 1041, 1042, 1043, 1044, 1045, 1046, 1047};

// Works on the texts of its boxes; OK records undo, checks, then stores everything at once.
// Safe while the song plays: the store takes the song's playGuard. The tool windows are
// disabled while it exists.
class SongPropertiesDialog : public FieldDialog {
    Q_OBJECT
public:
    explicit SongPropertiesDialog(DialogContext& context);
    ~SongPropertiesDialog() override;

    QListWidget* GridList() const { return grid_; }

    void OnOk();
    void OnWaitFromBpm();  // "<"
    void OnBpmFromWait();  // ">"

private:
    void OnGridItem(int item);

    DialogContext& context_;
    QListWidget* grid_ = nullptr;
};

}  // namespace tav::ui
