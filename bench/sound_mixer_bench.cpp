// SPDX-License-Identifier: GPL-3.0-or-later
// Mixer cost per second of output with sixteen sounding tracks, linear (0) and sinc (1).
#include <benchmark/benchmark.h>

#include <vector>

#include "sound/channel_table.h"
#include "sound/sound_engine.h"
#include "sound/wave_bank.h"

namespace tav::sound {
namespace {

void BM_MixOneSecondSixteenTracks(benchmark::State& state) {
    constexpr int Rate = 48000;
    constexpr int Block = 256;
    ChannelTable table;
    std::array<std::int8_t, WaveLength> wave{};
    for (int i = 0; i < WaveLength; ++i) wave[static_cast<std::size_t>(i)] = static_cast<std::int8_t>(i * 3);
    const auto bank = BuildMelodyBuffers(wave, 0);
    std::vector<std::uint8_t> hit(22050);
    for (std::size_t i = 0; i < hit.size(); ++i) hit[i] = static_cast<std::uint8_t>(i * 13);
    SampleBuffer drum;
    drum.Assign(hit.data(), hit.size(), 22050);
    for (int t = 0; t < 8; ++t) {
        Channel& c = table.Melody(t, 2 + t % 5, 0);
        c.Attach(&bank->octave[static_cast<std::size_t>(2 + t % 5)]);
        c.SetFrequency(20000 + 3000u * static_cast<unsigned>(t));
        c.SetPan(ChannelPan(t));
        c.PlayLooped();
        table.drum[static_cast<std::size_t>(t)].Attach(&drum);
        table.drum[static_cast<std::size_t>(t)].SetFrequency(21700 + 800u * static_cast<unsigned>(t));
        table.drum[static_cast<std::size_t>(t)].PlayLooped();
    }
    const SincTable* sinc = state.range(0) != 0 ? &SincTable::Shared() : nullptr;
    std::vector<float> mix(2 * Block);
    for (auto _ : state) {
        for (int done = 0; done < Rate; done += Block) {
            std::fill(mix.begin(), mix.end(), 0.0f);
            table.MixInto(mix.data(), Block, Rate, MasterGain, sinc);
            benchmark::DoNotOptimize(mix.data());
        }
    }
    state.SetLabel(sinc != nullptr ? "sinc: time per second of 48 kHz output" : "linear: time per second of 48 kHz output");
}
BENCHMARK(BM_MixOneSecondSixteenTracks)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tav::sound
