// SPDX-License-Identifier: GPL-3.0-or-later
// Single notes of every built-in waveform start and end without a click.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "sound/high_band.h"
#include "sound/instrument_source.h"
#include "sound/song_fixture.h"
#include "sound/song_render.h"
#include "sound/test_instruments.h"
#include "sound/voicing.h"
#include "sound/wave_bank.h"

namespace tav::sound {
namespace {

constexpr int kRate = 48000;
constexpr int kWaitMs = 10;
constexpr int kNoteStep = 2;
constexpr int kNoteSteps = 12;

double Energy(const std::vector<double>& s, long from, long length) {
    double e = 0;
    for (long i = from; i < from + length; ++i)
        if (i >= 0 && i < static_cast<long>(s.size())) e += s[static_cast<std::size_t>(i)] * s[static_cast<std::size_t>(i)];
    return e;
}

struct Click {
    double startDb = 0, endDb = 0;
};

// Renders one note of `wave` at `key` and compares the high-frequency energy (above four times
// the fundamental) around the note's first and last samples with the same stretch of the
// steady note a few cycles away, at the same phase of the cycle.
Click MeasureClick(const InstrumentSource& instruments, int wave, int key) {
    auto song = test::MakeSong();
    song->wait = kWaitMs;
    song->repeatStart = 0;
    song->repeatEnd = kNoteStep + kNoteSteps + 2;
    song->track(0).waveNumber = static_cast<std::uint8_t>(wave);
    test::AddEvent(*song, 0, kNoteStep, kNoteSteps, key);
    RenderOptions options;
    options.sampleRate = kRate;
    options.tailMs = 60;
    std::vector<double> left;
    EXPECT_TRUE(RenderSong(*song, instruments, options, [&](std::span<const float> f) {
        for (std::size_t i = 0; i < f.size(); i += 2) left.push_back(f[i]);
        return true;
    }));
    const int octave = key / 12;
    const int size = OctaveTable[static_cast<std::size_t>(octave)].waveSize;
    const std::uint32_t rate = MelodyRate(octave, key % 12, 1000);
    const double period = static_cast<double>(size) * kRate / rate;  // frames per cycle
    const long onset = static_cast<long>(kNoteStep) * kWaitMs * kRate / 1000;
    // The note ends on a cycle boundary: the one nearest to the last clearly audible frame.
    double peak = 0;
    for (double v : left) peak = std::fmax(peak, std::fabs(v));
    long last = static_cast<long>(left.size()) - 1;
    while (last > 0 && std::fabs(left[static_cast<std::size_t>(last)]) < 1e-3 * peak) --last;
    const long end = onset + std::lround(std::round((last - onset) / period) * period);
    EXPECT_GT(end - onset, static_cast<long>(kNoteSteps * kWaitMs * kRate / 1000) - 1);

    const std::vector<double> high = test::Above(left, 4.0 * rate / size, kRate);
    const long ms = kRate / 1000;
    // The steady note's high band over the same stretch, but no less than 30 dB below the
    // note's level: starting a sine at its zero crossing bends it there, which a pure tone's
    // own high band (only rounding noise) would count as a click.
    const long bodyFrom = onset + std::lround(2 * period), bodyTo = end - std::lround(2 * period);
    const double bodyPower = Energy(left, bodyFrom, bodyTo - bodyFrom) / static_cast<double>(bodyTo - bodyFrom);
    const auto sameStretch = [&](long from, long length, int direction) {
        double e = 0;
        for (int k = 2; k <= 5; ++k) e += Energy(high, from + direction * std::lround(k * period), length);
        return std::fmax(e / 4.0, bodyPower * static_cast<double>(length) * 1e-3);
    };
    const auto db = [](double a, double b) { return 10.0 * std::log10((a + 1e-30) / (b + 1e-30)); };
    Click c;
    c.startDb = db(Energy(high, onset - ms, 3 * ms), sameStretch(onset - ms, 3 * ms, +1));
    c.endDb = db(Energy(high, end - ms, 2 * ms), sameStretch(end - ms, 2 * ms, -1));
    return c;
}

// The measure itself: a sine that starts at its peak clicks, the same sine started at its
// zero crossing does not.
TEST(NoteClickTest, TheMeasureHearsAStepIntoTheNote) {
    test::TestInstruments data;
    std::vector<std::uint8_t>& bank = data.files["WAVE100"];
    for (int i = 0; i < WaveLength; ++i) {
        const double phase = 2.0 * 3.14159265358979323846 * i / WaveLength;
        bank[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(static_cast<std::int8_t>(std::lround(120 * std::cos(phase))));
        bank[static_cast<std::size_t>(WaveLength + i)] =
            static_cast<std::uint8_t>(static_cast<std::int8_t>(std::lround(120 * std::sin(phase))));
    }
    for (int key : {33, 57}) {
        const Click peak = MeasureClick(data, 0, key), zero = MeasureClick(data, 1, key);
        EXPECT_GT(peak.startDb, 6.0) << key;
        EXPECT_GT(peak.endDb, 6.0) << key;
        EXPECT_LE(zero.startDb, 3.0) << key;
        EXPECT_LE(zero.endDb, 3.0) << key;
    }
}

TEST(NoteClickTest, EveryBuiltInWaveformStartsAndEndsWithoutAClick) {
    const BuiltinInstruments instruments;
    for (int key : {33, 57}) {
        for (int wave = 0; wave < WaveCount; ++wave) {
            const Click c = MeasureClick(instruments, wave, key);
            EXPECT_LE(c.startDb, 3.0) << "wave " << wave << " key " << key << ": the start clicks";
            EXPECT_LE(c.endDb, 3.0) << "wave " << wave << " key " << key << ": the end clicks";
        }
    }
}

}  // namespace
}  // namespace tav::sound
