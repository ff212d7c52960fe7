// SPDX-License-Identifier: GPL-3.0-or-later
// Loudness measurement through libebur128.
#include "sound/loudness_meter.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tav::sound {

// Feeds stereo floats to a libebur128 state, reads loudness and true peak back from it, and
// derives a normalizing gain. The State object exists for the meter's whole life, while the
// library handle in it stays null when setup did not succeed. Each method tests that handle, so
// such a meter ignores input and reads as silence.
struct LoudnessMeter::State {
    ebur128_state* meter = nullptr;
};

LoudnessMeter::LoudnessMeter(int sampleRate) : state_(std::make_unique<State>()) {
    if (sampleRate > 0)
        state_->meter = ebur128_init(2, static_cast<unsigned long>(sampleRate), EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK);
}

LoudnessMeter::~LoudnessMeter() {
    if (state_->meter != nullptr) ebur128_destroy(&state_->meter);
}

bool LoudnessMeter::ok() const { return state_->meter != nullptr; }

void LoudnessMeter::Add(std::span<const float> samples) {
    if (state_->meter != nullptr) ebur128_add_frames_float(state_->meter, samples.data(), samples.size() / 2);
}

double LoudnessMeter::IntegratedLufs() const {
    double lufs = -std::numeric_limits<double>::infinity();
    // A failed query returns -infinity explicitly, whatever the library left in lufs.
    if (state_->meter == nullptr || ebur128_loudness_global(state_->meter, &lufs) != EBUR128_SUCCESS)
        return -std::numeric_limits<double>::infinity();
    return lufs;
}

double LoudnessMeter::TruePeak() const {
    double peak = 0;
    for (unsigned c = 0; c < 2 && state_->meter != nullptr; ++c) {
        double p = 0;
        if (ebur128_true_peak(state_->meter, c, &p) == EBUR128_SUCCESS) peak = std::max(peak, p);
    }
    return peak;
}

double NormalizeGain(double integratedLufs, double truePeak, double targetLufs, double ceilingDb) {
    // Written as a negation so that a NaN peak also gives 1.
    if (!std::isfinite(integratedLufs) || !(truePeak > 0)) return 1.0;
    const double toTarget = std::pow(10.0, (targetLufs - integratedLufs) / 20.0);
    // Both limits are linear factors. With peak 0.5 and ceiling -1 dB this is 0.891 / 0.5 = 1.78,
    // which beats a toTarget of 2.0 (+6 dB).
    const double toCeiling = std::pow(10.0, ceilingDb / 20.0) / truePeak;
    return std::min(toTarget, toCeiling);
}

}  // namespace tav::sound
