// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: any bytes given to the song-file reader. A file it accepts must form valid
// track lists and must save and load back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "fuzz/track_list_check.h"
#include "song/song_file.h"

using tav::song::SongBlock;
using tav::song::Track;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Two blocks kept across inputs: allocating 800 KB per input would dominate the run.
    static const auto song = std::make_unique<SongBlock>();
    static const auto again = std::make_unique<SongBlock>();
    const auto input = std::span<const std::uint8_t>(data, size);
    if (!tav::song::DecodeSongFile(input, *song).ok()) return 0;
    for (const Track& track : song->tracks)
        if (!tav::fuzz::ListIsSound(track)) __builtin_trap();
    const std::vector<std::uint8_t> saved = tav::song::EncodeSongFile(*song);
    if (!tav::song::DecodeSongFile(saved, *again).ok()) __builtin_trap();
    if (tav::song::EncodeSongFile(*again) != saved) __builtin_trap();
    return 0;
}
