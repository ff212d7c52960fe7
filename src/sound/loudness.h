// SPDX-License-Identifier: GPL-3.0-or-later
// Loudness of float stereo audio by ITU-R BS.1770: integrated loudness and true peak.
#pragma once
#include <cstdint>
#include <memory>
#include <span>

namespace tav::sound {

// What a measurement found. Silence (or audio shorter than one 400 ms block) has an
// integrated loudness of -infinity LUFS.
struct LoudnessFigures {
    double integratedLufs = 0;  // gated integrated loudness in LUFS
    double truePeak = 0;        // largest true (inter-sample) peak of both channels, linear
    double samplePeak = 0;      // largest sample magnitude of both channels, linear
    double truePeakDbfs() const;
};

// A meter fed interleaved float stereo in blocks of any size, e.g. while a song renders.
// Any thread; one thread at a time. Allocates (not for the audio thread).
class LoudnessMeter {
public:
    // sampleRate 8000..384000; ok() is false when the measurement could not be set up.
    explicit LoudnessMeter(int sampleRate);
    ~LoudnessMeter();
    LoudnessMeter(const LoudnessMeter&) = delete;
    LoudnessMeter& operator=(const LoudnessMeter&) = delete;

    bool ok() const { return state_ != nullptr && !failed_; }
    // Adds frames (left, right, left, ...; an odd last value is ignored). False on failure.
    bool Add(std::span<const float> interleaved);
    // The figures of everything added so far.
    LoudnessFigures Figures() const;

private:
    struct State;  // the library's measurement
    std::unique_ptr<State> state_;
    bool failed_ = false;
};

// Measures a whole buffer of interleaved float stereo at sampleRate.
LoudnessFigures MeasureLoudness(std::span<const float> interleaved, int sampleRate);

// The gain that brings `figures` to targetLufs, lowered where needed so that the true peak
// stays at or below maxTruePeakDbfs; 1 for silence.
double NormalizeGain(const LoudnessFigures& figures, double targetLufs, double maxTruePeakDbfs);

}  // namespace tav::sound
