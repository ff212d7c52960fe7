// SPDX-License-Identifier: GPL-3.0-or-later
// Note voicing on a channel table: rates, twins, releases, pipi bursts, drums and previews.
#include "sound/voicing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "sound/wave_bank.h"

namespace tav::sound {
namespace {

// Plays notes straight on a ChannelTable, without an engine, and checks which channels sound, at
// what rate and for how long. The fixture gives track 0 looping buffers, track 1 pipi buffers and
// drum slot 0 a short sample; the other tracks and slots stay empty. A melody key picks its
// channel by octave, key / 12, and by twin, and table.voice remembers the track's current key and
// twin between calls. Time passes only when a test calls MixInto, so several note calls in a row
// act at the same sample.
constexpr int Rate = 48000;

struct VoicingFixture : ::testing::Test {
    ChannelTable table;
    // The channels are attached by pointer to buffers inside these banks and to drum, so the
    // fixture holds them as members for as long as the test runs.
    std::unique_ptr<MelodyBank> normal;
    std::unique_ptr<MelodyBank> pipi;
    SampleBuffer drum;

    void SetUp() override {
        std::array<std::int8_t, WaveLength> wave{};
        for (int i = 0; i < WaveLength; ++i) wave[static_cast<std::size_t>(i)] = static_cast<std::int8_t>(i < 128 ? 100 : -100);
        normal = BuildMelodyBuffers(wave, 0);
        pipi = BuildMelodyBuffers(wave, 1);
        Attach(0, *normal);
        Attach(1, *pipi);
        const std::vector<std::uint8_t> hit(100, 255);
        drum.Assign(hit.data(), hit.size(), 22050);
        table.drum[0].Attach(&drum);
    }
    void Attach(int track, const MelodyBank& bank) {
        for (int o = 0; o < Octaves; ++o)
            for (int w = 0; w < Twins; ++w) table.Melody(track, o, w).Attach(&bank.octave[static_cast<std::size_t>(o)]);
    }
    Channel& At(int track, int key, int twin) { return table.Melody(track, key / 12, twin); }
    // Renders frames one at a time until `channel` stops; the number of frames, or -1.
    int FramesUntilStopped(Channel& channel, int limit) {
        std::vector<float> mix(2);
        // The check comes before the render, so the result is the number of frames mixed while the
        // channel still played. A channel that stops on the very last allowed frame also gives -1,
        // so limit must exceed the expected count.
        for (int n = 0; n < limit; ++n) {
            if (!channel.playing()) return n;
            table.MixInto(mix.data(), 1, Rate, 1.0f);
        }
        return -1;
    }
};

TEST_F(VoicingFixture, RatesFollowOctaveNoteAndTrackFrequency) {
    MelodyNoteOn(table, 0, 36, 1000, 0);
    EXPECT_TRUE(At(0, 36, 0).playing());
    EXPECT_TRUE(At(0, 36, 0).looping());
    // Octave 3 holds 128 samples a cycle, so 33488 / 128 gives about 261.6 cycles a second.
    EXPECT_EQ(At(0, 36, 0).frequency(), 33488u);
    MelodyNoteOn(table, 0, 35, 1000, 0);
    // The second note uses the other twin, hence twin 1. Key 35 is note 11 of octave 2.
    EXPECT_EQ(At(0, 35, 1).frequency(), 31608u);
    // Every channel of the track carries the new note's rate, for its own octave.
    EXPECT_EQ(table.Melody(0, 0, 0).frequency(), 15804u);
    EXPECT_EQ(table.Melody(0, 7, 1).frequency(), 63217u);
    SetMelodyFrequency(table, 0, 0, 1100);
    // The distance of the frequency from 1000 is added to the rate itself, the same amount in each
    // octave checked: 33488 + 100 here, and 8372 + 100 = 8472 in octave 0.
    EXPECT_EQ(table.Melody(0, 3, 0).frequency(), 33588u);
    EXPECT_EQ(table.Melody(0, 0, 0).frequency(), 8472u);
    SetMelodyFrequency(table, 0, 0, 0);
    // A frequency of 0 takes 1000 away: 8372 - 1000 = 7372.
    EXPECT_EQ(table.Melody(0, 0, 1).frequency(), 7372u);
}

TEST_F(VoicingFixture, RepeatedKeyAlternatesTwinsWithoutRetuning) {
    MelodyNoteOn(table, 0, 36, 1000, 0);
    // An odd rate serves as a marker: if the repeated key retuned the track, 12345 would be gone.
    At(0, 36, 1).SetFrequency(12345);
    MelodyNoteOn(table, 0, 36, 1000, 0);
    EXPECT_EQ(table.voice[0].twin, 1);
    EXPECT_TRUE(At(0, 36, 0).playing());
    EXPECT_FALSE(At(0, 36, 0).looping());  // finishing its pass
    EXPECT_TRUE(At(0, 36, 1).looping());
    EXPECT_EQ(At(0, 36, 1).frequency(), 12345u);
    MelodyNoteOn(table, 0, 36, 1000, 0);
    EXPECT_EQ(table.voice[0].twin, 0);
    EXPECT_TRUE(At(0, 36, 0).looping());
}

TEST_F(VoicingFixture, AnotherKeyRetunesTheFinishingChannelToo) {
    MelodyNoteOn(table, 0, 36, 1000, 0);
    MelodyNoteOn(table, 0, 40, 1000, 0);
    EXPECT_EQ(table.voice[0].currentKey, 40);
    // Keys 36 and 40 share octave 3, so the old note, still finishing on twin 0, takes the rate of
    // note 4 as well.
    EXPECT_EQ(At(0, 36, 0).frequency(), MelodyRate(3, 4, 1000));
    EXPECT_FALSE(At(0, 36, 0).looping());
    EXPECT_TRUE(At(0, 40, 1).looping());
}

TEST_F(VoicingFixture, ReleasedLoopFinishesItsCurrentPass) {
    MelodyNoteOn(table, 0, 36, 1000, 0);
    Channel& c = At(0, 36, 0);
    std::vector<float> mix(2 * 1000);
    table.MixInto(mix.data(), 1000, Rate, 1.0f);
    const std::uint32_t at = c.position();
    MelodyNoteRelease(table, 0, 0);
    EXPECT_EQ(table.voice[0].currentKey, 255);
    // 128 samples a cycle at 33488 per second against 48000 output frames.
    const double step = 33488.0 / Rate;
    // After 1000 frames the loop has moved 697.67 samples, which is five passes of 128 and 57.67
    // more. The 70.33 left at 0.6977 a frame take 100.8 frames, rounded up to 101.
    const int expected = static_cast<int>(std::ceil((128.0 - (1000 * step - std::floor(1000 * step / 128) * 128)) / step));
    const int frames = FramesUntilStopped(c, 1000);
    // One frame of slack allows for rounding in the channel's own position.
    EXPECT_NEAR(frames, expected, 1);
    EXPECT_GT(frames, 0);
    EXPECT_LT(at, 128u);
    EXPECT_EQ(c.position(), 0u);
    MelodyNoteRelease(table, 0, 0);  // a silent track: nothing
    EXPECT_FALSE(c.playing());
}

TEST_F(VoicingFixture, PipiBurstsPlayOut) {
    MelodyNoteOn(table, 1, 36, 1000, 1);
    Channel& first = At(1, 36, 0);
    EXPECT_TRUE(first.playing());
    EXPECT_FALSE(first.looping());
    // Releasing a looping note ends it after its pass; a pipi note has no loop to end, so the
    // release must not cut it short. No frame is mixed in between, so the count below still covers
    // the whole burst.
    MelodyNoteRelease(table, 1, 1);
    EXPECT_TRUE(first.playing());
    // 16 cycles of 128 samples at 33488 per second.
    const int frames = FramesUntilStopped(first, 10000);
    // 2048 x 48000 / 33488 is 2935.5, so the burst ends with frame 2936.
    EXPECT_EQ(frames, static_cast<int>(std::ceil(2048.0 * Rate / 33488.0)));
    // The same key again starts the other twin; the previous burst is left alone.
    MelodyNoteOn(table, 1, 36, 1000, 1);
    // The first burst has already run out, so two new notes are needed to have two sounding at
    // once.
    MelodyNoteOn(table, 1, 36, 1000, 1);
    EXPECT_TRUE(At(1, 36, 0).playing());
    EXPECT_TRUE(At(1, 36, 1).playing());
}

TEST_F(VoicingFixture, PanAndVolumeReachOnlyTheSoundingNote) {
    // Value comes before track here, unlike in MelodyNoteOn. With no current key there is no
    // channel to set, and all of them keep their 0.
    SetMelodyVolume(table, 100, 0);
    SetMelodyPan(table, 0, 0);
    for (int o = 0; o < Octaves; ++o)
        for (int w = 0; w < Twins; ++w) {
            EXPECT_EQ(table.Melody(0, o, w).volume(), 0);
            EXPECT_EQ(table.Melody(0, o, w).pan(), 0);
        }
    MelodyNoteOn(table, 0, 50, 1000, 0);
    SetMelodyVolume(table, 100, 0);
    SetMelodyPan(table, 12, 0);
    EXPECT_EQ(At(0, 50, 0).volume(), ChannelVolume(100));
    EXPECT_EQ(At(0, 50, 0).pan(), 2560);
    // The silent twin of the same key stays untouched.
    EXPECT_EQ(At(0, 50, 1).volume(), 0);
}

TEST_F(VoicingFixture, DrumsRestartAtTheirKeyRate) {
    DrumNoteOn(table, 0, 0);
    // The three rates checked here fit 100 + 800 x key: 100 for key 0, 76100 for key 95 and 21700
    // for key 27.
    EXPECT_EQ(table.drum[0].frequency(), 100u);
    DrumNoteOn(table, 95, 0);
    EXPECT_EQ(table.drum[0].frequency(), 76100u);
    std::vector<float> mix(2 * 10);
    table.MixInto(mix.data(), 10, Rate, 1.0f);
    // Ten frames at this rate pass about 16 of the 100 samples, so the drum is still playing when
    // the next note sends it back to 0.
    EXPECT_GT(table.drum[0].position(), 0u);
    DrumNoteOn(table, 27, 0);
    EXPECT_EQ(table.drum[0].position(), 0u);
    EXPECT_EQ(table.drum[0].frequency(), 21700u);
    DrumNoteOn(table, 30, 5);  // an empty slot: nothing
    EXPECT_FALSE(table.drum[5].playing());
}

TEST_F(VoicingFixture, PreviewsAndStopAll) {
    MelodyNoteOn(table, 0, 36, 1000, 0);
    // For a preview the last argument is the twin, and key 48 lies in octave 4, so it sounds
    // beside the held note of octave 3.
    StartPreviewNote(table, 0, 48, 1000, 1);
    Channel& preview = At(0, 48, 1);
    EXPECT_TRUE(preview.looping());
    EXPECT_EQ(preview.volume(), PreviewVolume);
    EXPECT_EQ(preview.pan(), 0);
    EXPECT_EQ(table.voice[0].currentKey, 36);  // previews leave the voice alone
    StartPreviewNote(table, 0, 96, 1000, 0);   // above 95: nothing
    // Tracks from 8 up are drums: track 8 is drum slot 0.
    StartPreviewNote(table, 8, 40, 1000, 0);
    EXPECT_EQ(table.drum[0].volume(), PreviewVolume);
    EXPECT_EQ(table.drum[0].frequency(), DrumRate(40));
    StopPreviewNote(table, 0, 48, 1);
    // No frame was mixed since the stop, so a preview ends at once instead of finishing its pass.
    EXPECT_FALSE(preview.playing());
    StopAllNotes(table);
    EXPECT_FALSE(At(0, 36, 0).playing());
    EXPECT_FALSE(table.drum[0].playing());
    EXPECT_EQ(table.voice[0].currentKey, 255);
    EXPECT_EQ(table.voice[0].twin, 0);
    // The next note starts fresh: retuned, looped, on the current twin.
    MelodyNoteOn(table, 0, 37, 1000, 0);
    EXPECT_TRUE(At(0, 37, 0).looping());
    EXPECT_EQ(At(0, 37, 0).frequency(), MelodyRate(3, 1, 1000));
}

TEST_F(VoicingFixture, NotesOnATrackWithoutChannelsDoNothing) {
    MelodyNoteOn(table, 5, 36, 1000, 0);
    EXPECT_EQ(table.voice[5].currentKey, 255);
    // 99 / 12 is octave 8, past the last octave, 7; the key must be refused before it picks a
    // channel.
    MelodyNoteOn(table, 0, 99, 1000, 0);
    EXPECT_EQ(table.voice[0].currentKey, 255);
}

}  // namespace
}  // namespace tav::sound
