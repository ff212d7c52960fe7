// SPDX-License-Identifier: GPL-3.0-or-later
// Reading 8-bit mono PCM sample data out of a RIFF WAVE file by walking its chunks.
#pragma once
#include <cstdint>
#include <span>

namespace tav::sound {

struct WaveData {
    bool ok = false;
    int sampleRate = 0;
    std::span<const std::uint8_t> samples;  // points into the file's bytes
};

// Finds the "fmt " and "data" chunks of a RIFF WAVE file. Succeeds only for PCM, 1 channel,
// 8 bits per sample; a data chunk that claims more bytes than the file holds is cut to what
// is there. Never reads outside `file`. Pure; any thread.
WaveData ReadWaveData(std::span<const std::uint8_t> file);

}  // namespace tav::sound
