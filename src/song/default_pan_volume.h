// SPDX-License-Identifier: GPL-3.0-or-later
// Default pan/volume tables: .pvi files, the automatic load and save beside a song, and the
// actions and OK check of the default pan/volume dialog on its 32 box texts.
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "song/song.h"

namespace tav::song {

class Host;
class RandomGenerator;

inline constexpr int PanMax = 12;
inline constexpr int VolumeMax = 254;

// The dialog's boxes in track order 0..15.
inline constexpr std::array<int, TrackCount> PanBoxes = {1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011,
                                                         1020, 1021, 1022, 1023, 1024, 1025, 1026, 1027};
inline constexpr std::array<int, TrackCount> VolumeBoxes = {1012, 1013, 1014, 1015, 1016, 1017, 1018, 1019,
                                                            1028, 1029, 1030, 1031, 1032, 1033, 1034, 1035};
inline constexpr std::array<int, TrackCount> Preset1Pan = {6, 6, 5, 4, 8, 9, 3, 7, 6, 7, 5, 5, 6, 6, 8, 4};
inline constexpr std::array<int, TrackCount> Preset1Volume = {180, 210, 170, 150, 150, 190, 120, 140,
                                                              180, 190, 225, 230, 195, 200, 180, 190};

// The 32 numbers of a .pvi file: per track its pan and its volume.
struct PviValues {
    std::array<int, TrackCount> pan{};
    std::array<int, TrackCount> volume{};
};

// Parses .pvi text: 32 decimal integers separated by white space (pan 0, volume 0, pan 1, ...).
// Returns false when fewer than 32 numbers can be read (values is then unchanged). Numbers
// beyond the int range are limited to it.
bool ParsePvi(std::string_view text, PviValues& values);
// The .pvi text of values: one "%d\n" line per number.
std::string FormatPvi(const PviValues& values);

// The .pvi file beside a song: the last four characters replaced by ".pvi" when the path has
// more than four characters and its fourth character from the end is '.'. Empty when the path
// has no such name, or when that name is the song's own path (a song named *.pvi).
std::string PviPathFor(const std::string& songPath);

// Reads the .pvi file beside songPath into song.defaultPan and song.defaultVolume, each value
// limited to 0..12 and 0..254. Returns false, with the tables unchanged and no message, when
// there is no .pvi path, the file cannot be opened, or it holds fewer than 32 numbers.
bool LoadPviBesideSong(Song& song, const std::string& songPath);
// Writes the tables to the .pvi file beside songPath (safely, through a temporary file).
// Returns false, without a message, when there is no .pvi path or the write fails.
bool SavePviBesideSong(const Song& song, const std::string& songPath);

// A normally distributed number (mean 0, deviation 1) from two draws of random (Box-Muller).
double GaussianRandom(RandomGenerator& random);

// The texts of the dialog's 32 boxes.
struct DefaultFields {
    std::array<std::string, TrackCount> pan;
    std::array<std::string, TrackCount> volume;
};

// What the dialog shows on opening: the song's tables in decimal.
DefaultFields FieldsFromSong(const Song& song);
// A box's text as the dialog reads it: its first 30 characters, leading blanks, an optional
// sign and digits; no leading number reads as 0. Limited to the int range.
int ReadFieldNumber(std::string_view text);

// The dialog's buttons; they change only the boxes.
void CopyTrack1ToAll(DefaultFields& fields);                          // 1080
void ApplyPreset1(DefaultFields& fields);                             // 1107
void ApplyVolume95(DefaultFields& fields);                            // 1108
void RandomizePan(DefaultFields& fields, RandomGenerator& random);    // 1109
void RandomizeVolume(DefaultFields& fields, RandomGenerator& random); // 1111
void ResetFields(DefaultFields& fields);                              // 1112

// The first failing box of the OK check, in the order pan 1, volume 1, pan 2, ...
struct FieldCheck {
    bool ok = true;
    int control = 0;  // the failing box
    int text = 0;     // 42 for a pan, 43 for a volume
    int caption = 0;  // 16 for a pan, 23 for a volume
};
FieldCheck CheckDefaultFields(const DefaultFields& fields);
// OK: checks every box; on a failure shows its message through host and returns false (the
// dialog stays open, nothing stored); else stores the 32 values into the song.
bool AcceptDefaultFields(const DefaultFields& fields, Song& song, Host& host);

// Load Default Data once the user chose path: fills the boxes in file order. A file that
// cannot be opened, or holds fewer than 32 numbers, shows text 46 / caption 58 and leaves the
// boxes unchanged. The values are not checked until OK.
bool LoadPviIntoFields(const std::string& path, DefaultFields& fields, Host& host);
// Save Default Data once the user chose path: writes the boxes' integer values, unchecked.
// Returns false when the file cannot be written (the dialog reports nothing).
bool SavePviFromFields(const std::string& path, const DefaultFields& fields);

}  // namespace tav::song
