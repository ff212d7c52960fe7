// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: any bytes given to the MIDI import. A file it accepts must give a song whose
// track lists are sound and which saves and loads back as a song file.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "fuzz/track_list_check.h"
#include "song/song_file.h"
#include "sound/midi_import.h"

using tav::song::Track;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto again = std::make_unique<tav::song::SongBlock>();
    const auto result = tav::sound::ImportMidiBytes(std::span<const std::uint8_t>(data, size), {});
    if (!result.ok) {
        if (result.song != nullptr || result.message.empty()) __builtin_trap();
        return 0;
    }
    const tav::song::SongBlock& song = *result.song;
    for (const Track& track : song.tracks)
        if (!tav::fuzz::ListIsSound(track, tav::fuzz::ListRules::Notes)) __builtin_trap();
    if (song.repeatEnd <= song.repeatStart || song.wait < 1 || song.wait > 2000) __builtin_trap();
    (void)tav::sound::FormatMidiImportReport(result.report);
    const std::vector<std::uint8_t> saved = tav::song::EncodeSongFile(song);
    if (!tav::song::DecodeSongFile(saved, *again).ok()) __builtin_trap();
    return 0;
}
