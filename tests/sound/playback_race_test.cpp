// SPDX-License-Identifier: GPL-3.0-or-later
// Playback on the audio thread while the UI thread toggles mutes, plays previews, rebuilds
// channels and stores new song settings; run under ThreadSanitizer it must report nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "song/drum_names.h"
#include "sound/audio_output.h"
#include "sound/engine_sound.h"
#include "sound/song_fixture.h"
#include "sound/sound_engine.h"
#include "sound/test_instruments.h"

namespace tav::sound {
namespace {

TEST(PlaybackRace, UiChangesWhilePlaying) {
    test::TestInstruments data;
    auto song = test::MakeSong();
    song->wait = 2;
    song->repeatEnd = 64;
    test::FillEveryTrack(*song);
    SoundEngine engine(*song, data);
    EngineSound sound(engine);
    SoundOnlyHost host(sound);
    engine.LoadWaveBank();
    song::ApplyTrackSounds(*song, host);
    AudioConfig config;
    config.frames = 64;
    auto out = OpenNullOutput(engine, config);
    PlaybackPreferences prefs;
    prefs.metronome = true;
    prefs.smoothScroll = true;
    engine.SetPlaybackPreferences(prefs);
    engine.StartPlayback(0);

    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
    int round = 0;
    std::int64_t ticks = 0;  // of the playbacks before the last restart
    while (std::chrono::steady_clock::now() < until) {
        ++round;
        song->muted[static_cast<std::size_t>(round % 16)] ^= 1;
        sound.PlayPreviewNote(round % 16, 30 + round % 50, 1);
        sound.StartPreviewNote(round % 8, 40);
        sound.StopPreviewNote();
        // The instruments dialog rebuilds channels; the song dialog stores new settings.
        engine.SetMelodyWave(round % 8, round % 100, round % 2);
        engine.LoadDrum(song::DrumNameTable[static_cast<std::size_t>(round % 3)], round % 8);
        {
            // SetSongInfo takes the song's lock for its stores.
            song::SongInfo info = song::GetSongInfo(*song);
            info.beatsPerMeasure = static_cast<std::uint8_t>(2 + round % 4);
            info.repeatStart = round % 8;
            info.trackInfo[static_cast<std::size_t>(round % 8)].pipi = static_cast<std::uint8_t>(round % 2);
            info.trackInfo[static_cast<std::size_t>(round % 8)].frequency = static_cast<std::uint16_t>(900 + round % 200);
            song::SetSongInfo(*song, info, song::SongInfoGrid | song::SongInfoRepeat | song::SongInfoPipi |
                                               song::SongInfoFrequency, host);
        }
        int x = 0;
        engine.TakeViewScroll(x);
        (void)engine.ReadPlayDisplay();
        if (round % 50 == 0) {
            engine.StopPlayback();
            ticks += engine.ticksPlayed();
            engine.StartPlayback(round % 64);
        }
        engine.CollectGarbage();
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    engine.StopPlayback();
    out.reset();
    // A restart in the last round may leave the final playback without a tick of its own.
    EXPECT_GT(ticks + engine.ticksPlayed(), 0);
    EXPECT_GT(round, 10);
}

}  // namespace
}  // namespace tav::sound
