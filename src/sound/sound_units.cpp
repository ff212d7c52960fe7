// SPDX-License-Identifier: GPL-3.0-or-later
// Conversion of channel volume and pan in hundredths of a decibel to linear gains.
#include "sound/sound_units.h"

#include <algorithm>
#include <cmath>

namespace tav::sound {

namespace {
float DecibelHundredthsToGain(int hundredths) {
    return static_cast<float>(std::pow(10.0, static_cast<double>(hundredths) / 2000.0));
}
}  // namespace

StereoGain GainOf(int volume, int pan) {
    const int v = std::clamp(volume, -10000, 0);
    const int p = std::clamp(pan, -10000, 10000);
    const float g = DecibelHundredthsToGain(v);
    StereoGain out{g, g};
    // A pan to one side attenuates the other side by |pan| hundredths of a decibel.
    if (p > 0) out.left *= DecibelHundredthsToGain(-p);
    if (p < 0) out.right *= DecibelHundredthsToGain(p);
    return out;
}

}  // namespace tav::sound
