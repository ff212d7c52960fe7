// SPDX-License-Identifier: GPL-3.0-or-later
// Synthesis recipes for the drum sounds: kicks, snares, toms, metal, claps and the rest.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "dsp.h"

namespace tav::tools {

struct KickParams {
    double startHz = 160, endHz = 48, sweepSec = 0.04;  // exponential pitch fall
    double decaySec = 0.5;                              // to -60 dB
    double click = 0.5;                                 // level of the beater click
    double drive = 1.5;                                 // soft saturation, 1 = none
    double clickHz = 3000;
    double knock = 0.0;                                 // short tone at 4 x the pitch: the attack small speakers carry
};
struct SnareParams {
    double toneHz = 185, tone2Hz = 330, toneDecaySec = 0.18, toneLevel = 0.7;
    double noiseDecaySec = 0.28, noiseLevel = 0.8, noiseHighPassHz = 1200, noiseBrightHz = 5000;
    double snap = 0.3;  // extra short crack at the start
};
struct TomParams {
    double hz = 120, bend = 0.5, decaySec = 0.8, noise = 0.3;
    double shell = 0.8;   // the second and third modes of the drum head: the body besides the sine
    double skin = 0.6;    // noise of the struck head, lasting longer than the stick's hit
};
struct MetalParams {
    double scale = 1.0;               // multiplies the six oscillator pitches
    double highPassHz = 6000, bandHz = 8500;
    double decaySec = 0.08;           // main decay to -60 dB
    double noise = 0.5;               // white-noise share
    double swellSec = 0.0;            // slow onset of the wash (crash bloom)
    double ping = 0.0;                // bell-like ping of a ride
};

Signal Kick(std::size_t length, const KickParams& p, std::uint64_t seed);
Signal Snare(std::size_t length, const SnareParams& p, std::uint64_t seed);
Signal Tom(std::size_t length, const TomParams& p, std::uint64_t seed);
Signal Metal(std::size_t length, const MetalParams& p, std::uint64_t seed);
Signal Clap(std::size_t length, std::uint64_t seed);
Signal Cowbell(std::size_t length);
Signal Claves(std::size_t length);
Signal Slap(std::size_t length, std::uint64_t seed);
Signal Blip(std::size_t length);
Signal OrchestraHit(std::size_t length, std::uint64_t seed);
Signal Bell(std::size_t length);

// A cat's meow: rising then falling pitch through moving vowel resonances.
struct MeowParams {
    double seconds = 0.6;
    double startHz = 520, peakHz = 780, endHz = 430;
    double brightness = 1.0;
};
Signal Meow(std::size_t length, const MeowParams& p, std::uint64_t seed);

}  // namespace tav::tools
