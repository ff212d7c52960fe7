// SPDX-License-Identifier: GPL-3.0-or-later
// The clipboard forms of an EventClip: our own binary format and a short text listing.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "edit/event_clip.h"

namespace tav::edit {

// The clipboard format the binary form is offered under.
inline constexpr std::string_view EventClipMimeType = "application/x-tavrelo-events";

// The binary form, all integers little-endian:
//   "TvEv" (4 bytes), version 1 (1 byte), flags (1 byte: bit 0 one-track, others 0),
//   span (signed 32-bit), track count (1 byte, 1..16), then per track: track number (1 byte),
//   event count (unsigned 16-bit, 0..4096), then per event: offset (signed 32-bit), length,
//   key, volume, pan (1 byte each). Nothing follows the last event.
std::vector<std::uint8_t> EncodeClip(const EventClip& clip);

// Reads the binary form. None for anything that is not exactly one clip IsValidClip accepts:
// a wrong magic or version, unknown flags, counts or values out of range, offsets not
// increasing, bytes missing or left over. Any bytes are safe to give it.
std::optional<EventClip> DecodeClip(std::span<const std::uint8_t> bytes);

// A plain-text listing for other programs: a heading line, then one line per event,
// "TRACK STEP KEY LENGTH VOLUME PAN" with the track's letter, the step relative to the
// copied range and "-" for no value; lines end with "\n".
std::string ClipText(const EventClip& clip);

}  // namespace tav::edit
