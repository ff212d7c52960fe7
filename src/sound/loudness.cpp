// SPDX-License-Identifier: GPL-3.0-or-later
// Loudness measurement through libebur128.
#include "sound/loudness.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tav::sound {

// Measures interleaved stereo floats with libebur128 and turns the figures into a linear gain. The
// constructor sets up the library state, Add feeds it, and Figures can be read at any point for
// what has been fed so far. A failed setup or add makes ok() false; Figures then reports -infinity
// LUFS and zero peaks, for which NormalizeGain answers 1.
struct LoudnessMeter::State {
    ebur128_state* st = nullptr;
    ~State() {
        if (st != nullptr) ebur128_destroy(&st);
    }
};

double LoudnessFigures::truePeakDbfs() const {
    return truePeak > 0 ? 20.0 * std::log10(truePeak) : -std::numeric_limits<double>::infinity();
}

LoudnessMeter::LoudnessMeter(int sampleRate) {
    if (sampleRate < 8000 || sampleRate > 384000) return;
    auto state = std::make_unique<State>();
    state->st = ebur128_init(2, static_cast<unsigned long>(sampleRate),
                             EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK | EBUR128_MODE_SAMPLE_PEAK);
    if (state->st != nullptr) state_ = std::move(state);
}

// Defined here because unique_ptr needs the complete State to delete it.
LoudnessMeter::~LoudnessMeter() = default;

bool LoudnessMeter::Add(std::span<const float> interleaved) {
    if (!ok()) return false;
    const std::size_t frames = interleaved.size() / 2;
    if (frames == 0) return true;
    // A failure sticks: from then on ok() turns away every later Add and Figures.
    if (ebur128_add_frames_float(state_->st, interleaved.data(), frames) != EBUR128_SUCCESS) failed_ = true;
    return !failed_;
}

LoudnessFigures LoudnessMeter::Figures() const {
    LoudnessFigures f;
    f.integratedLufs = -std::numeric_limits<double>::infinity();
    if (!ok()) return f;
    double lufs = 0;
    if (ebur128_loudness_global(state_->st, &lufs) == EBUR128_SUCCESS) f.integratedLufs = lufs;
    for (unsigned int c = 0; c < 2; ++c) {
        double peak = 0;
        if (ebur128_true_peak(state_->st, c, &peak) == EBUR128_SUCCESS) f.truePeak = std::max(f.truePeak, peak);
        if (ebur128_sample_peak(state_->st, c, &peak) == EBUR128_SUCCESS) f.samplePeak = std::max(f.samplePeak, peak);
    }
    // The true peak is never below the largest sample.
    f.truePeak = std::max(f.truePeak, f.samplePeak);
    return f;
}

LoudnessFigures MeasureLoudness(std::span<const float> interleaved, int sampleRate) {
    LoudnessMeter meter(sampleRate);
    meter.Add(interleaved);
    return meter.Figures();
}

double NormalizeGain(const LoudnessFigures& figures, double targetLufs, double maxTruePeakDbfs) {
    if (!std::isfinite(figures.integratedLufs) || figures.truePeak <= 0) return 1.0;
    double gainDb = targetLufs - figures.integratedLufs;
    // The smaller gain in dB wins. At -20 LUFS with a true peak of 1.0 (0 dBFS), target -14 and
    // limit -1, min(6, -1) gives -1 dB, a factor of about 0.891.
    gainDb = std::min(gainDb, maxTruePeakDbfs - figures.truePeakDbfs());
    return std::pow(10.0, gainDb / 20.0);
}

}  // namespace tav::sound
