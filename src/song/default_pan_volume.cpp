// SPDX-License-Identifier: GPL-3.0-or-later
// Default pan/volume tables: .pvi files, the automatic load and save, and the dialog's actions.
#include "song/default_pan_volume.h"

#include <algorithm>
#include <cmath>
#include <climits>
#include <numbers>
#include <cstdint>
#include <vector>

#include "song/host.h"
#include "song/random.h"
#include "song/safe_file.h"

namespace tav::song {
namespace {

constexpr int PanRangeText = 42;
constexpr int PanRangeCaption = 16;
constexpr int VolumeRangeText = 43;
constexpr int VolumeRangeCaption = 23;
constexpr int CannotAccessText = 46;
constexpr int LoadPviCaption = 58;
constexpr std::size_t FieldLimit = 30;
// A .pvi file is 32 short lines; anything far larger is not one.
constexpr std::size_t PviFileLimit = 1 << 16;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads an optionally signed decimal number at text[pos], limited to the int range.
// Returns false when no digit follows the sign.
bool ReadNumber(std::string_view text, std::size_t& pos, int& value) {
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
    if (pos >= text.size() || !IsDigit(text[pos])) return false;
    std::int64_t magnitude = 0;
    for (; pos < text.size() && IsDigit(text[pos]); ++pos)
        magnitude = std::min<std::int64_t>(magnitude * 10 + (text[pos] - '0'), std::int64_t{INT_MAX} + 1);
    const std::int64_t signedValue = negative ? -magnitude : magnitude;
    value = static_cast<int>(std::clamp<std::int64_t>(signedValue, INT_MIN, INT_MAX));
    return true;
}

std::string Decimal(int v) { return std::to_string(v); }

bool ReadPviFile(const std::string& path, PviValues& values) {
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(path, bytes, PviFileLimit)) return false;
    return ParsePvi(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), values);
}

}  // namespace

bool ParsePvi(std::string_view text, PviValues& values) {
    PviValues read;
    std::size_t pos = 0;
    for (int i = 0; i < 2 * TrackCount; ++i) {
        while (pos < text.size() && IsBlank(text[pos])) ++pos;
        int v = 0;
        if (!ReadNumber(text, pos, v)) return false;
        (i % 2 == 0 ? read.pan : read.volume)[static_cast<std::size_t>(i / 2)] = v;
    }
    values = read;
    return true;
}

std::string FormatPvi(const PviValues& values) {
    std::string text;
    for (int t = 0; t < TrackCount; ++t) {
        text += Decimal(values.pan[t]) + "\n";
        text += Decimal(values.volume[t]) + "\n";
    }
    return text;
}

std::string PviPathFor(const std::string& songPath) {
    const std::size_t n = songPath.size();
    if (n <= 4 || songPath[n - 4] != '.') return {};
    std::string pvi = songPath.substr(0, n - 4) + ".pvi";
    if (pvi == songPath) return {};
    return pvi;
}

bool LoadPviBesideSong(Song& song, const std::string& songPath) {
    const std::string path = PviPathFor(songPath);
    PviValues values;
    if (path.empty() || !ReadPviFile(path, values)) return false;
    for (int t = 0; t < TrackCount; ++t) {
        song.defaultPan[t] = static_cast<std::uint8_t>(std::clamp(values.pan[t], 0, PanMax));
        song.defaultVolume[t] = static_cast<std::uint8_t>(std::clamp(values.volume[t], 0, VolumeMax));
    }
    return true;
}

bool SavePviBesideSong(const Song& song, const std::string& songPath) {
    const std::string path = PviPathFor(songPath);
    if (path.empty()) return false;
    PviValues values;
    for (int t = 0; t < TrackCount; ++t) {
        values.pan[t] = song.defaultPan[t];
        values.volume[t] = song.defaultVolume[t];
    }
    return WriteFileSafely(path, FormatPvi(values));
}

double GaussianRandom(RandomGenerator& random) {
    double u1 = 0.0;
    do {
        u1 = random.Next() / 32767.0;
    } while (u1 == 0.0);
    const double u2 = random.Next() / 32767.0;
    return std::sin(2.0 * std::numbers::pi * u2) * std::sqrt(-2.0 * std::log(u1));
}

DefaultFields FieldsFromSong(const Song& song) {
    DefaultFields fields;
    for (int t = 0; t < TrackCount; ++t) {
        fields.pan[t] = Decimal(song.defaultPan[t]);
        fields.volume[t] = Decimal(song.defaultVolume[t]);
    }
    return fields;
}

int ReadFieldNumber(std::string_view text) {
    text = text.substr(0, FieldLimit);
    std::size_t pos = 0;
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    int v = 0;
    return ReadNumber(text, pos, v) ? v : 0;
}

void CopyTrack1ToAll(DefaultFields& fields) {
    const std::string pan = Decimal(ReadFieldNumber(fields.pan[0]));
    const std::string volume = Decimal(ReadFieldNumber(fields.volume[0]));
    fields.pan.fill(pan);
    fields.volume.fill(volume);
}

void ApplyPreset1(DefaultFields& fields) {
    for (int t = 0; t < TrackCount; ++t) {
        fields.pan[t] = Decimal(Preset1Pan[t]);
        fields.volume[t] = Decimal(Preset1Volume[t]);
    }
}

void ApplyVolume95(DefaultFields& fields) {
    for (std::string& box : fields.volume)
        box = Decimal(static_cast<int>(std::int64_t{ReadFieldNumber(box)} * 95 / 100));
}

void RandomizePan(DefaultFields& fields, RandomGenerator& random) {
    for (std::string& box : fields.pan) {
        const double p = std::trunc(GaussianRandom(random) * 2.0 + 6.0);
        box = Decimal(static_cast<int>(std::clamp(p, 0.0, double{PanMax})));
    }
}

void RandomizeVolume(DefaultFields& fields, RandomGenerator& random) {
    for (std::string& box : fields.volume) {
        const double v = std::trunc(GaussianRandom(random) * 18.0 + 185.0);
        box = Decimal(static_cast<int>(std::clamp(v, 0.0, 253.0)));
    }
}

void ResetFields(DefaultFields& fields) {
    fields.pan.fill("6");
    fields.volume.fill("200");
}

FieldCheck CheckDefaultFields(const DefaultFields& fields) {
    for (int t = 0; t < TrackCount; ++t) {
        const int pan = ReadFieldNumber(fields.pan[t]);
        if (pan < 0 || pan > PanMax) return {false, PanBoxes[t], PanRangeText, PanRangeCaption};
        const int volume = ReadFieldNumber(fields.volume[t]);
        if (volume < 0 || volume > VolumeMax) return {false, VolumeBoxes[t], VolumeRangeText, VolumeRangeCaption};
    }
    return {};
}

bool AcceptDefaultFields(const DefaultFields& fields, Song& song, Host& host) {
    const FieldCheck check = CheckDefaultFields(fields);
    if (!check.ok) {
        host.ShowMessage(check.text, check.caption, MessageOk);
        return false;
    }
    std::lock_guard<std::mutex> guard(song.playGuard);
    for (int t = 0; t < TrackCount; ++t) {
        song.defaultPan[t] = static_cast<std::uint8_t>(ReadFieldNumber(fields.pan[t]));
        song.defaultVolume[t] = static_cast<std::uint8_t>(ReadFieldNumber(fields.volume[t]));
    }
    return true;
}

bool LoadPviIntoFields(const std::string& path, DefaultFields& fields, Host& host) {
    PviValues values;
    if (!ReadPviFile(path, values)) {
        host.ShowMessage(CannotAccessText, LoadPviCaption, MessageOk);
        return false;
    }
    for (int t = 0; t < TrackCount; ++t) {
        fields.pan[t] = Decimal(values.pan[t]);
        fields.volume[t] = Decimal(values.volume[t]);
    }
    return true;
}

bool SavePviFromFields(const std::string& path, const DefaultFields& fields) {
    PviValues values;
    for (int t = 0; t < TrackCount; ++t) {
        values.pan[t] = ReadFieldNumber(fields.pan[t]);
        values.volume[t] = ReadFieldNumber(fields.volume[t]);
    }
    return WriteFileSafely(path, FormatPvi(values));
}

}  // namespace tav::song
