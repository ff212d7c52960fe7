// SPDX-License-Identifier: GPL-3.0-or-later
// The metronome clicks.
#include "system_sounds.h"

#include <cmath>

#include "dsp.h"
#include "wav_file.h"

namespace tav::tools {

std::vector<std::uint8_t> MetronomeClick(bool accent) {
    // A soft wooden "tock": a short sine with a faint fifth above, rounded attack.
    const std::size_t length = accent ? 1460 : 1797;
    const double hz = accent ? 1760.0 : 1175.0;
    const double decay = accent ? 0.05 : 0.065;
    Signal s(length);
    for (std::size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double tone = std::sin(kTwoPi * hz * t) + 0.18 * std::sin(kTwoPi * hz * 1.5 * t) * Decay60(t, decay * 0.4);
        const double attack = 0.5 - 0.5 * std::cos(kPi * std::fmin(1.0, t / 0.0015));
        s[i] = tone * attack * Decay60(t, decay);
    }
    FadeOutTail(s, 120);
    Normalize(s, accent ? 0.8 : 0.6);
    return ToUnsigned8(s);
}

}  // namespace tav::tools
