// SPDX-License-Identifier: GPL-3.0-or-later
// Range modifiers (transpose, pan, volume) and the Operations-menu commands that apply them.
#pragma once
#include <cstdint>
#include <optional>
#include <span>

namespace tav::song {
struct Song;
class Host;
class RandomGenerator;
}  // namespace tav::song

namespace tav::edit {

struct Selection;

// One change of one property over the events that start in [from, to] of one track.
struct RangeEdit {
    std::uint8_t track = 0;
    std::int32_t from = 0;
    std::int32_t to = 0;
    std::uint8_t amount = 0;
    std::uint8_t mode = 0;
};

// RangeEdit modes: up/add, down/subtract; ModifyVolume also scales (amount / 128) and runs the
// curves 65..77 (see volume_shape.h).
inline constexpr std::uint8_t ModeUp = 0;
inline constexpr std::uint8_t ModeDown = 1;
inline constexpr std::uint8_t ModeScale = 10;
// ModifyPan with this amount mirrors the pan around the centre, whatever the mode.
inline constexpr std::uint8_t PanMirrorAmount = 254;

// The modifiers leave NoValue alone and keep keys in 0..95, pans in 0..12, volumes in 0..254.
// 0 when the track is empty or no event starts in the range, else 1. Undo is the caller's.
// UI thread.
int ModifyKey(song::Song& song, const RangeEdit& edit);
int ModifyPan(song::Song& song, const RangeEdit& edit);
// Modes 0, 1, 10 and the curves 65..77; any other mode changes nothing and returns 1 (when the
// range holds events). The random curve (74) draws from random.
int ModifyVolume(song::Song& song, const RangeEdit& edit, song::RandomGenerator& random);

// Target codes of ApplyRangeEdit: a value >= 0 is that one track.
inline constexpr int TargetMelody = -1;
inline constexpr int TargetDrums = -2;
inline constexpr int TargetAll = -3;
inline constexpr int TargetCurrent = -4;

// Type codes of ApplyRangeEdit.
inline constexpr int TypeKey = 0;
inline constexpr int TypeVolume = 1;
inline constexpr int TypePan = 2;
inline constexpr int TypeVolumeScale = 10;
inline constexpr int TypeVolumeModeFirst = 64;  // 64..83: ModifyVolume with mode = type
inline constexpr int TypeAddVolumeEvents = 84;  // 84 and above: AddVolumeEvents, kind = type - 84

// What ApplyRangeEdit reads besides the song.
struct RangeEditContext {
    const Selection& selection;
    song::RandomGenerator& random;
    bool alwaysCurrent = false;  // the "Always Select Current Track" preference
    bool playing = false;        // the sequencer's playing flag: nothing happens while set
};

// Applies the type's operation with |amount| (8 bits; mode from its sign) to the target's tracks
// over the default range 0 .. StepsPerMeasure * repeatEnd - 1, or the selection's range and
// tracks by the selection rules, then redraws through host. Nothing when playing or amount 0.
// The caller records undo first (and keeps it even when nothing changes). UI thread.
void ApplyRangeEdit(song::Song& song, const RangeEditContext& context, song::Host& host,
                    int amount, int target, int type);

// One menu command that runs ApplyRangeEdit.
struct RangeEditCommand {
    int command = 0;
    int amount = 0;
    int target = 0;
    int type = 0;
};

// The transpose, pan and volume commands of the Operations menu (both ids of each item).
std::span<const RangeEditCommand> RangeEditCommands();
// The ApplyRangeEdit arguments of a command: the table above and the two Note Volume menus
// (ShapeVolume); none for any other command.
std::optional<RangeEditCommand> FindRangeEditCommand(int command);

}  // namespace tav::edit
