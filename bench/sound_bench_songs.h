// SPDX-License-Identifier: GPL-3.0-or-later
// The dense song and instrument data the sound benchmarks play.
#pragma once
#include <memory>

#include "sound/song_fixture.h"
#include "sound/test_instruments.h"

namespace tav::bench {

// Instruments with one-second drums, so drum tracks keep sounding like melody tracks.
inline std::unique_ptr<test::TestInstruments> BenchInstruments() {
    auto data = std::make_unique<test::TestInstruments>();
    std::vector<std::uint8_t> hit(22050);
    for (std::size_t i = 0; i < hit.size(); ++i) hit[i] = static_cast<std::uint8_t>(128 + (i * 7 % 100) - 50);
    data->files["BASS01"] = test::MakeWav(hit);
    return data;
}

// Three minutes at 60 ms a step: every track has a note on every second step, with pan and
// volume changes between, so all sixteen tracks sound all the time.
inline std::unique_ptr<song::Song> DenseSong() {
    auto song = test::MakeSong();
    song->wait = 60;
    song->repeatStart = 0;
    song->repeatEnd = 3000;
    for (int t = 0; t < song::TrackCount; ++t) {
        if (t >= 8) song->track(t).waveNumber = 0;
        for (int x = 0; x < 3000 && song::FindFreeNote(*song, t) != song::NoLink; x += 2)
            test::AddEvent(*song, t, x, 2, 24 + (x * 5 + t * 7) % 60, 150 + x % 100, x % 13);
    }
    return song;
}

}  // namespace tav::bench
