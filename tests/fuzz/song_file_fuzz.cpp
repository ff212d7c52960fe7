// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: any bytes given to the song-file reader. A file it accepts must form valid
// track lists and must save and load back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "song/song_file.h"

namespace {

using tav::song::NoLink;
using tav::song::NoteCapacity;
using tav::song::SongBlock;
using tav::song::Track;

// The list of a track reaches every event once, in strictly increasing steps, with
// consistent back links and lengths of at least 1.
bool ListIsSound(const Track& track) {
    int count = 0;
    int prev = NoLink;
    for (int r = track.first; r != NoLink; r = track.pool[r].next) {
        if (r < 0 || r >= NoteCapacity || ++count > NoteCapacity) return false;
        const auto& e = track.pool[r];
        if (e.prev != prev || e.length == 0) return false;
        if (prev != NoLink && track.pool[prev].x >= e.x) return false;
        prev = r;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Two blocks kept across inputs: allocating 800 KB per input would dominate the run.
    static const auto song = std::make_unique<SongBlock>();
    static const auto again = std::make_unique<SongBlock>();
    const auto input = std::span<const std::uint8_t>(data, size);
    if (!tav::song::DecodeSongFile(input, *song).ok()) return 0;
    for (const Track& track : song->tracks)
        if (!ListIsSound(track)) __builtin_trap();
    const std::vector<std::uint8_t> saved = tav::song::EncodeSongFile(*song);
    if (!tav::song::DecodeSongFile(saved, *again).ok()) __builtin_trap();
    if (tav::song::EncodeSongFile(*again) != saved) __builtin_trap();
    return 0;
}
