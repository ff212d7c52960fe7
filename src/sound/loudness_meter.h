// SPDX-License-Identifier: GPL-3.0-or-later
// Integrated loudness and true peak of float stereo (ITU-R BS.1770), and the normalizing gain.
#pragma once
#include <memory>
#include <span>

namespace tav::sound {

// Measures what it is fed. One thread at a time.
class LoudnessMeter {
public:
    explicit LoudnessMeter(int sampleRate);
    ~LoudnessMeter();
    LoudnessMeter(const LoudnessMeter&) = delete;
    LoudnessMeter& operator=(const LoudnessMeter&) = delete;

    bool ok() const;
    void Add(std::span<const float> samples);  // interleaved stereo
    // LUFS; -infinity for silence or audio too short to measure.
    double IntegratedLufs() const;
    // The larger channel's true peak, linear (1 = full scale).
    double TruePeak() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

inline constexpr double NormalizeTargetLufs = -14.0;
inline constexpr double NormalizeCeilingDb = -1.0;

// The gain that takes audio of this loudness to targetLufs with its true peak at most
// ceilingDb; 1 for audio without a measurable loudness.
double NormalizeGain(double integratedLufs, double truePeak, double targetLufs = NormalizeTargetLufs,
                     double ceilingDb = NormalizeCeilingDb);

}  // namespace tav::sound
