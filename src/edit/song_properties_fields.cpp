// SPDX-License-Identifier: GPL-3.0-or-later
// The song-properties dialog's field logic: grid presets, BPM conversions, the repeat range and
// the OK checks, as functions on the typed field texts.
#include "edit/song_properties_fields.h"

#include <mutex>

#include "song/host.h"

namespace tav::edit {
namespace {

// Wait, repeat and frequency boxes are read through six characters, the custom grid through two.
constexpr int LongField = 6;
// Two characters can hold at most 99, so a typed grid value fails the 1..127 check in ReadGrid
// only by being below 1.
constexpr int GridField = 2;

bool InRange(std::int64_t v, std::int64_t lo, std::int64_t hi) { return v >= lo && v <= hi; }

}  // namespace

int GridPresetItem(int beatsPerMeasure, int stepsPerBeat) {
    // The result is one above the array index because 0 means custom: a 4/3 grid matches index 1
    // and gives 2, while 5/3 matches nothing and gives 0.
    for (int i = 0; i < GridPresetCount; ++i)
        if (GridPresets[i].beats == beatsPerMeasure && GridPresets[i].steps == stepsPerBeat) return i + 1;
    return 0;
}

SongPropertiesOpening OpenSongProperties(const song::SongInfo& info) {
    SongPropertiesOpening open;
    open.wait = std::to_string(info.wait);
    const int perMinute = info.stepsPerBeat * info.wait;
    // A zero wait or step count shows 0 instead of dividing by zero. The quotient is truncated: 4
    // steps at wait 110 make 440, shown as 136.
    open.bpm = std::to_string(perMinute > 0 ? 60000 / perMinute : 0);
    open.gridItem = GridPresetItem(info.beatsPerMeasure, info.stepsPerBeat);
    if (open.gridItem > 0) {
        open.customBeats = std::to_string(GridPresets[open.gridItem - 1].beats);
        open.customSteps = std::to_string(GridPresets[open.gridItem - 1].steps);
    } else {
        open.customBeats = std::to_string(info.beatsPerMeasure);
        open.customSteps = std::to_string(info.stepsPerBeat);
    }
    // The fallback of 1 keeps the divisions below valid for an empty grid; the whole position then
    // shows as the measure, with step 0. In 4/4, m is 16 and position 100 shows as measure 6, step
    // 4.
    const int m = info.beatsPerMeasure * info.stepsPerBeat > 0 ? info.beatsPerMeasure * info.stepsPerBeat : 1;
    open.startMeasure = std::to_string(info.repeatStart / m);
    open.startStep = std::to_string(info.repeatStart % m);
    open.endMeasure = std::to_string(info.repeatEnd / m);
    open.endStep = std::to_string(info.repeatEnd % m);
    for (int t = 0; t < song::MelodyTrackCount; ++t) {
        open.frequencies[t] = std::to_string(info.trackInfo[t].frequency);
        open.pipi[t] = info.trackInfo[t].pipi != 0;
    }
    return open;
}

GridReading ReadGrid(int gridItem, std::string_view customBeats, std::string_view customSteps) {
    GridReading grid;
    // With a preset chosen the custom boxes are ignored, so bad text in them raises no error. Any
    // item outside the preset range reads them.
    if (gridItem >= 1 && gridItem <= GridPresetCount) {
        grid.beats = GridPresets[gridItem - 1].beats;
        grid.steps = GridPresets[gridItem - 1].steps;
        return grid;
    }
    grid.beats = ReadNumberField(customBeats, GridField);
    if (!InRange(grid.beats, 1, 127)) {
        grid.error = {TextInvalidBeats, CaptionInvalidBeats};
        return grid;
    }
    grid.steps = ReadNumberField(customSteps, GridField);
    // The rejected value, possibly 0, stays in grid.steps, so callers must test error before
    // dividing by it.
    if (!InRange(grid.steps, 1, 127)) grid.error = {TextInvalidSteps, CaptionInvalidSteps};
    return grid;
}

Conversion WaitFromBpm(std::string_view bpm, int gridItem, std::string_view customBeats,
                       std::string_view customSteps) {
    Conversion result;
    const int c = ReadNumberField(bpm, LongField);
    if (c < 1) return result;
    const GridReading grid = ReadGrid(gridItem, customBeats, customSteps);
    result.error = grid.error;
    if (grid.error.Failed()) return result;
    // Both divisions truncate in turn: 130 BPM with 4 steps gives 461, then 115. A very high BPM
    // can give 0, which CheckSongProperties refuses as a wait.
    result.value = (60000 / c) / grid.steps;
    result.changed = true;
    return result;
}

Conversion BpmFromWait(std::string_view wait, int gridItem, std::string_view customBeats,
                       std::string_view customSteps) {
    Conversion result;
    const int d = ReadNumberField(wait, LongField);
    if (d < 1) return result;
    const GridReading grid = ReadGrid(gridItem, customBeats, customSteps);
    result.error = grid.error;
    if (grid.error.Failed()) return result;
    result.value = static_cast<int>(60000 / (std::int64_t{d} * grid.steps));
    result.changed = true;
    return result;
}

std::int64_t RepeatPosition(std::string_view measure, std::string_view step, int beats, int steps) {
    const std::int64_t m = ReadNumberField(measure, LongField) & 0xFFFF;
    // The step is not limited to one measure: in 4/4, measure 2 with step 20 gives 52, the same as
    // measure 3 with step 4.
    return ReadNumberField(step, LongField) + m * beats * steps;
}

SongPropertiesResult CheckSongProperties(const SongPropertiesFields& fields,
                                         const song::SongInfo& current) {
    SongPropertiesResult result;
    // Settings the dialog does not edit carry over from current. The checks that can fail all come
    // before the first write, so a failed result still holds the current settings.
    result.info = current;
    const int wait = ReadNumberField(fields.wait, LongField);
    if (!InRange(wait, 1, 2000)) {
        result.error = {TextWaitRange, CaptionWaitRange};
        return result;
    }
    const GridReading grid = ReadGrid(fields.gridItem, fields.customBeats, fields.customSteps);
    if (grid.error.Failed()) {
        result.error = grid.error;
        return result;
    }
    // Positions use the grid just read, not the song's old one: start measure 4 is step 64 in 4/4
    // but 48 in 3/4.
    const std::int64_t start = RepeatPosition(fields.startMeasure, fields.startStep, grid.beats, grid.steps);
    const std::int64_t end = RepeatPosition(fields.endMeasure, fields.endStep, grid.beats, grid.steps);
    // A negative start (a minus typed into the step box) would send playback before the song.
    if (end <= start || start < 0) {
        result.error = {TextInvalidRepeat, CaptionInvalidRepeat};
        return result;
    }
    result.info.wait = static_cast<std::uint16_t>(wait);
    result.info.beatsPerMeasure = static_cast<std::uint8_t>(grid.beats);
    result.info.stepsPerBeat = static_cast<std::uint8_t>(grid.steps);
    result.info.repeatStart = static_cast<std::int32_t>(start);
    result.info.repeatEnd = static_cast<std::int32_t>(end);
    for (int t = 0; t < song::MelodyTrackCount; ++t) {
        const int f = ReadNumberField(fields.frequencies[t], LongField);
        if (!InRange(f, 100, 1900) && !result.notice.Failed())
            result.notice = {TextFrequencyNotice, CaptionFrequencyNotice};
        // An out-of-range frequency is still stored, cut to its low 16 bits: 70000 becomes 4464.
        result.info.trackInfo[t].frequency = static_cast<std::uint16_t>(f & 0xFFFF);
        result.info.trackInfo[t].pipi = fields.pipi[t] ? 1 : 0;
    }
    return result;
}

void ApplySongProperties(song::Song& song, const song::SongInfo& info, song::Host& host) {
    song::SetSongInfo(song, info,
                      song::SongInfoWait | song::SongInfoGrid | song::SongInfoRepeat | song::SongInfoFrequency |
                          song::SongInfoPipi,
                      host);
    // The loop reads wave and pipi back from the song's tracks, not from info, so it must follow
    // SetSongInfo.
    for (int t = 0; t < song::MelodyTrackCount; ++t)
        host.Sound().SetMelodyWave(t, song.track(t).waveNumber, song.track(t).pipi);
}

}  // namespace tav::edit
