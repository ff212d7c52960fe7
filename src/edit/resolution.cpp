// SPDX-License-Identifier: GPL-3.0-or-later
// Rescaling the whole song in time: finer (x2, x3) or coarser (1/2, 1/3) steps.
#include "edit/resolution.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "edit/note_edit.h"
#include "song/host.h"
#include "song/song.h"

namespace tav::edit {
namespace {

using song::Note;
using song::NoLink;
using song::NoValue;
using song::Song;
using song::Track;

constexpr std::int64_t MinStep = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t MaxStep = std::numeric_limits<std::int32_t>::max();

bool FitsInt32(std::int64_t v) { return v >= MinStep && v <= MaxStep; }

// Trims every track and tells the view about the new grid.
void FinishRescale(Song& song, song::Host& host) {
    for (int t = 0; t < song::TrackCount; ++t) TrimOverlaps(song, t);
    host.SetHorizontalExtent(song.beatsPerMeasure * song.stepsPerBeat * 999);
    host.RebuildStrips(song.beatsPerMeasure, song.stepsPerBeat);
}

// The length of event e of track t after an increase by a: real notes of melody tracks without
// pipi grow with the steps (up to 255), every other event keeps its length.
std::uint8_t NewLength(const Song& song, int t, const Note& e, int a) {
    if (song::IsDrumTrack(t) || song.track(t).pipi != 0 || e.key == NoValue) return e.length;
    return static_cast<std::uint8_t>(std::min<std::int64_t>(std::int64_t{e.length} * a, 255));
}

}  // namespace

int IncreaseResolution(Song& song, int a, song::Host& host) {
    if (a < 1) return 0;
    // Refuse rather than wrap: a step or repeat bound beyond 32 bits would scramble the list.
    if (!FitsInt32(std::int64_t{song.repeatStart} * a) || !FitsInt32(std::int64_t{song.repeatEnd} * a))
        return 0;
    // An event's end (step plus length) must stay a 32-bit step too.
    for (int t = 0; t < song::TrackCount; ++t) {
        const Track& track = song.track(t);
        for (int r = track.first; r != NoLink; r = track.pool[r].next)
            if (!FitsInt32(std::int64_t{track.pool[r].x} * a + NewLength(song, t, track.pool[r], a))) return 0;
    }

    for (int t = 0; t < song::TrackCount; ++t) {
        Track& track = song.track(t);
        for (int r = track.first; r != NoLink; r = track.pool[r].next) {
            Note& e = track.pool[r];
            e.length = NewLength(song, t, e, a);
            e.x *= a;
        }
    }
    const int wait = song.wait / a;
    song.wait = static_cast<std::uint16_t>(wait == 0 ? 1 : wait);
    song.repeatStart *= a;
    song.repeatEnd *= a;
    const std::int64_t steps = std::int64_t{song.stepsPerBeat} * a;
    if (steps > 0 && steps < 256) song.stepsPerBeat = static_cast<std::uint8_t>(steps);
    FinishRescale(song, host);
    return 1;
}

int ReduceResolution(Song& song, int a, song::Host& host) {
    if (a <= 1) return 0;
    for (Track& track : song.tracks) {
        int r = track.first;
        while (r != NoLink) {
            Note& e = track.pool[r];
            const int next = e.next;
            if (e.x % a != 0) {
                // Events between the new steps are dropped and their records freed.
                song::UnlinkNote(track, r);
                e.length = 0;
                e.key = e.volume = e.pan = NoValue;
            } else {
                e.x /= a;
                if (e.length != 1) e.length = static_cast<std::uint8_t>(std::max(e.length / a, 1));
            }
            r = next;
        }
    }
    // The wait saturates instead of wrapping, which would change the tempo arbitrarily.
    song.wait = static_cast<std::uint16_t>(std::min<std::int64_t>(std::int64_t{song.wait} * a, 65535));
    song.repeatStart /= a;
    song.repeatEnd /= a;
    if (song.stepsPerBeat / a > 0) song.stepsPerBeat = static_cast<std::uint8_t>(song.stepsPerBeat / a);
    FinishRescale(song, host);
    return 1;
}

int RunResolutionCommand(Song& song, int command, song::Host& host) {
    int result = 0;
    switch (command) {
    case CommandIncreaseResolution2: result = IncreaseResolution(song, 2, host); break;
    case CommandIncreaseResolution3: result = IncreaseResolution(song, 3, host); break;
    case CommandReduceResolution2: result = ReduceResolution(song, 2, host); break;
    case CommandReduceResolution3: result = ReduceResolution(song, 3, host); break;
    default: return -1;
    }
    host.SetScrollX(0);
    host.Sound().SeekPlayback(0);
    host.RedrawView();
    song::ShowSongSettings(song, host);
    return result;
}

}  // namespace tav::edit
