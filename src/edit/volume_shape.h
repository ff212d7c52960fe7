// SPDX-License-Identifier: GPL-3.0-or-later
// The thirteen volume curves, volume events inside notes, and the Note Volume menu commands.
#pragma once
#include <cstdint>
#include <span>

namespace tav::song {
struct Song;
class RandomGenerator;
}  // namespace tav::song

namespace tav::edit {

struct RangeEdit;

// ModifyVolume modes of the curves.
inline constexpr std::uint8_t CurveFadeOutVerySlow = 65;
inline constexpr std::uint8_t CurveFadeOutSlow = 66;
inline constexpr std::uint8_t CurveFadeOutLinear = 67;
inline constexpr std::uint8_t CurveFadeOutFast = 68;
inline constexpr std::uint8_t CurveFadeOutVeryFast = 69;
inline constexpr std::uint8_t CurveDefaultValue = 70;
inline constexpr std::uint8_t CurveFadeOutSCurve = 71;
inline constexpr std::uint8_t CurveFadeOutSmallAtEnd = 72;
inline constexpr std::uint8_t CurveTremoloDecay = 73;
inline constexpr std::uint8_t CurveRandom = 74;
inline constexpr std::uint8_t CurveFadeStartToEnd = 75;
inline constexpr std::uint8_t CurveFadeInSlow = 76;
inline constexpr std::uint8_t CurveFadeInLinear = 77;

// AddVolumeEvents kinds: 1..19 fill each note with volume events and run curve kind + 64 over it
// (8 fills only the last three steps; 14..19 run no curve); 20 clears them.
inline constexpr int VolumeKindSmallAtEnd = 8;
inline constexpr int VolumeKindClear = 20;

// Volume values of the events of one track in a range, in list order; NoValue where an event has
// no volume. Computes the curve `mode` (65..77) over them in place; `defaultVolume` is the
// track's default (curve 70). Modes outside 65..77 change nothing. Exposed for tests and reuse.
void ApplyVolumeCurve(std::span<std::uint8_t> volumes, std::span<const std::int32_t> steps,
                      std::uint8_t mode, std::uint8_t defaultVolume, song::RandomGenerator& random);

// ModifyVolume for the curve modes 65..77: the curve over the events that start in
// [edit.from, edit.to] of edit.track. 0 when no event starts there, else 1.
int ModifyVolumeCurve(song::Song& song, const RangeEdit& edit, song::RandomGenerator& random);

// For every event P starting in [edit.from, edit.to] of edit.track: kinds 1..19 put a volume
// event with P's volume at every free step inside P (and inside the range), then run the curve
// over each real note and its volume events; kind 20 removes every event starting strictly
// inside such a P. 0 when the track is empty, no event starts in the range, or the pool runs
// out (what was done so far stays); else 1. Undo is the caller's. UI thread.
int AddVolumeEvents(song::Song& song, const RangeEdit& edit, int kind,
                    song::RandomGenerator& random);

// n of a Note Volume menu command (ShapeVolume(n) = ApplyRangeEdit(1, TargetCurrent, 64 + n)):
// 40191..40230 give id - 40190, 40241..40249 id - 40220, 40270..40273 id - 40240, 40240 gives
// 40; -1 for any other command (including the inactive headers 40190 and 40210).
int ShapeVolumeN(int command);

}  // namespace tav::edit
