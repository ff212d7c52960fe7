// SPDX-License-Identifier: GPL-3.0-or-later
// Range modifiers (transpose, pan, volume) and the Operations-menu commands that apply them.
#include "edit/range_edit.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>

#include "edit/selection.h"
#include "edit/volume_shape.h"
#include "song/host.h"
#include "song/random.h"
#include "song/song.h"

namespace tav::edit {
namespace {

using song::NoLink;
using song::NoValue;
using song::Note;
using song::Song;
using song::Track;

// Changes key, pan or volume of the events in a step range, and maps command numbers to such
// edits. The three modifiers share one walk over a track's linked events and skip an event whose
// field holds NoValue. ApplyRangeEdit is the entry for commands: it derives the range and the
// tracks from the selection, the target and the context, runs one modifier per track and then asks
// for a redraw. Results are limited to the ranges below, so an edit that hits a limit cannot be
// undone by the opposite edit.
constexpr int KeyMax = 95;
constexpr int PanMax = 12;
constexpr int VolumeMax = 254;

// Calls change(note) for each event that starts in the edit's range. 0 when there is none.
template <class Change>
int ForEachInRange(Song& song, const RangeEdit& edit, Change change) {
    if (edit.track >= song::TrackCount) return 0;
    const int n = song::CountNotes(song, edit.track, edit.from, edit.to);
    if (n == 0) return 0;
    Track& track = song.track(edit.track);
    int r = song::FirstEventAtOrAfter(track, edit.from);
    // The count ends the walk at the last event of the range, and NoLink guards the end of the
    // list. The next link is read after change has run, so change must leave the links alone. The
    // result is 1 even when change skipped every event.
    for (int i = 0; i < n && r != NoLink; ++i, r = track.pool[r].next) change(track.pool[r]);
    return 1;
}

// Works in int so that the sum cannot wrap before it is limited: key 90 up 12 is 102 and becomes
// 95, key 5 down 12 is -7 and becomes 0. A mode other than up or down returns v unchanged.
std::uint8_t Shift(int v, int amount, std::uint8_t mode, int hi) {
    if (mode == ModeUp) return static_cast<std::uint8_t>(std::min(v + amount, hi));
    if (mode == ModeDown) return static_cast<std::uint8_t>(std::clamp(v - amount, 0, hi));
    return static_cast<std::uint8_t>(v);
}

// Each row holds command number, signed amount, target and type; several edits are reachable by
// two numbers. For TypeVolumeScale the amount counts in 128ths, so 144 multiplies by 1.125 and 112
// by 0.875.
constexpr RangeEditCommand Commands[] = {
    {40049, 1, TargetCurrent, TypePan},          {40096, 1, TargetCurrent, TypePan},
    {40050, -1, TargetCurrent, TypePan},         {40095, -1, TargetCurrent, TypePan},
    {40250, 254, TargetCurrent, TypePan},        {40267, 254, TargetCurrent, TypePan},
    {40051, 5, TargetCurrent, TypeVolume},       {40066, 5, TargetCurrent, TypeVolume},
    {40057, -5, TargetCurrent, TypeVolume},      {40067, -5, TargetCurrent, TypeVolume},
    {40182, 144, TargetCurrent, TypeVolumeScale}, {40183, 144, TargetCurrent, TypeVolumeScale},
    {40181, 112, TargetCurrent, TypeVolumeScale}, {40184, 112, TargetCurrent, TypeVolumeScale},
    {40053, 1, TargetCurrent, TypeKey},          {40097, 1, TargetCurrent, TypeKey},
    {40054, -1, TargetCurrent, TypeKey},         {40098, -1, TargetCurrent, TypeKey},
    {40055, 12, TargetCurrent, TypeKey},         {40186, 12, TargetCurrent, TypeKey},
    {40056, -12, TargetCurrent, TypeKey},        {40185, -12, TargetCurrent, TypeKey},
    {40059, 1, TargetMelody, TypePan},
    {40058, -1, TargetMelody, TypePan},
    {40060, 5, TargetMelody, TypeVolume},        {40068, 5, TargetMelody, TypeVolume},
    {40061, -5, TargetMelody, TypeVolume},       {40069, -5, TargetMelody, TypeVolume},
    {40062, 1, TargetMelody, TypeKey},           {40141, 1, TargetMelody, TypeKey},
    {40063, -1, TargetMelody, TypeKey},          {40142, -1, TargetMelody, TypeKey},
    {40064, 5, TargetDrums, TypeVolume},         {40070, 5, TargetDrums, TypeVolume},
    {40065, -5, TargetDrums, TypeVolume},        {40071, -5, TargetDrums, TypeVolume},
};

}  // namespace

int ModifyKey(Song& song, const RangeEdit& edit) {
    return ForEachInRange(song, edit, [&](Note& e) {
        if (e.key != NoValue) e.key = Shift(e.key, edit.amount, edit.mode, KeyMax);
    });
}

int ModifyPan(Song& song, const RangeEdit& edit) {
    return ForEachInRange(song, edit, [&](Note& e) {
        if (e.pan == NoValue) return;
        // Tested before the mode, so mirroring works the same for up and down. Pan 3 becomes 9 and
        // the middle value 6 stays; the clamp turns a stored pan above 12 into 0.
        if (edit.amount == PanMirrorAmount)
            e.pan = static_cast<std::uint8_t>(std::clamp(PanMax - e.pan, 0, PanMax));
        else
            e.pan = Shift(e.pan, edit.amount, edit.mode, PanMax);
    });
}

int ModifyVolume(Song& song, const RangeEdit& edit, song::RandomGenerator& random) {
    // These modes are picked by a numeric range, so the curve constants have to stay contiguous.
    // The other modes do not use random.
    if (edit.mode >= CurveFadeOutVerySlow && edit.mode <= CurveFadeInLinear)
        return ModifyVolumeCurve(song, edit, random);
    return ForEachInRange(song, edit, [&](Note& e) {
        if (e.volume == NoValue) return;
        if (edit.mode == ModeScale) {
            // The factor is 1/128. Volume 100 with amount 144 gives 112.5, stored as 112 because
            // the cast truncates; 240 gives 270, which must be clamped to 254 before the cast to
            // eight bits.
            const double v = edit.amount * static_cast<double>(e.volume) * 0.0078125;
            e.volume = static_cast<std::uint8_t>(std::clamp(v, 0.0, static_cast<double>(VolumeMax)));
        } else {
            e.volume = Shift(e.volume, edit.amount, edit.mode, VolumeMax);
        }
    });
}

void ApplyRangeEdit(Song& song, const RangeEditContext& context, song::Host& host, int amount,
                    int target, int type) {
    if (context.playing || amount == 0) return;
    RangeEdit edit;
    edit.from = 0;
    // Without a usable selection the edit runs from step 0 to the end of the repeat: 16 steps per
    // measure and repeatEnd 4 give 63. The product is 64-bit and then capped to fit edit.to.
    const std::int64_t defaultEnd = std::int64_t{StepsPerMeasure(song)} * song.repeatEnd - 1;
    edit.to = static_cast<std::int32_t>(
        std::min<std::int64_t>(defaultEnd, std::numeric_limits<std::int32_t>::max()));
    // The sign moves into the mode, so -5 becomes amount 5 with ModeDown. Widening first lets even
    // the smallest int be negated; the cast keeps the low eight bits.
    edit.amount = static_cast<std::uint8_t>(amount < 0 ? -static_cast<std::int64_t>(amount) : amount);
    edit.mode = amount < 0 ? ModeDown : ModeUp;

    const Selection& sel = context.selection;
    const int current = song.currentTrack;
    const int currentGroupLow = song::IsDrumTrack(current) ? song::MelodyTrackCount : 0;
    int low = 0;
    int high = -1;
    bool tracksChosen = false;
    if (sel.Exists()) {
        // A selection on another single track is ignored, and the range stays at the default
        // above.
        if (sel.allTracks == 1 || sel.track == current) {
            edit.from = sel.from;
            edit.to = sel.to;
        }
        // Here target is ignored: the edit covers the melody or the drum group, whichever holds
        // the current track.
        if (sel.allTracks == 1 && context.alwaysCurrent) {
            low = currentGroupLow;
            high = currentGroupLow + song::MelodyTrackCount - 1;
            tracksChosen = true;
        }
    }
    if (!tracksChosen) {
        // Zero and up is a track number, so the named targets have to be negative to reach their
        // branches. A value matching none of them falls through to the melody tracks.
        if (target >= 0) {
            low = high = target;
        } else if (target == TargetDrums) {
            low = song::MelodyTrackCount;
            high = song::TrackCount - 1;
        } else if (target == TargetAll) {
            low = 0;
            high = song::TrackCount - 1;
        } else if (target == TargetCurrent) {
            low = high = current;
        } else {
            low = 0;
            high = song::MelodyTrackCount - 1;
        }
    }

    // The second test keeps a target beyond the last track from being edited.
    for (int t = low; t <= high && t < song::TrackCount; ++t) {
        edit.track = static_cast<std::uint8_t>(t);
        if (type == TypeKey) {
            ModifyKey(song, edit);
        } else if (type == TypeVolume) {
            ModifyVolume(song, edit, context.random);
        } else if (type == TypePan) {
            ModifyPan(song, edit);
        } else if (type == TypeVolumeScale || (type >= TypeVolumeModeFirst && type < TypeAddVolumeEvents)) {
            RangeEdit scaled = edit;
            // The type number itself serves as the mode, so the two numberings must agree. This
            // overwrites ModeUp or ModeDown, and the sign of amount is lost.
            scaled.mode = static_cast<std::uint8_t>(type);
            ModifyVolume(song, scaled, context.random);
        } else if (type >= TypeAddVolumeEvents) {
            AddVolumeEvents(song, edit, type - TypeAddVolumeEvents, context.random);
        }
    }
    // Runs once after all tracks, even if no event changed; the early return at the top skips it.
    host.RedrawView();
}

std::span<const RangeEditCommand> RangeEditCommands() { return Commands; }

std::optional<RangeEditCommand> FindRangeEditCommand(int command) {
    for (const RangeEditCommand& c : RangeEditCommands())
        if (c.command == command) return c;
    const int n = ShapeVolumeN(command);
    // The amount must not be 0, or ApplyRangeEdit would return at once.
    if (n >= 0) return RangeEditCommand{command, 1, TargetCurrent, TypeVolumeModeFirst + n};
    return std::nullopt;
}

}  // namespace tav::edit
