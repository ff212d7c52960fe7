// SPDX-License-Identifier: GPL-3.0-or-later
// Long random sequences of modifiers, volume shaping, resolution changes and dialog runs with
// random field texts: the lists stay consistent, every value in range, and songs load back.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>

#include "edit/note_edit.h"
#include "edit/range_dialog_fields.h"
#include "edit/range_edit.h"
#include "edit/resolution.h"
#include "edit/selection.h"
#include "edit/volume_shape.h"
#include "event_list_helpers.h"
#include "song/random.h"
#include "song/song_file.h"
#include "support/recording_host.h"

namespace tav::edit {
namespace {

using namespace test::list_names;

// Fills a song with random events and then runs random range edits on it, checking the list
// invariants after each one and a save and load round trip after every 250. Step works in two
// ways: it calls an edit function directly with arguments that may be out of range, or it plays a
// dialog, giving random texts to a Check function and passing the outcome to the matching Run
// function only if the check accepts it. The seed drives rng_, which picks operations and
// arguments; random_ is a separate generator for the edit functions that need one.
class RandomRangeEdits {
public:
    explicit RandomRangeEdits(unsigned seed) : rng_(seed) {}

    // Notes, volume and pan events spread over the first steps of every track.
    void Seed(song::Song& song, int count) {
        LastDragLength drag;
        // The count is the number of attempts, not of events gained: several draws can hit the
        // same step of a track. About half of them are notes, a quarter volume events and a
        // quarter pan events.
        for (int i = 0; i < count; ++i) {
            song.currentTrack = static_cast<std::int8_t>(Int(0, 15));
            const int x = Int(0, 500);
            switch (Int(0, 3)) {
            case 0: PutVolumeEvent(song, x, Int(0, 254)); break;
            case 1: PutPanEvent(song, x, Int(0, 12)); break;
            default: drag.Set(Int(1, 12)); PutNote(song, host_, x, Int(0, 95), false, drag); break;
            }
        }
        // This loop covers all tracks, not just those that got events, so a later call from Step
        // also draws pipi anew everywhere and trims every track.
        for (int t = 0; t < song::TrackCount; ++t) {
            song.track(t).pipi = static_cast<std::uint8_t>(Int(0, 3) == 0);
            TrimOverlaps(song, t);
        }
    }

    // One random operation; returns its name for the failure message.
    std::string Step(song::Song& song) {
        song.currentTrack = static_cast<std::int8_t>(Int(0, 15));
        switch (Int(0, 9)) {
        case 0: ModifyKey(song, RandomEdit()); return "ModifyKey";
        case 1: ModifyPan(song, RandomEdit()); return "ModifyPan";
        case 2: {
            RangeEdit e = RandomEdit();
            // RandomEdit yields only modes 0 and 1, so the mode is drawn again here: three times
            // in four from 65 to 77, otherwise from 0 to 90.
            e.mode = static_cast<std::uint8_t>(Int(0, 3) == 0 ? Int(0, 90) : Int(65, 77));
            ModifyVolume(song, e, random_);
            return "ModifyVolume";
        }
        case 3: AddVolumeEvents(song, RandomEdit(), Int(0, 21), random_); return "AddVolumeEvents";
        case 4: {
            Selection sel;
            // Half of the runs keep the default selection. In the others the start is at most 200
            // and the end at least 200, so the range is never reversed.
            if (Int(0, 1) == 0) sel = {Int(0, 15), Int(0, 200), Int(200, 600), Int(0, 1)};
            ApplyRangeEdit(song, {sel, random_, Int(0, 1) == 1, false}, host_, Int(-300, 300), Int(-5, 15),
                           Int(0, 1) == 0 ? Int(0, 11) : Int(64, 105));
            return "ApplyRangeEdit";
        }
        case 5:
            // Resolution changes now and then, new events otherwise, so the song stays busy.
            if (Int(0, 4) != 0) {
                Seed(song, 30);
                return "new events";
            }
            if (Int(0, 1) == 0) IncreaseResolution(song, Int(0, 3), host_);
            else ReduceResolution(song, Int(1, 3), host_);
            return "Resolution";
        case 6: {
            // The fields are views: keep the texts alive while they are checked.
            std::array<std::string, 9> t;
            for (std::string& text : t) text = Text();
            const CopyDialogFields f{t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8]};
            const CopyDialogResult r = CheckCopyDialog(f, StepsPerMeasure(song));
            if (!r.error.Failed()) RunCopyDialog(song, r.request);
            return "Copy dialog";
        }
        case 7: {
            // The temporary strings live until the end of this full expression, so they last
            // through the check. Storing the fields in a named object first, as the copy case
            // does, would need named strings as well.
            const DeleteDialogResult r = CheckDeleteDialog({Text(), Text(), Text()}, StepsPerMeasure(song));
            // A request can be free of errors and still be marked as ignored, so both have to be
            // tested before running it.
            if (!r.error.Failed() && !r.ignored) RunDeleteDialog(song, r.range);
            return "Delete dialog";
        }
        case 8: {
            // The same dialog value goes to the check and to the run, since the edit was read from
            // the fields for that dialog.
            const auto dialog = static_cast<ModifierDialog>(Int(0, 2));
            const ModifierDialogResult r =
                CheckModifierDialog(dialog, {Text(), Text(), Text(), Text(), Int(0, 1) == 1}, StepsPerMeasure(song));
            if (!r.error.Failed()) RunModifierDialog(song, dialog, r.edit, random_);
            return "Modifier dialog";
        }
        default: {
            const SwapDialogResult r = CheckSwapDialog(Text(), Text());
            if (!r.error.Failed()) RunSwapDialog(song, host_, r.left, r.right);
            return "Swap dialog";
        }
        }
    }

private:
    int Int(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
    RangeEdit RandomEdit() {
        RangeEdit e;
        e.track = static_cast<std::uint8_t>(Int(0, 15));
        // The start can be negative, and the end can lie up to 5 steps before it, for example 10
        // to 5, so reversed ranges are covered too.
        e.from = Int(-20, 400);
        e.to = e.from + Int(-5, 300);
        e.amount = static_cast<std::uint8_t>(Int(0, 255));
        e.mode = static_cast<std::uint8_t>(Int(0, 1));
        return e;
    }
    // A field text as a user might type it: digits, signs, blanks and track letters.
    std::string Text() {
        // Digits fill 16 of the 24 places, so two characters in three are digits and a fair share
        // of the texts are numbers.
        static constexpr char Alphabet[] = "0123456789012345-+ qQiIx";
        std::string s;
        // A length of 0 gives an empty field, about one in five. sizeof counts the terminating
        // zero, so for 24 characters it is 25, and 25 - 2 = 23 is the last usable index; with - 1
        // the zero could end up in the text.
        for (int n = Int(0, 4); n > 0; --n) s += Alphabet[Int(0, sizeof Alphabet - 2)];
        return s;
    }

    std::mt19937 rng_;
    song::RandomGenerator random_;
    test::RecordingHost host_;
};

TEST(RandomRangeEditsTest, ListsStayConsistentAndSongsLoadBack) {
    for (const unsigned seed : {11u, 12u, 13u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        auto song = test::MakeSong();
        RandomRangeEdits edits(seed);
        edits.Seed(*song, 600);
        // Checked before the first operation, so that lists broken while filling the song are not
        // blamed on an edit.
        ASSERT_EQ(CheckInvariants(*song), "");
        for (int i = 0; i < 1500; ++i) {
            const std::string op = edits.Step(*song);
            ASSERT_EQ(CheckInvariants(*song), "") << "after operation " << i << ", " << op;
            // 1500 operations give six round trips per seed, the last one after the final
            // operation.
            if (i % 250 == 249) {
                auto loaded = std::make_unique<song::SongBlock>();
                const song::SongFileResult result = song::DecodeSongFile(song::EncodeSongFile(*song), *loaded);
                ASSERT_TRUE(result.ok()) << "after operation " << i << ": text " << result.text;
                // Guards the comparison below against passing on empty lists: tracks 0 and 8
                // together must still hold something at this point.
                EXPECT_GT(song::CountNotes(*song, 0) + song::CountNotes(*song, 8), 0);
                EXPECT_EQ(loaded->wait, song->wait);
                EXPECT_EQ(loaded->stepsPerBeat, song->stepsPerBeat);
                EXPECT_EQ(loaded->repeatEnd, song->repeatEnd);
                for (int t = 0; t < song::TrackCount; ++t) {
                    EXPECT_EQ(loaded->tracks[t].waveNumber, song->track(t).waveNumber) << t;
                    EXPECT_EQ(Events(*loaded, t), Events(*song, t)) << t;
                }
            }
        }
    }
}

}  // namespace
}  // namespace tav::edit
