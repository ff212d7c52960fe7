// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: any bytes as an instrument's RIFF WAVE file. Accepted samples lie inside the
// file's bytes, and every sample can be read (the sanitizer sees a read outside).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "sound/wave_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A copy of exactly the input's size, so a read past its end is caught.
    const auto* copy = new std::uint8_t[size];
    std::copy(data, data + size, const_cast<std::uint8_t*>(copy));
    const tav::sound::WaveData wave = tav::sound::ReadWaveData(std::span<const std::uint8_t>(copy, size));
    if (wave.ok) {
        if (wave.sampleRate <= 0) __builtin_trap();
        if (!wave.samples.empty() &&
            (wave.samples.data() < copy || wave.samples.data() + wave.samples.size() > copy + size))
            __builtin_trap();
        unsigned sum = 0;
        for (std::uint8_t s : wave.samples) sum += s;
        static volatile unsigned sink;
        sink = sum;
    }
    delete[] copy;
    return 0;
}
