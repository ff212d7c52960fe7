// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: any bytes given to the MIDI import. A file it accepts must give a song whose
// track lists are sound and which saves and loads back as a song file.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "song/song_file.h"
#include "sound/midi_import.h"

namespace {

using tav::song::NoLink;
using tav::song::NoteCapacity;
using tav::song::Track;

// The list of a track reaches every event once, in strictly increasing steps that do not
// overlap, with consistent back links and lengths of at least 1.
bool ListIsSound(const Track& track) {
    int count = 0;
    int prev = NoLink;
    for (int r = track.first; r != NoLink; r = track.pool[r].next) {
        if (r < 0 || r >= NoteCapacity || ++count > NoteCapacity) return false;
        const auto& e = track.pool[r];
        if (e.prev != prev || e.length == 0 || e.key > 95 || (e.pan != 255 && e.pan > 12)) return false;
        if (prev != NoLink && track.pool[prev].x + track.pool[prev].length > e.x) return false;
        prev = r;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto again = std::make_unique<tav::song::SongBlock>();
    const auto result = tav::sound::ImportMidiBytes(std::span<const std::uint8_t>(data, size), {});
    if (!result.ok) {
        if (result.song != nullptr || result.message.empty()) __builtin_trap();
        return 0;
    }
    const tav::song::SongBlock& song = *result.song;
    for (const Track& track : song.tracks)
        if (!ListIsSound(track)) __builtin_trap();
    if (song.repeatEnd <= song.repeatStart || song.wait < 1 || song.wait > 2000) __builtin_trap();
    (void)tav::sound::FormatMidiImportReport(result.report);
    const std::vector<std::uint8_t> saved = tav::song::EncodeSongFile(song);
    if (!tav::song::DecodeSongFile(saved, *again).ok()) __builtin_trap();
    return 0;
}
