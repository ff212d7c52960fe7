// SPDX-License-Identifier: GPL-3.0-or-later
// EventClip: the events of a selection copied for pasting elsewhere, and copy, cut and paste.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "edit/selection.h"
#include "song/song.h"

namespace tav::edit {

// One copied event, its step relative to the first step of the copied range.
struct ClipEvent {
    std::int32_t offset = 0;  // 0 .. span - 1
    std::uint8_t length = 1;  // 1..255
    std::uint8_t key = song::NoValue;
    std::uint8_t volume = song::NoValue;
    std::uint8_t pan = song::NoValue;
    bool operator==(const ClipEvent&) const = default;
};

// The copied events of one source track, in increasing offsets. A track of the range without
// events is kept too (it pastes as nothing, like a range copy of an empty range).
struct ClipTrack {
    std::uint8_t track = 0;  // source track 0..15
    std::vector<ClipEvent> events;
    bool operator==(const ClipTrack&) const = default;
};

// The events of a selection: one entry per track of the selection, in increasing track order.
struct EventClip {
    // Copied from a one-track selection: pasted onto the current track instead of its own.
    bool oneTrack = false;
    // Steps of the copied range (to - from + 1): the area a paste replaces.
    std::int32_t span = 1;
    std::vector<ClipTrack> tracks;
    bool operator==(const EventClip&) const = default;

    int EventCount() const;
};

// True when the clip could have come from a song: 1..16 distinct tracks in increasing order
// (exactly one for a one-track clip), span >= 1, per track at most NoteCapacity events with
// strictly increasing offsets in 0..span-1, lengths 1..255, keys 0..95, volumes 0..254 and
// pans 0..12 (each or NoValue; lengths have no NoValue).
bool IsValidClip(const EventClip& clip);

// Copies the events that start in the selection's range on each of its tracks (the tracks the
// range commands use: the selection's track, or for an all-tracks selection the current group
// with alwaysCurrent, else all 16). None without a selection (or for one starting below step
// 0, which no gesture makes). Changes nothing.
std::optional<EventClip> CopyEvents(const song::Song& song, const Selection& sel, bool alwaysCurrent);

// Copies like CopyEvents, then clears the copied range as the toolbar's Clear does (every event
// that starts in it is removed, overlaps trimmed). None, and no change, without a selection.
// Records no undo (see clip_commands.h for the command that does).
std::optional<EventClip> CutEvents(song::Song& song, const Selection& sel, bool alwaysCurrent);

// Why a paste did not happen.
enum class PasteRefusal {
    None,         // pasted
    Empty,        // the clip holds no events
    InvalidClip,  // the clip fails IsValidClip, or the current track is not 0..15
    PoolFull,     // a destination track has too few free records for its events
    PastLastStep, // an event would start below step 0 or end beyond the largest 32-bit step
};

struct PasteResult {
    PasteRefusal refusal = PasteRefusal::None;
    // PoolFull: the first destination track that cannot take its events; else -1.
    int track = -1;
    // PoolFull: events that track would need and free records it would have.
    int needed = 0;
    int available = 0;
    bool ok() const { return refusal == PasteRefusal::None; }
};

// Checks a paste of the clip at step `at` without changing anything: each clip track goes to
// its own track, or a one-track clip to currentTrack. A track's free records count those of
// the events the paste would replace.
PasteResult CheckPaste(const song::Song& song, const EventClip& clip, int at, int currentTrack);

// Pastes the clip at step `at` as a range copy of it would: on each destination track with
// events to paste, every event starting in [at, at + span - 1] is removed, the clip's events
// are linked in, and overlaps are trimmed. A clip track without events leaves its destination
// alone. All or nothing: when CheckPaste refuses, nothing changes. Records no undo.
PasteResult PasteEvents(song::Song& song, const EventClip& clip, int at, int currentTrack);

}  // namespace tav::edit
