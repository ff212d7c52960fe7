// SPDX-License-Identifier: GPL-3.0-or-later
// The sequencer tick on a channel table: order, releases, the wrap, mutes, display, view
// follow and metronome.
#include "sound/sequencer.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "sound/song_fixture.h"
#include "sound/voicing.h"
#include "sound/wave_bank.h"

namespace tav::sound {
namespace {

// Plays a song step by step through a Sequencer and a ChannelTable, with no engine, audio thread
// or output device, and reads the outcome from the channels, the voices and the returned
// TickResult. SetUp gives tracks 0 and 1 one shared melody bank and puts a drum hit in drum slot
// 0, which track 8 plays. A test adds its events, places the play position with SeekPlayback, and
// then calls Tick, which plays one step and moves the position on. The time comes from the test as
// an argument, so the limits on scrolling can be checked to the millisecond.
struct SequencerFixture : ::testing::Test {
    std::unique_ptr<song::Song> song = test::MakeSong();
    ChannelTable table;
    Sequencer seq;
    PlaybackPreferences prefs;
    std::unique_ptr<MelodyBank> bank;
    SampleBuffer drum;

    void SetUp() override {
        std::array<std::int8_t, WaveLength> wave{};
        // The level does not matter: the tests read channel state and never a mixed sample.
        wave.fill(50);
        bank = BuildMelodyBuffers(wave, 0);
        for (int t = 0; t < 2; ++t)
            for (int o = 0; o < Octaves; ++o)
                for (int w = 0; w < Twins; ++w) table.Melody(t, o, w).Attach(&bank->octave[static_cast<std::size_t>(o)]);
        const std::vector<std::uint8_t> hit(10000, 255);
        drum.Assign(hit.data(), hit.size(), 22050);
        table.drum[0].Attach(&drum);
    }
    TickResult Tick(std::uint32_t now = 0) { return seq.SequencerTick(*song, table, prefs, now); }
    // Twelve keys make an octave, so keys 36 and 40 both fall in octave 3 and only the twin tells
    // their channels apart.
    Channel& Melody(int track, int key, int twin) { return table.Melody(track, key / 12, twin); }
};

TEST_F(SequencerFixture, RepeatRangeWrapsAndReplaysItsNotes) {
    song->repeatEnd = 4;
    test::AddEvent(*song, 8, 2, 1, 30);
    seq.SeekPlayback(*song, 0);
    std::vector<int> steps;
    std::vector<int> hits;
    for (int k = 0; k < 12; ++k) {
        // Taken before the tick, this is the step about to be played; afterwards the position has
        // already moved on or wrapped.
        steps.push_back(seq.playPosition);
        // Stopping the drum first means that playing() after the tick can only come from a hit
        // this tick started.
        table.drum[0].Stop();
        Tick();
        if (table.drum[0].playing()) hits.push_back(k);
    }
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3}));
    // The event on step 2 comes round once per pass of four steps: 2, 2 + 4 and 2 + 8.
    EXPECT_EQ(hits, (std::vector<int>{2, 6, 10}));
}

TEST_F(SequencerFixture, StartBeyondTheEndPlaysOneStepThenWraps) {
    song->repeatStart = 2;
    song->repeatEnd = 4;
    prefs.smoothScroll = true;
    seq.SeekPlayback(*song, 4);
    const TickResult r = Tick();
    EXPECT_TRUE(r.scroll);
    EXPECT_EQ(r.scrollX, 2);  // a scroll made at exactly the repeat end goes to the start
    EXPECT_EQ(seq.playPosition, 2);
}

TEST_F(SequencerFixture, RepeatStartAtTheLargestStepWrapsWithoutOverflow) {
    // A corrupt song can hold any 32-bit repeat range.
    song->repeatStart = std::numeric_limits<std::int32_t>::max();
    song->repeatEnd = 5;
    prefs.smoothScroll = true;
    seq.SeekPlayback(*song, song->repeatStart);
    for (int k = 0; k < 3; ++k) {
        Tick();
        EXPECT_EQ(seq.playPosition, song->repeatStart);
    }
    // An end at the smallest value catches arithmetic such as end minus one, just as the largest
    // start catches position plus one.
    song->repeatEnd = std::numeric_limits<std::int32_t>::min();
    Tick();
    EXPECT_EQ(seq.playPosition, song->repeatStart);
}

TEST_F(SequencerFixture, NotesSoundForTheirLengthAndAFollowingNoteTakesOver) {
    test::AddEvent(*song, 0, 0, 2, 36, 200, 6);
    test::AddEvent(*song, 0, 2, 1, 40);
    test::AddEvent(*song, 1, 0, 0, 36);
    seq.SeekPlayback(*song, 0);
    Tick();
    EXPECT_EQ(table.voice[0].currentKey, 36);
    EXPECT_EQ(Melody(0, 36, 0).volume(), ChannelVolume(200));
    // A note of length 0 is released in the tick that starts it.
    EXPECT_EQ(table.voice[1].currentKey, 255);
    EXPECT_FALSE(Melody(1, 36, 0).looping());
    Tick();
    EXPECT_TRUE(Melody(0, 36, 0).looping());
    Tick();  // step 2: the new note starts before the old release is looked at
    EXPECT_EQ(table.voice[0].currentKey, 40);
    EXPECT_EQ(table.voice[0].twin, 1);
    // A release ends the loop of the old twin's channel, while the new note already loops on the
    // other twin.
    EXPECT_FALSE(Melody(0, 36, 0).looping());
    EXPECT_TRUE(Melody(0, 40, 1).looping());
    Tick();  // step 3: length 1 ran out
    EXPECT_EQ(table.voice[0].currentKey, 255);
    EXPECT_FALSE(Melody(0, 40, 1).looping());
}

TEST_F(SequencerFixture, MutedTrackStillShapesItsSoundingNote) {
    test::AddEvent(*song, 0, 0, 4, 36, 200, 6);
    test::AddEvent(*song, 0, 2, 1, song::NoValue, 100, 0);
    // An event without a key changes only the volume and pan of the note that is sounding.
    test::AddEvent(*song, 0, 3, 2, 45);
    seq.SeekPlayback(*song, 0);
    Tick();
    song->muted[0] = 1;
    Tick();
    Tick();
    Channel& c = Melody(0, 36, 0);
    EXPECT_EQ(c.volume(), ChannelVolume(100));
    EXPECT_EQ(c.pan(), ChannelPan(0));
    EXPECT_TRUE(c.looping());
    Tick();  // a muted note does not start
    EXPECT_EQ(table.voice[0].currentKey, 36);
    // Four steps after its start at step 0 the first note ends. Had the muted note on step 3 set
    // its own length of 2, the release would have come at step 5.
    Tick();  // step 4: the sounding note is still released on time
    EXPECT_EQ(table.voice[0].currentKey, 255);
    EXPECT_FALSE(c.looping());
}

TEST_F(SequencerFixture, VolumeOnlyEventChangesTheNoteWithoutRestart) {
    test::AddEvent(*song, 0, 0, 8, 36, 254, 6);
    test::AddEvent(*song, 0, 1, 1, song::NoValue, 60, song::NoValue);
    seq.SeekPlayback(*song, 0);
    Tick();
    std::vector<float> mix(2 * 100);
    // Mixing some frames moves the channel off the start of its buffer; without that, a restart
    // would leave the position unchanged and go unnoticed.
    table.MixInto(mix.data(), 100, 48000, 1.0f);
    Channel& c = Melody(0, 36, 0);
    const std::uint32_t before = c.position();
    Tick();
    EXPECT_EQ(c.volume(), ChannelVolume(60));
    EXPECT_EQ(c.pan(), 0);
    EXPECT_EQ(c.position(), before);
    EXPECT_EQ(table.voice[0].twin, 0);
    // The note's 8 steps count down once per tick, to 7 and then 6; the length of 1 on the volume
    // event does not replace them.
    EXPECT_EQ(seq.remainingSteps[0], 6);
}

TEST_F(SequencerFixture, DrumPanAndVolumeApplyEvenWhenMuted) {
    song->muted[8] = 1;
    test::AddEvent(*song, 8, 0, 1, 30, 100, 12);
    seq.SeekPlayback(*song, 0);
    Tick();
    EXPECT_FALSE(table.drum[0].playing());
    EXPECT_EQ(table.drum[0].volume(), ChannelVolume(100));
    EXPECT_EQ(table.drum[0].pan(), 2560);
}

TEST_F(SequencerFixture, MetronomeClicksOnMeasuresAndBeats) {
    prefs.metronome = true;
    seq.SeekPlayback(*song, 0);
    std::vector<int> clicks;
    for (int k = 0; k < 36; ++k) clicks.push_back(Tick().click);
    for (int k = 0; k < 36; ++k) {
        // With 16 steps to the measure and 4 to the beat, steps 0, 16 and 32 give click 1, the
        // other multiples of 4 give click 2, and the rest are silent.
        const int want = k % 16 == 0 ? 1 : (k % 4 == 0 ? 2 : 0);
        EXPECT_EQ(clicks[static_cast<std::size_t>(k)], want) << "step " << k;
    }
    song->wait = 7;
    seq.SeekPlayback(*song, 0);
    for (int k = 0; k < 20; ++k) EXPECT_EQ(Tick().click, 0);
}

TEST_F(SequencerFixture, DisplayShowsTheStepPlayedAndViewFollowIsThrottled) {
    seq.SeekPlayback(*song, 17);
    TickResult r = Tick(1000);
    // Both numbers count from zero: step 17 is 1 * 16 + 1.
    EXPECT_EQ(r.measure, 1);
    EXPECT_EQ(r.step, 1);
    EXPECT_FALSE(r.scroll);  // not on a measure start
    seq.SeekPlayback(*song, 32);
    // This scroll at 1000 ms is also where the smooth-scrolling interval below starts counting,
    // which is why 1015 is too early and 1016 is not.
    r = Tick(1000);
    EXPECT_TRUE(r.scroll);
    EXPECT_EQ(r.scrollX, 32);
    // Smooth scrolling at note width 16: at most once every 16 ms.
    prefs.smoothScroll = true;
    EXPECT_FALSE(Tick(1015).scroll);
    EXPECT_TRUE(Tick(1016).scroll);
    // A quarter of the width makes the interval four times as long: 64 ms after the scroll at 1016
    // is 1080.
    prefs.noteWidth = 4;
    EXPECT_FALSE(Tick(1079).scroll);
    EXPECT_TRUE(Tick(1080).scroll);
    // Without smooth scrolling a measure start one step before the repeat end is skipped.
    prefs.smoothScroll = false;
    song->repeatEnd = 49;
    // Step 48 starts measure 3, so without the repeat end at 49 it would be a place to scroll.
    seq.SeekPlayback(*song, 48);
    EXPECT_FALSE(Tick(5000).scroll);
}

}  // namespace
}  // namespace tav::sound
