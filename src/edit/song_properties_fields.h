// SPDX-License-Identifier: GPL-3.0-or-later
// The song-properties dialog's field logic: grid presets, BPM conversions, the repeat range and
// the OK checks, as functions on the typed field texts.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "edit/dialog_fields.h"
#include "song/song.h"

namespace tav::song {
class Host;
}

namespace tav::edit {

inline constexpr int TextWaitRange = 45;
inline constexpr int CaptionWaitRange = 24;
inline constexpr int TextInvalidBeats = 54;
inline constexpr int CaptionInvalidBeats = 13;
inline constexpr int TextInvalidSteps = 47;
inline constexpr int CaptionInvalidSteps = 9;
inline constexpr int TextInvalidRepeat = 51;
inline constexpr int CaptionInvalidRepeat = 17;
inline constexpr int TextFrequencyNotice = 44;
inline constexpr int CaptionFrequencyNotice = 30;

// Grid list items 1..10 as (beats per measure, steps per beat); item 0 is the custom setting.
struct GridPair {
    int beats = 0;
    int steps = 0;
};
inline constexpr int GridPresetCount = 10;
inline constexpr std::array<GridPair, GridPresetCount> GridPresets = {{
    {4, 4}, {4, 3}, {3, 4}, {3, 3}, {4, 6}, {3, 6}, {4, 2}, {4, 8}, {4, 12}, {5, 4},
}};

// The list item to select when the dialog opens: the first preset equal to the song's grid,
// else 0 (custom).
int GridPresetItem(int beatsPerMeasure, int stepsPerBeat);

// The texts the dialog opens with, from the song's settings.
struct SongPropertiesOpening {
    std::string wait;         // 1005
    std::string bpm;          // 1211: 60000 / (stepsPerBeat * wait)
    int gridItem = 0;         // 1001
    std::string customBeats;  // 1076
    std::string customSteps;  // 1077
    std::string startMeasure, startStep, endMeasure, endStep;  // 1004, 1217, 1006, 1218
    std::array<std::string, 8> frequencies;                   // melody tracks 0..7
    std::array<bool, 8> pipi{};
};
SongPropertiesOpening OpenSongProperties(const song::SongInfo& info);

// The grid as the dialog reads it: a preset's pair, or the custom boxes read with two
// characters each (beats outside 1..127 fail with 54/13, then steps with 47/9).
struct GridReading {
    DialogMessage error;
    int beats = 0;
    int steps = 0;
};
GridReading ReadGrid(int gridItem, std::string_view customBeats, std::string_view customSteps);

// A conversion button's result: error holds the grid message to show; changed is false when
// nothing is converted (a value below 1, which reads no grid, or a failed grid).
struct Conversion {
    DialogMessage error;
    bool changed = false;
    int value = 0;
};
// "<": wait = (60000 / bpm) / steps per beat.
Conversion WaitFromBpm(std::string_view bpm, int gridItem, std::string_view customBeats,
                       std::string_view customSteps);
// ">": bpm = 60000 / (wait * steps per beat).
Conversion BpmFromWait(std::string_view wait, int gridItem, std::string_view customBeats,
                       std::string_view customSteps);

// Every field the OK button reads.
struct SongPropertiesFields {
    std::string_view wait;
    int gridItem = 0;
    std::string_view customBeats;
    std::string_view customSteps;
    std::string_view startMeasure, startStep, endMeasure, endStep;
    std::array<std::string_view, 8> frequencies;
    std::array<bool, 8> pipi{};
};

// repeat = step + (measure modulo 65536) * beats * steps, each box read with six characters.
std::int64_t RepeatPosition(std::string_view measure, std::string_view step, int beats, int steps);

struct SongPropertiesResult {
    DialogMessage error;   // the first failing check: the dialog stays open
    DialogMessage notice;  // the frequency notice, shown once; does not stop OK
    song::SongInfo info;   // the settings to store
};
// The OK checks in order: wait 1..2000, the grid, a repeat end after its start (and a start not
// before step 0), then the frequencies (kept as 16 bits). `current` is the song's settings,
// taken before the caller recorded undo.
SongPropertiesResult CheckSongProperties(const SongPropertiesFields& fields,
                                         const song::SongInfo& current);
// Stores wait, grid, repeat range, frequencies and pipi flags, and rebuilds the melody tracks'
// channels so a changed pipi flag is heard. The caller redraws, closes and deselects.
void ApplySongProperties(song::Song& song, const song::SongInfo& info, song::Host& host);

}  // namespace tav::edit
