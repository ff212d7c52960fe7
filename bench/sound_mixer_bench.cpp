// SPDX-License-Identifier: GPL-3.0-or-later
// Mixer cost per second of output with sixteen sounding tracks, against a plain scalar loop
// doing the same work (the reference the mixer's speed-up is measured by), and band-limited.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "sound/channel_table.h"
#include "sound/sound_engine.h"
#include "sound/wave_bank.h"

namespace tav::sound {
namespace {

constexpr int Rate = 48000;
// A second is mixed in whole blocks: 48000 / 256 = 187.5, so the loops below run 188 blocks, 48128
// frames. Both mixers round up alike, so their times stay comparable.
constexpr int Block = 256;

// Sixteen looping channels: eight melody octaves and eight one-second drums.
struct SixteenTracks {
    ChannelTable table;
    std::unique_ptr<MelodyBank> bank;
    // The drum channels are given this member's address, so the struct must stay where it was
    // built while they play; channels in a copy would still point at the old buffer.
    SampleBuffer drum;
    SixteenTracks();
};

SixteenTracks::SixteenTracks() {
    std::array<std::int8_t, WaveLength> wave{};
    for (int i = 0; i < WaveLength; ++i) wave[static_cast<std::size_t>(i)] = static_cast<std::int8_t>(i * 3);
    bank = BuildMelodyBuffers(wave, 0);
    std::vector<std::uint8_t> hit(22050);
    for (std::size_t i = 0; i < hit.size(); ++i) hit[i] = static_cast<std::uint8_t>(i * 13);
    drum.Assign(hit.data(), hit.size(), 22050);
    for (int t = 0; t < 8; ++t) {
        // 2 + t % 5 spreads the eight tracks over octaves 2 to 6: track 4 gets octave 6 and track
        // 5 starts again at 2.
        Channel& c = table.Melody(t, 2 + t % 5, 0);
        c.Attach(&bank->octave[static_cast<std::size_t>(2 + t % 5)]);
        // Every rate here, up to 41000 for melody and 27300 for drums, is below the 48000 output
        // rate, so a voice moves less than one sample per frame.
        c.SetFrequency(20000 + 3000u * static_cast<unsigned>(t));
        c.SetPan(ChannelPan(t));
        c.PlayLooped();
        table.drum[static_cast<std::size_t>(t)].Attach(&drum);
        table.drum[static_cast<std::size_t>(t)].SetFrequency(21700 + 800u * static_cast<unsigned>(t));
        table.drum[static_cast<std::size_t>(t)].PlayLooped();
    }
}

// The textbook mixer: per channel and per sample, read two 8-bit samples, interpolate,
// apply both gains and wrap the position.
void BM_MixOneSecondScalarReference(benchmark::State& state) {
    SixteenTracks tracks;
    struct Voice {
        const SampleBuffer* buffer;
        std::uint64_t position = 0;
        std::uint64_t step;
        float left, right;
    };
    std::vector<Voice> voices;
    const auto add = [&](const Channel& c) {
        // 32.32 fixed point: whole samples in the high half, the fraction in the low half. At
        // 20000 Hz the step is 1789569706, about 0.417 of a sample per output frame.
        const std::uint64_t step = (static_cast<std::uint64_t>(c.frequency()) << 32) / Rate;
        voices.push_back({c.buffer(), 0, step, c.gain().left * MasterGain, c.gain().right * MasterGain});
    };
    for (auto& track : tracks.table.melody)
        for (auto& octave : track)
            for (auto& channel : octave)
                if (channel.playing()) add(channel);
    // The constructor started all eight drums, so they are added without a playing check.
    for (auto& channel : tracks.table.drum) add(channel);
    std::vector<float> mix(2 * Block);
    for (auto _ : state) {
        for (int done = 0; done < Rate; done += Block) {
            std::fill(mix.begin(), mix.end(), 0.0f);
            // Taken by reference, so each position carries on into the next block and the next
            // iteration.
            for (Voice& v : voices) {
                const std::uint8_t* data = v.buffer->data.data();
                const std::uint64_t end = static_cast<std::uint64_t>(v.buffer->length()) << 32;
                for (int i = 0; i < Block; ++i) {
                    const auto index = static_cast<std::size_t>(v.position >> 32);
                    const float frac = static_cast<float>(v.position & 0xFFFFFFFFu) / 4294967296.0f;
                    const float a = (static_cast<float>(data[index]) - 128.0f) / 128.0f;
                    // At the last sample this reads index length(), so the buffer must hold one
                    // extra entry after its counted samples.
                    const float b = (static_cast<float>(data[index + 1]) - 128.0f) / 128.0f;
                    const float sample = a + (b - a) * frac;
                    mix[static_cast<std::size_t>(2 * i)] += sample * v.left;
                    mix[static_cast<std::size_t>(2 * i + 1)] += sample * v.right;
                    v.position += v.step;
                    // One subtraction is enough because a step is under one sample; it keeps the
                    // fraction, so the loop point causes no jump in phase.
                    if (v.position >= end) v.position -= end;
                }
            }
            benchmark::DoNotOptimize(mix.data());
        }
    }
    state.SetLabel("time per second of 48 kHz output");
}
BENCHMARK(BM_MixOneSecondScalarReference)->Unit(benchmark::kMicrosecond);

// The mixer itself, linear (the scalar reference's work) or band-limited.
void MixOneSecond(benchmark::State& state, const SincTable* sinc) {
    SixteenTracks tracks;
    ChannelTable& table = tracks.table;
    std::vector<float> mix(2 * Block);
    for (auto _ : state) {
        for (int done = 0; done < Rate; done += Block) {
            std::fill(mix.begin(), mix.end(), 0.0f);
            table.MixInto(mix.data(), Block, Rate, MasterGain, sinc);
            benchmark::DoNotOptimize(mix.data());
        }
    }
    state.SetLabel("time per second of 48 kHz output");
}

void BM_MixOneSecondSixteenTracks(benchmark::State& state) { MixOneSecond(state, nullptr); }
BENCHMARK(BM_MixOneSecondSixteenTracks)->Unit(benchmark::kMicrosecond);

// The shared table is fetched before MixOneSecond starts, so getting it stays outside the timed
// loop.
void BM_MixOneSecondSixteenTracksSinc(benchmark::State& state) { MixOneSecond(state, &SincTable::Shared()); }
BENCHMARK(BM_MixOneSecondSixteenTracksSinc)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tav::sound
