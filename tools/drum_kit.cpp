// SPDX-License-Identifier: GPL-3.0-or-later
// The 42 drum samples of the drum tracks, in drum-number order.
#include "drum_kit.h"

#include <algorithm>
#include <functional>

#include "drum_voices.h"
#include "song/drum_names.h"
#include "wav_file.h"

namespace tav::tools {
namespace {

// Builds the drum samples from a table of recipes, each joining a name, a length, a peak and a
// function that makes the raw signal. The small builders fill parameter sets, Recipes() binds them
// and a seed into those functions, and MakeDrumKit() calls them in order, then fades, scales and
// converts each signal to bytes. Position in the table is the drum number, so the order must agree
// with song::DrumNameTable.
struct Recipe {
    std::string_view name;
    std::size_t length;  // samples = bytes
    double peak;         // loudness of the finished sample, 0..1
    std::function<Signal(std::size_t)> make;
};

// All arguments are doubles, so the compiler cannot catch a swapped pair. Bass01 reads as 150 Hz
// falling to 46 Hz, a sweep of 0.045 s, a decay of 0.75 s, click 0.7, drive 1.6 and knock 1.3.
// Leaving out the knock, as Bass02 does, sets it to 0.
KickParams KickWith(double startHz, double endHz, double sweep, double decay, double click, double drive,
                    double knock = 0.0) {
    KickParams p;
    p.knock = knock;
    p.startHz = startHz;
    p.endHz = endHz;
    p.sweepSec = sweep;
    p.decaySec = decay;
    p.click = click;
    p.drive = drive;
    return p;
}
// The order is two pitches in Hz, two decays in seconds, two levels, then the snap: Snare01 has
// tones at 185 and 330 Hz that decay over 0.2 s, and noise that decays over 0.45 s.
SnareParams SnareWith(double tone, double tone2, double toneDecay, double noiseDecay, double toneLevel,
                      double noiseLevel, double snap) {
    SnareParams p;
    p.toneHz = tone;
    p.tone2Hz = tone2;
    p.toneDecaySec = toneDecay;
    p.noiseDecaySec = noiseDecay;
    p.toneLevel = toneLevel;
    p.noiseLevel = noiseLevel;
    p.snap = snap;
    return p;
}
// Fields without an argument here, such as swellSec and ping, keep the defaults of MetalParams;
// the cymbals set them afterwards.
MetalParams MetalWith(double scale, double decay, double noise, double highPass, double band) {
    MetalParams p;
    p.scale = scale;
    p.decaySec = decay;
    p.noise = noise;
    p.highPassHz = highPass;
    p.bandHz = band;
    return p;
}

std::vector<Recipe> Recipes() {
    // These helpers work in two stages: the call in the table fixes the parameters and the seed,
    // and the function it returns takes the length later. The inner functions capture by copy,
    // since they outlive this function's locals.
    auto kick = [](KickParams p, std::uint64_t seed) { return [=](std::size_t n) { return Kick(n, p, seed); }; };
    auto snare = [](SnareParams p, std::uint64_t seed) { return [=](std::size_t n) { return Snare(n, p, seed); }; };
    auto tom = [](double hz, double decay, std::uint64_t seed) {
        TomParams p;
        p.hz = hz;
        p.decaySec = decay;
        return [=](std::size_t n) { return Tom(n, p, seed); };
    };
    auto metal = [](MetalParams p, std::uint64_t seed) { return [=](std::size_t n) { return Metal(n, p, seed); }; };
    MetalParams crash = MetalWith(1.0, 1.6, 0.7, 3500, 7000);
    // The swell has to be set before the table is built, because metal() copies the parameters.
    // Crash and RevSym01 both start from this set, with different seeds and lengths.
    crash.swellSec = 0.05;
    MetalParams crash2 = MetalWith(0.85, 2.0, 0.75, 3000, 6000);
    crash2.swellSec = 0.08;
    MetalParams ride = MetalWith(2.3, 1.5, 0.35, 4000, 8000);
    ride.ping = 1.0;
    // The drum "Cat" is also the about box's sound (both play the resource CAT): a whole,
    // friendly meow rather than a short hit.
    MeowParams meow;
    meow.seconds = 0.62;
    // Each row gives the name, length, peak and maker. Where a seed is passed it is 100 plus the
    // row's position counted from 0, except for Cat, so moving a row leaves its seed out of step.
    // A row added, dropped or moved needs the same change in song::DrumNameTable.
    return {
        {"Bass01", 22050, 0.97, kick(KickWith(150, 46, 0.045, 0.75, 0.7, 1.6, 1.3), 100)},
        {"Bass02", 8000, 0.97, kick(KickWith(200, 60, 0.03, 0.28, 0.7, 2.0), 101)},
        {"Snare01", 22050, 0.95, snare(SnareWith(185, 330, 0.2, 0.45, 0.7, 0.85, 0.3), 102)},
        {"Snare02", 9000, 0.95, snare(SnareWith(220, 380, 0.12, 0.3, 0.5, 0.9, 0.5), 103)},
        {"Tom01", 22050, 0.95, tom(100, 0.9, 104)},
        {"HiClose", 22050, 0.8, metal(MetalWith(1.0, 0.06, 0.45, 6500, 8500), 105)},
        {"HiOpen", 22050, 0.8, metal(MetalWith(1.0, 0.55, 0.5, 6000, 8000), 106)},
        {"Crash", 40000, 0.85, metal(crash, 107)},
        {"Per01", 8000, 0.9, [](std::size_t n) { return Cowbell(n); }},
        {"Per02", 3500, 0.9, [](std::size_t n) { return Claves(n); }},
        {"Bass03", 16000, 0.97, kick(KickWith(110, 42, 0.08, 0.7, 0.45, 2.4, 1.6), 110)},
        {"Tom02", 12000, 0.95, tom(140, 0.55, 111)},
        {"Bass04", 6000, 0.97, kick(KickWith(260, 70, 0.02, 0.2, 1.0, 2.8), 112)},
        {"Bass05", 10000, 0.97, kick(KickWith(170, 52, 0.035, 0.4, 0.5, 1.3, 0.6), 113)},
        {"Snare03", 8000, 0.95, snare(SnareWith(240, 420, 0.08, 0.22, 0.55, 0.85, 0.8), 114)},
        {"Snare04", 11000, 0.95, snare(SnareWith(160, 290, 0.25, 0.35, 0.9, 0.6, 0.2), 115)},
        {"HiClose02", 2500, 0.8, metal(MetalWith(1.3, 0.035, 0.55, 7000, 9000), 116)},
        {"HiOpen02", 12000, 0.8, metal(MetalWith(1.3, 0.35, 0.55, 6500, 8500), 117)},
        {"HiClose03", 2000, 0.8, metal(MetalWith(0.8, 0.03, 0.3, 5500, 7500), 118)},
        {"HiOpen03", 16000, 0.8, metal(MetalWith(0.8, 0.5, 0.35, 5000, 7500), 119)},
        {"Crash02", 48132, 0.85, metal(crash2, 120)},
        {"RevSym01", 30000, 0.85, metal(crash, 121)},
        {"Ride01", 36000, 0.8, metal(ride, 122)},
        {"Tom03", 10000, 0.95, tom(185, 0.45, 123)},
        {"Tom04", 9000, 0.95, tom(240, 0.38, 124)},
        {"OrcDrm01", 26000, 0.95, [](std::size_t n) { return OrchestraHit(n, 125); }},
        {"Bell", 30000, 0.9, [](std::size_t n) { return Bell(n); }},
        {"Cat", 14000, 0.9, [=](std::size_t n) { return Meow(n, meow, 4242); }},
        {"Bass06", 5000, 0.97, kick(KickWith(300, 90, 0.015, 0.16, 0.9, 1.8), 128)},
        {"Bass07", 12000, 0.97, kick(KickWith(130, 40, 0.06, 0.5, 0.35, 1.2, 1.1), 129)},
        {"Snare05", 6000, 0.95, snare(SnareWith(280, 480, 0.06, 0.16, 0.4, 0.95, 1.0), 130)},
        {"Snare06", 10000, 0.95, snare(SnareWith(200, 345, 0.15, 0.33, 0.35, 1.0, 0.4), 131)},
        {"Snare07", 7500, 0.95, snare(SnareWith(330, 560, 0.05, 0.2, 0.6, 0.7, 1.2), 132)},
        {"Tom05", 8000, 0.95, tom(320, 0.3, 133)},
        {"HiOpen04", 20000, 0.8, metal(MetalWith(1.15, 0.8, 0.6, 5500, 7800), 134)},
        {"HiClose04", 3000, 0.8, metal(MetalWith(1.15, 0.045, 0.6, 6000, 8000), 135)},
        {"Clap01", 9000, 0.95, [](std::size_t n) { return Clap(n, 136); }},
        {"Pesi01", 3000, 0.9, [](std::size_t n) { return Slap(n, 137); }},
        {"Quick01", 644, 0.9, [](std::size_t n) { return Blip(n); }},
        {"Bass08", 9000, 0.97, kick(KickWith(190, 55, 0.025, 0.35, 0.6, 3.5, 0.6), 139)},
        {"Snare08", 8000, 0.95, snare(SnareWith(250, 400, 0.1, 0.26, 0.6, 0.8, 0.6), 140)},
        {"HiClose05", 2200, 0.8, metal(MetalWith(1.5, 0.028, 0.7, 7500, 9500), 141)},
    };
}

}  // namespace

// An empty result means that the recipes and the name table disagree; samples already made are
// then discarded, so a caller does not get a kit with shifted drum numbers.
std::vector<DrumSample> MakeDrumKit() {
    std::vector<DrumSample> kit;
    const std::vector<Recipe> recipes = Recipes();
    for (std::size_t i = 0; i < recipes.size(); ++i) {
        const Recipe& r = recipes[i];
        // The bounds test comes first, so a recipe beyond the end of the table is refused before
        // the table is indexed.
        if (i >= song::DrumNameTable.size() || r.name != song::DrumNameTable[i]) return {};
        Signal s = r.make(r.length);
        // Reversing puts the loud attack at the end, so the fade is kept to 40 samples to leave it
        // standing. Fading before the reversal would soften the start instead.
        if (r.name == "RevSym01") {
            std::reverse(s.begin(), s.end());
            FadeOutTail(s, 40);
        } else {
            // One eighth of the length, at most 400 samples. Quick01 with 644 samples gets 80,
            // while from 3200 samples upward the limit applies.
            FadeOutTail(s, std::min<std::size_t>(r.length / 8, 400));
        }
        // Scaled after the fade, which may have lowered the loudest point, and before the
        // conversion to bytes, so the peak holds for the finished sample.
        Normalize(s, r.peak);
        kit.push_back({song::DrumNameTable[i], ToUnsigned8(s)});
    }
    return kit;
}

}  // namespace tav::tools
