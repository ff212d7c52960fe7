// SPDX-License-Identifier: GPL-3.0-or-later
// The drum sample names; a drum track stores the index as its waveNumber.
#pragma once
#include <array>
#include <string_view>

namespace tav::song {

inline constexpr int DrumCount = 42;

// Index = drum number. The order is stored in songs and must never change.
inline constexpr std::array<std::string_view, DrumCount> DrumNameTable = {
    "Bass01",  "Bass02",   "Snare01",  "Snare02",   "Tom01",    "HiClose",  "HiOpen",
    "Crash",   "Per01",    "Per02",    "Bass03",    "Tom02",    "Bass04",   "Bass05",
    "Snare03", "Snare04",  "HiClose02", "HiOpen02", "HiClose03", "HiOpen03", "Crash02",
    "RevSym01", "Ride01",  "Tom03",    "Tom04",     "OrcDrm01", "Bell",     "Cat",
    "Bass06",  "Bass07",   "Snare05",  "Snare06",   "Snare07",  "Tom05",    "HiOpen04",
    "HiClose04", "Clap01", "Pesi01",   "Quick01",   "Bass08",   "Snare08",  "HiClose05",
};

}  // namespace tav::song
