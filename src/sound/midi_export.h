// SPDX-License-Identifier: GPL-3.0-or-later
// Standard MIDI File export of a song: eleven tracks, measured first, then written as they
// are generated.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "song/drum_names.h"
#include "song/safe_file.h"
#include "song/settings.h"
#include "song/song.h"

namespace tav::song {
class Host;
}

namespace tav::sound {

// A program choice meaning "use the track's waveNumber as its program".
inline constexpr std::uint8_t FollowWaveform = 255;
inline constexpr int MidiRepeatMin = 1;
inline constexpr int MidiRepeatMax = 65535;
// Longest title or copyright notice the export dialog keeps, in bytes.
inline constexpr int MidiTextLimit = 249;

// The options of the export, kept while the program runs.
struct MidiExportSettings {
    int repeat = 1;         // how often the repeat range is played in total, 1..65535
    std::string title;      // sequence name; empty writes none
    std::string copyright;  // copyright notice; empty writes none
    // Program of melody tracks 0..7: 0..127, or FollowWaveform.
    std::array<std::uint8_t, song::MelodyTrackCount> program{
        FollowWaveform, FollowWaveform, FollowWaveform, FollowWaveform,
        FollowWaveform, FollowWaveform, FollowWaveform, FollowWaveform};
};

// Sets all eight program choices to FollowWaveform (new song, open, recent file).
void ResetMidiPrograms(MidiExportSettings& settings);
// Limits repeat to 1..65535 and cuts title and copyright to MidiTextLimit bytes.
void ClampMidiExportSettings(MidiExportSettings& settings);

// The export settings from the values kept in the settings file; programs follow the waveforms.
MidiExportSettings MidiExportSettingsFrom(const song::MidiExportDefaults& stored);
// The values to keep in the settings file at exit.
song::MidiExportDefaults StoredMidiExportSettings(const MidiExportSettings& settings);

// General MIDI percussion key of each drum number; 99 stands for a tom chosen by the note's key.
inline constexpr int TomByKey = 99;
inline constexpr std::array<std::uint8_t, song::DrumCount> DrumNoteMap = {
    36, 36, 38, 38, 99, 42, 46, 57, 76, 77, 35, 99, 35, 36,
    40, 38, 42, 46, 42, 46, 57, 55, 51, 99, 99, 35, 81, 58,
    36, 36, 40, 69, 38, 99, 46, 42, 39, 75, 70, 36, 60, 42};

// The percussion key of a hit of drum `drum` at key `key`, with the tom and crash rules.
// Drum numbers outside the table are taken as drum 0, as the sound engine loads them.
int DrumNoteFor(int drum, int key);
// The pan controller value (1..127) of a note pan 0..12; pans above 12 count as 12.
int PanControllerValue(int pan);
// The 14-bit pitch bend of a track's frequency setting (1000 = centre 8192), limited to 0..16383.
int PitchBendFor(int frequency);
// A tempo in microseconds per quarter note, limited to what a tempo event holds (24 bits).
std::uint32_t LimitTempo(std::uint64_t microseconds);

// The file name proposed for the export of songPath: its first ".tav" (matched with case)
// becomes ".mid" and the text after it is dropped; a path without ".tav" is kept.
std::string ProposedMidiPath(std::string_view songPath);

// Outcome of an export: ok, or the text and caption numbers of the message to show.
struct MidiExportResult {
    bool ok = false;
    int text = 0;
    int caption = 0;
};

// The sizes of the eleven track chunks of an export, as their length fields would hold them.
struct MidiTrackSizes {
    // Bytes after each chunk's length field; a chunk that outgrew the field is measured only
    // until then, and the chunks after it not at all (0).
    std::array<std::uint64_t, 11> bytes{};
    // Every chunk fits its 32-bit length field and every delta its four bytes.
    bool fits = false;
};

// Measures the export of song with settings without writing it. Takes time in proportion to
// the song's events, not to the repeat count: once a pass repeats the one before, the rest
// are counted without being walked. UI thread (or any thread that owns the song).
MidiTrackSizes MeasureMidiTracks(const song::Song& song, const MidiExportSettings& settings);

// Writes the song as a Standard MIDI File (format 1, 11 tracks) to path. The file is written
// to a temporary beside path and renamed over it only when complete, so a failed export never
// leaves a partial file nor destroys an existing one. Memory use does not grow with the repeat
// count. An export whose tracks would not fit (MeasureMidiTracks) is refused before any file
// is created. Failure, with caption 11 "Export Failed": a track too long for its 32-bit
// length or a pause too long for a delta (TextMidiTrackTooLong, TextMidiPauseTooLong), else
// the safe writer's reason (WriteErrorText). options are the safe writer's (tests inject
// failures). Reads the song only. UI thread (or any thread that owns the song).
MidiExportResult WriteMidiFile(const song::Song& song, const MidiExportSettings& settings,
                               const std::string& path, song::SafeFileOptions options = {});

// WriteMidiFile, showing the failure message through host; returns 1 on success, 0 on failure.
int ExportMidi(const song::Song& song, const MidiExportSettings& settings,
               const std::string& path, song::Host& host);

}  // namespace tav::sound
