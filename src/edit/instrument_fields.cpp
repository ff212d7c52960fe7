// SPDX-License-Identifier: GPL-3.0-or-later
// The instruments dialog's Save: reading the melody tracks' frequency boxes and storing the
// working copy of the instruments.
#include "edit/instrument_fields.h"

#include <mutex>

#include "song/drum_names.h"
#include "song/host.h"

namespace tav::edit {

// Takes the instruments dialog's fields to the song in two stages: reading fills a copy of the
// working info and may raise a notice, and applying stores it and updates the sound. Reading does
// not touch the song, so the caller can do its own work between the two.
FrequencyReading ReadFrequencyField(std::string_view text) {
    const int value = ReadNumberField(text, 6);
    FrequencyReading reading;
    // 70000 is stored as 65535. A negative number wraps through its low 16 bits, so -1 also
    // becomes 65535.
    reading.frequency = static_cast<std::uint16_t>(value > 65535 ? 65535 : value & 0xFFFF);
    // Tests the number as typed, before it is narrowed, so -1 counts as outside.
    reading.outside = value < 100 || value > 1900;
    return reading;
}

InstrumentSaveResult ReadInstrumentFields(const std::array<std::string_view, 8>& frequencies,
                                          const std::array<bool, 8>& pipi,
                                          const song::SongInfo& working) {
    InstrumentSaveResult result;
    result.info = working;
    bool outside = false;
    for (int t = 0; t < song::MelodyTrackCount; ++t) {
        const FrequencyReading reading = ReadFrequencyField(frequencies[t]);
        result.info.trackInfo[t].frequency = reading.frequency;
        result.info.trackInfo[t].pipi = pipi[t] ? 1 : 0;
        // The flag gathers over all boxes, giving one notice however many are outside. The values
        // are stored in the result all the same.
        outside = outside || reading.outside;
    }
    if (outside) result.notice = {44, 30};
    return result;
}

void ApplyInstruments(song::Song& song, const song::SongInfo& info, song::Host& host) {
    song::SongInfo stored = info;
    // Only the tracks after the melody tracks choose from the drum table, so only their numbers
    // are limited here.
    for (int t = song::MelodyTrackCount; t < song::TrackCount; ++t)
        if (stored.trackInfo[t].waveNumber >= song::DrumCount) stored.trackInfo[t].waveNumber = 0;
    song::SetSongInfo(song, stored, song::SongInfoFrequency | song::SongInfoWave | song::SongInfoPipi, host);
    // Runs after SetSongInfo because it reads the wave number and pipi flag back from the song.
    for (int t = 0; t < song::MelodyTrackCount; ++t)
        host.Sound().SetMelodyWave(t, song.track(t).waveNumber, song.track(t).pipi);
}

}  // namespace tav::edit
