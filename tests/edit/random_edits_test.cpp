// SPDX-License-Identifier: GPL-3.0-or-later
// Long random sequences of edits: the lists stay consistent and every song saves and loads back.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "edit/note_edit.h"
#include "edit/range_ops.h"
#include "edit/selection.h"
#include "event_list_helpers.h"
#include "song/song_file.h"
#include "support/recording_host.h"

namespace tav::edit {
namespace {

using namespace test::list_names;

// Applies long seeded sequences of random edits to a song, checks the list invariants after each
// edit, and after every 250 edits encodes the song, decodes it into a new block and compares the
// two. RandomEdits owns the generator, the recording host and the drag length, so all its draws
// form one sequence: RandomInstruments takes the first numbers and the calls to Step take the
// rest. Many arguments are drawn from slightly more than the accepted range, so refused edits are
// exercised along with accepted ones. Adding or removing a draw changes everything that follows
// for that seed.
class RandomEdits {
public:
    explicit RandomEdits(unsigned seed) : rng_(seed) {}

    // One random operation; returns its name for the failure message.
    std::string Step(song::Song& song) {
        song.currentTrack = static_cast<std::int8_t>(Int(0, 15));
        const int x = Step();
        // Of the 17 equally likely values three lead to PutNote, which keeps the song supplied
        // with notes against the removing operations; 16 falls to the default case.
        switch (Int(0, 16)) {
            case 0:
            case 1:
            case 2: PutNote(song, host_, x, Int(-2, 97), Int(0, 1) == 1, drag_); return "PutNote";
            case 3: drag_.Set(Int(1, 300)); SetNoteLength(song, x, Int(-1, 260)); return "SetNoteLength";
            case 4: PutPanEvent(song, x, Int(-1, 13)); return "PutPanEvent";
            case 5: SetEventPan(song, x, Int(-1, 13)); return "SetEventPan";
            case 6: PutVolumeEvent(song, x, Int(-1, 255)); return "PutVolumeEvent";
            // The end step may lie before x, so strokes run in both directions; max keeps it from
            // going below 0.
            case 7: DrawVolumeStroke(song, x, Int(0, 254), std::max(0, x + Int(-20, 20)), Int(0, 254)); return "DrawVolumeStroke";
            case 8: song::RemoveOrShortenNote(song, x, Int(0, 95), Int(0, 1) == 1); return "RemoveOrShortenNote";
            case 9: song::RemoveEventAt(song, x); return "RemoveEventAt";
            case 10: {
                // The end can be up to 2 steps before the start, and the destination can be
                // negative: step 3 minus 8 gives -5.
                const int from = Step();
                CopyRequest r{static_cast<std::uint8_t>(Int(0, 15)), from, from + Int(-2, 300),
                              static_cast<std::uint8_t>(Int(0, 15)), Step() - Int(0, 8), Int(0, 30)};
                CopyRange(song, r);
                TrimOverlaps(song, r.destTrack);
                return "CopyRange";
            }
            case 11: DeleteRange(song, {static_cast<std::uint8_t>(Int(0, 15)), x, x + Int(0, 100)}); return "DeleteRange";
            case 12: {
                // Both tracks are drawn independently, so a track may be swapped with itself. The
                // result is not judged, only the lists afterwards.
                const SwapResult r = SwapTracks(song, Int(0, 15), Int(0, 15));
                (void)r;
                return "SwapTracks";
            }
            case 13: ClearSelection(song, RandomSelection(), Int(0, 1) == 1); return "ClearSelection";
            case 14: InsertSpace(song, RandomSelection(), Step(), Int(0, 1) == 1); return "InsertSpace";
            case 15: RemoveSpace(song, RandomSelection(), Step(), Int(0, 1) == 1); return "RemoveSpace";
            default:
                DuplicateSelection(song, RandomSelection(), Step(), Int(1, 4), Int(0, 1) == 1);
                return "DuplicateSelection";
        }
    }

    // Melody waveforms anywhere in 0..99, so that swaps with drum tracks happen.
    void RandomInstruments(song::Song& song) {
        // Drum tracks stop at 41 because CheckInvariants reports any drum number from DrumCount
        // upwards.
        for (int t = 0; t < song::TrackCount; ++t)
            song.track(t).waveNumber = static_cast<std::uint8_t>(song::IsDrumTrack(t) ? Int(0, 41) : Int(0, 99));
    }

private:
    // A seed repeats its edits only with the same toolchain: the C++ standard fixes the output of
    // mt19937 but not how the distribution maps it, and Int calls within one function argument
    // list may run in any order.
    int Int(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
    // Mostly near the start of the song, sometimes around the shift limit of a 4x4 song.
    int Step() { return Int(0, 9) == 0 ? Int(8100, 8300) : Int(0, 400); }
    Selection RandomSelection() {
        // About one selection in six is a default-constructed one, so the operations also meet
        // that case.
        if (Int(0, 5) == 0) return {};
        const int from = Step();
        return {Int(0, 15), from, from + Int(0, 40), Int(0, 1)};
    }

    std::mt19937 rng_;
    test::RecordingHost host_;
    LastDragLength drag_;
};

// Lists are compared through Events, by their values in list order, so a loaded note may sit at
// another pool index than the original.
void ExpectSameSong(const song::SongBlock& a, const song::SongBlock& b) {
    EXPECT_EQ(a.wait, b.wait);
    EXPECT_EQ(a.beatsPerMeasure, b.beatsPerMeasure);
    EXPECT_EQ(a.stepsPerBeat, b.stepsPerBeat);
    EXPECT_EQ(a.repeatStart, b.repeatStart);
    EXPECT_EQ(a.repeatEnd, b.repeatEnd);
    for (int t = 0; t < song::TrackCount; ++t) {
        EXPECT_EQ(a.tracks[t].frequency, b.tracks[t].frequency) << t;
        EXPECT_EQ(a.tracks[t].waveNumber, b.tracks[t].waveNumber) << t;
        EXPECT_EQ(a.tracks[t].pipi, b.tracks[t].pipi) << t;
        EXPECT_EQ(Events(a, t), Events(b, t)) << t;
    }
}

TEST(RandomEditsTest, ListsStayConsistentAndSongsLoadBack) {
    for (const unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        auto song = test::MakeSong();
        RandomEdits edits(seed);
        edits.RandomInstruments(*song);
        // Two seeds start with full pools on one melody and one drum track.
        if (seed > 2)
            for (const int t : {0, 8}) test::FillPool(*song, t);
        for (int i = 0; i < 2000; ++i) {
            const std::string op = edits.Step(*song);
            const std::string broken = CheckInvariants(*song);
            ASSERT_EQ(broken, "") << "after operation " << i << ", " << op;
            // True at i = 249, 499 and so on up to 1999, which makes eight round trips per seed.
            if (i % 250 == 249) {
                // A new block each time, so values left from an earlier load cannot hide something
                // the decoder failed to set.
                auto loaded = std::make_unique<song::SongBlock>();
                const song::SongFileResult result = song::DecodeSongFile(song::EncodeSongFile(*song), *loaded);
                ASSERT_TRUE(result.ok()) << "after operation " << i << ": text " << result.text;
                ExpectSameSong(*song, *loaded);
            }
        }
    }
}

}  // namespace
}  // namespace tav::edit
