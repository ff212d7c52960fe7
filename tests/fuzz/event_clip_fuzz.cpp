// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: any bytes given to the clipboard's event-clip decoder. A clip it accepts must
// be valid, encode back to the same bytes, and paste into a song without breaking its lists.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "fuzz/track_list_check.h"
#include "edit/event_clip.h"
#include "edit/event_clip_codec.h"

using tav::song::Track;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto input = std::span<const std::uint8_t>(data, size);
    const auto clip = tav::edit::DecodeClip(input);
    if (!clip) return 0;
    if (!tav::edit::IsValidClip(*clip)) __builtin_trap();
    const std::vector<std::uint8_t> again = tav::edit::EncodeClip(*clip);
    if (again.size() != size || !std::equal(again.begin(), again.end(), data)) __builtin_trap();
    // One song kept across inputs and emptied each time: allocating 800 KB per input would
    // dominate the run.
    static const auto song = std::make_unique<tav::song::Song>();
    tav::song::ReleaseNotePools(*song);
    tav::edit::PasteEvents(*song, *clip, 16, 3);
    tav::edit::PasteEvents(*song, *clip, 20, 3);
    for (const Track& track : song->tracks)
        if (!tav::fuzz::ListIsSound(track)) __builtin_trap();
    return 0;
}
