// SPDX-License-Identifier: GPL-3.0-or-later
// Small instrument data built by the sound tests: a waveform bank, drum and click WAVs.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "sound/instrument_source.h"

namespace tav::test {

// A RIFF WAVE file of 8-bit mono PCM. With fact, the layout has an 18-byte "fmt " chunk and
// a "fact" chunk before "data" (the drums' layout); else a plain 16-byte "fmt ".
inline std::vector<std::uint8_t> MakeWav(const std::vector<std::uint8_t>& samples, int rate = 22050,
                                         bool fact = true, int bits = 8, int channels = 1) {
    std::vector<std::uint8_t> out;
    const auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    const auto put16 = [&](std::uint32_t v) {
        for (int i = 0; i < 2; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    const auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    tag("RIFF");
    put32(0);
    tag("WAVE");
    tag("fmt ");
    put32(fact ? 18 : 16);
    put16(1);
    put16(static_cast<std::uint32_t>(channels));
    put32(static_cast<std::uint32_t>(rate));
    put32(static_cast<std::uint32_t>(rate * channels * bits / 8));
    put16(static_cast<std::uint32_t>(channels * bits / 8));
    put16(static_cast<std::uint32_t>(bits));
    if (fact) {
        put16(0);
        tag("fact");
        put32(4);
        put32(static_cast<std::uint32_t>(samples.size()));
    }
    tag("data");
    put32(static_cast<std::uint32_t>(samples.size()));
    out.insert(out.end(), samples.begin(), samples.end());
    if (samples.size() & 1) out.push_back(0);
    const auto riff = static_cast<std::uint32_t>(out.size() - 8);
    for (int i = 0; i < 4; ++i) out[static_cast<std::size_t>(4 + i)] = static_cast<std::uint8_t>(riff >> (8 * i));
    return out;
}

// Instrument data by upper-case name.
class TestInstruments : public sound::InstrumentSource {
public:
    std::map<std::string, std::vector<std::uint8_t>> files;

    // Waveform n: sample i is (n + i) as a signed byte, so every octave buffer is predictable.
    TestInstruments() {
        std::vector<std::uint8_t> bank(25600);
        for (int n = 0; n < 100; ++n)
            for (int i = 0; i < 256; ++i) bank[static_cast<std::size_t>(n * 256 + i)] = static_cast<std::uint8_t>(n + i);
        files["WAVE100"] = bank;
        // Every drum a constant full-scale sample of 100 bytes.
        files["BASS01"] = MakeWav(std::vector<std::uint8_t>(100, 255));
        files["SNARE01"] = MakeWav(std::vector<std::uint8_t>(300, 0));
        files["METRO01"] = MakeWav(std::vector<std::uint8_t>(50, 200), 22050, false);
        files["METRO02"] = MakeWav(std::vector<std::uint8_t>(60, 60), 22050, false);
    }

    std::span<const std::uint8_t> Find(std::string_view name) const override {
        std::string upper(name);
        for (auto& c : upper)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        const auto it = files.find(upper);
        if (it == files.end()) return {};
        return it->second;
    }
};

}  // namespace tav::test
