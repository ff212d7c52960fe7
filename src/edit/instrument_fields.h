// SPDX-License-Identifier: GPL-3.0-or-later
// The instruments dialog's Save: reading the melody tracks' frequency boxes and storing the
// working copy of the instruments.
#pragma once
#include <array>
#include <string_view>

#include "edit/dialog_fields.h"
#include "song/song.h"

namespace tav::song {
class Host;
}

namespace tav::edit {

// A frequency box read through six characters: above 65535 stored as 65535, anything else as
// its low 16 bits. `outside` is set when the value read lies outside 100..1900.
struct FrequencyReading {
    std::uint16_t frequency = 0;
    bool outside = false;
};
FrequencyReading ReadFrequencyField(std::string_view text);

struct InstrumentSaveResult {
    DialogMessage notice;  // 44 with caption 30 once when any value was outside 100..1900
    song::SongInfo info;   // the working copy with the frequencies and pipi flags read
};
// Reads the eight frequency boxes and pipi boxes of the melody tracks into the working copy.
InstrumentSaveResult ReadInstrumentFields(const std::array<std::string_view, 8>& frequencies,
                                          const std::array<bool, 8>& pipi,
                                          const song::SongInfo& working);
// Stores frequencies, waveform and drum numbers and pipi flags, then rebuilds the melody
// tracks' channels. A drum number beyond the drum table is stored as drum 0. The caller
// stops the previews and records undo first.
void ApplyInstruments(song::Song& song, const song::SongInfo& info, song::Host& host);

}  // namespace tav::edit
