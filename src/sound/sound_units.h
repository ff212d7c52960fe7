// SPDX-License-Identifier: GPL-3.0-or-later
// Channel pan and volume units (hundredths of a decibel) and their conversion to gains.
#pragma once
#include <array>

namespace tav::sound {

// Pan index 0..12 (6 = centre) to the table value 0..512.
inline constexpr std::array<int, 13> PanTable = {0,   43,  86,  129, 172, 215, 256,
                                                 297, 340, 383, 426, 469, 512};

// The fixed volume of every preview note, equal to ChannelVolume(160).
inline constexpr int PreviewVolume = -760;

// Pan index 0..12 to a channel pan in hundredths of a decibel of attenuation of the opposite
// side: -2560 (left) .. 2560 (right), 0 at index 6. An index outside 0..12 is clamped.
constexpr int ChannelPan(int pan) {
    const int p = pan < 0 ? 0 : (pan > 12 ? 12 : pan);
    return (PanTable[static_cast<unsigned>(p)] - 256) * 10;
}

// Note volume 0..254 to a channel volume in hundredths of a decibel: -2040 .. -8.
// A volume above 254 is clamped (callers never pass NoValue).
constexpr int ChannelVolume(int volume) {
    const int v = volume < 0 ? 0 : (volume > 254 ? 254 : volume);
    return v * 8 - 2040;
}

// Linear left and right gains of a channel volume and pan (both in hundredths of a decibel;
// the volume is limited to -10000..0 and the pan to -10000..10000).
struct StereoGain {
    float left = 1.0f;
    float right = 1.0f;
};
StereoGain GainOf(int volume, int pan);

}  // namespace tav::sound
