// SPDX-License-Identifier: GPL-3.0-or-later
// The MIDI import on files written byte by byte: grid, tempo, voices spread over tracks,
// drums, the mappings back from the export's, and the report.
#include "sound/midi_import.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "song/song_file.h"
#include "support/recording_host.h"
#include "support/smf_bytes.h"

namespace tav::sound {
namespace {

using song::NoValue;
using test::Bytes;
using test::Smf;
using test::TrackBytes;

// An event of a track as (x, length, key, volume, pan).
using Ev = std::tuple<int, int, int, int, int>;

// Walks the track's linked chain from first through each record's next until NoLink. The result is
// therefore in playing order, whatever places the notes have in the pool, and an empty track gives
// an empty vector.
std::vector<Ev> Events(const song::SongBlock& song, int t) {
    std::vector<Ev> out;
    const song::Track& track = song.tracks[static_cast<std::size_t>(t)];
    for (int r = track.first; r != song::NoLink; r = track.pool[static_cast<std::size_t>(r)].next) {
        const song::Note& n = track.pool[static_cast<std::size_t>(r)];
        out.emplace_back(n.x, n.length, n.key, n.volume, n.pan);
    }
    return out;
}

// With stepsPerBeat at 0 the importer picks the grid itself, which the first test sees as 4 steps
// a beat. The checks are EXPECTs because gtest's ASSERT macros need a function that returns void.
MidiImportResult Import(const Bytes& file, int stepsPerBeat = 0) {
    MidiImportOptions options;
    options.stepsPerBeat = stepsPerBeat;
    MidiImportResult r = ImportMidiBytes(file, options);
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_NE(r.song, nullptr);
    return r;
}

// A note of channel c at tick `at` lasting `ticks`, in a track of its own.
TrackBytes& Note(TrackBytes& t, std::uint32_t delta, int c, int key, int velocity, std::uint32_t ticks) {
    // The delta counts from the event before, so calls with delta 0 lay notes end to end. Channels
    // count from 0 here: c = 9 is the percussion channel. Returning the track lets a call chain
    // on, as in Note(...).End().
    return t.Ev(delta, {0x90 | c, key, velocity}).Ev(ticks, {0x80 | c, key, 0});
}

TEST(MidiImport, FormatZeroOnTheDefaultGrid) {
    // 96 ticks a quarter, 4 steps a beat: 24 ticks a step.
    TrackBytes t;
    t.Meta(0, 0x03, "Tune").Meta(0, 0x02, "(C) 2026 Someone").Tempo(0, 500000);
    // The bend's two data bytes are the low and high seven bits: 0x64 + (0x40 << 7) = 8292, and
    // 8292 - 7192 gives the frequency 1100 expected below. Controller 10 is the pan, whose 127
    // becomes 12.
    t.Ev(0, {0xC0, 42}).Ev(0, {0xE0, 0x64, 0x40}).Ev(0, {0xB0, 10, 127});
    // Events without a status byte run on the 0x90 before them, so {60, 0} is a note-on with
    // velocity 0, which ends the note, and {62, 51} starts the next one.
    t.Ev(0, {0x90, 60, 100}).Ev(48, {60, 0}).Ev(0, {62, 51}).Ev(24, {0x80, 62, 0}).End(100);
    const MidiImportResult r = Import(Smf(0, 96, {t}));
    const song::SongBlock& s = *r.song;
    EXPECT_EQ(s.stepsPerBeat, 4);
    EXPECT_EQ(s.beatsPerMeasure, 4);
    EXPECT_EQ(s.wait, 125);  // 500000 us / 4 steps / 1000
    EXPECT_EQ(s.repeatStart, 0);
    // The notes fill only 3 steps; the end is rounded up to a whole measure of 4 x 4.
    EXPECT_EQ(s.repeatEnd, 16);
    EXPECT_EQ(s.tracks[0].waveNumber, 42);
    EXPECT_EQ(s.tracks[0].frequency, 1100);
    // Keys come in 12 lower (60 to 48) and velocities doubled (51 to 102). The pan is written on
    // the first note only, since the second would repeat it.
    EXPECT_EQ(Events(s, 0), (std::vector<Ev>{{0, 2, 48, 200, 12}, {2, 1, 50, 102, NoValue}}));
    for (int t2 = 1; t2 < 16; ++t2) EXPECT_TRUE(Events(s, t2).empty()) << t2;
    EXPECT_EQ(s.tracks[1].waveNumber, 11);  // untouched tracks keep a new song's instruments
    EXPECT_EQ(r.title, "Tune");
    EXPECT_EQ(r.copyright, "(C) 2026 Someone");
    EXPECT_FALSE(r.report.Changed());
    EXPECT_EQ(r.report.melodyNotes, 2);
    EXPECT_EQ(r.report.melodyTracks, 1);
}

TEST(MidiImport, FormatOneWithRunningStatusTempoChangeAndThreeFour) {
    TrackBytes conductor, melody;
    // In the time signature the second number is a power of two, so 3, 2 means 3/4. Of the later
    // tempos, the one at tick 960 differs from the one in force and counts as ignored; the one
    // after it repeats 300000 and doesn't.
    conductor.Ev(0, {0xFF, 0x58, 0x04, 3, 2, 24, 8}).Tempo(0, 600000).Tempo(960, 300000).Tempo(0, 300000).End();
    // 480 ticks a quarter on a grid of 2 steps a beat: 240 ticks a step.
    melody.Ev(0, {0x93, 70, 20}).Ev(240, {70, 0}).Ev(0, {72, 127}).Ev(1000, {72, 0}).End();
    const MidiImportResult r = Import(Smf(1, 480, {conductor, melody}), 2);
    const song::SongBlock& s = *r.song;
    EXPECT_EQ(s.beatsPerMeasure, 3);
    EXPECT_EQ(s.stepsPerBeat, 2);
    EXPECT_EQ(s.wait, 300);  // the first tempo: 600000 / 2 / 1000
    EXPECT_EQ(r.report.tempoChangesIgnored, 1);  // a repeated tempo changes nothing
    // Channel 4 comes back on track 4; its second note ends at tick 1240, 5.17 steps.
    EXPECT_EQ(Events(s, 3), (std::vector<Ev>{{0, 1, 58, 40, NoValue}, {1, 4, 60, 254, NoValue}}));
    EXPECT_EQ(s.repeatEnd, 6);  // one measure of 3 x 2 steps
    // Both starts lie exactly on the grid, at ticks 0 and 240. The second note's end is 40 ticks
    // past step 5, a sixth of a step, below the quarter step from which a move is reported.
    EXPECT_EQ(r.report.notesMoved, 0);
    EXPECT_TRUE(r.title.empty());
}

TEST(MidiImport, SignaturesOfOtherNotesCountQuarterBeats) {
    // Each case is numerator, power of two, expected quarter beats. 6/8 is 3 quarters and 2/2 is
    // 4; 7/8 would be 3.5, so its numerator 7 is kept; a numerator of 0 gives the least measure,
    // 1.
    const std::vector<std::tuple<int, int, int>> cases = {{6, 3, 3}, {7, 3, 7}, {2, 1, 4}, {4, 2, 4}, {0, 2, 1}};
    for (auto [n, power, beats] : cases) {
        TrackBytes t;
        t.Ev(0, {0xFF, 0x58, 0x04, n, power, 24, 8}).End();
        EXPECT_EQ(Import(Smf(0, 96, {t})).song->beatsPerMeasure, beats) << n << "/" << power;
    }
}

TEST(MidiImport, OverlappingNotesSpreadOverTracksHighestFirst) {
    // Channel 1 plays a chord, a melody above it and a repeated key; channel 2 one note.
    TrackBytes t;
    t.Ev(0, {0x90, 60, 64}).Ev(0, {0x90, 67, 64}).Ev(0, {0x90, 64, 64});
    t.Ev(0, {0x91, 50, 64});
    // Tick 96 is step 4, and the chord sounds until tick 192, step 8. The voices already playing
    // keep their tracks, so this note goes to a new one although it is the highest.
    t.Ev(96, {0x90, 72, 64});                     // a fourth voice while the chord sounds
    t.Ev(96, {0x80, 60, 0}).Ev(0, {67, 0}).Ev(0, {64, 0}).Ev(0, {72, 0}).Ev(0, {0x81, 50, 0});
    // The first strike has no length and is widened to one step, so both notes occupy step 8 and
    // need two tracks: the 43s on tracks 1 and 3 below.
    t.Ev(0, {0x90, 55, 64}).Ev(0, {55, 64});      // struck again: the first ends at once
    t.Ev(24, {0x80, 55, 0}).End();
    const MidiImportResult r = Import(Smf(0, 96, {t}));
    const song::SongBlock& s = *r.song;
    // Channel 1 keeps track 1 for its highest voice; track 2 is held for channel 2.
    EXPECT_EQ(Events(s, 0), (std::vector<Ev>{{0, 8, 55, 128, NoValue}, {8, 1, 43, 128, NoValue}}));
    EXPECT_EQ(Events(s, 1), (std::vector<Ev>{{0, 8, 38, 128, NoValue}}));
    EXPECT_EQ(Events(s, 2), (std::vector<Ev>{{0, 8, 52, 128, NoValue}, {8, 1, 43, 128, NoValue}}));
    EXPECT_EQ(Events(s, 3), (std::vector<Ev>{{0, 8, 48, 128, NoValue}}));
    EXPECT_EQ(Events(s, 4), (std::vector<Ev>{{4, 4, 60, 128, NoValue}}));
    // Four tracks for channel 1's voices and one for channel 2.
    EXPECT_EQ(r.report.melodyTracks, 5);
    EXPECT_EQ(r.report.Dropped(), 0);
}

TEST(MidiImport, VoicesBeyondEightTracksAreDroppedBusiestChannelFirst) {
    TrackBytes t;
    // Channel 8 (track 8's channel) has one note; channel 12 a chord of eight notes twice.
    Note(t, 0, 7, 60, 64, 24);
    for (int round = 0; round < 2; ++round) {
        for (int k = 0; k < 8; ++k) t.Ev(0, {0x9B, 40 + k, 64});
        for (int k = 0; k < 8; ++k) t.Ev(k == 0 ? 24 : 0, {0x8B, 40 + k, 0});
    }
    t.End();
    const MidiImportResult r = Import(Smf(0, 96, {t}));
    // Channel 12 has more notes: it takes all eight tracks, track 8 last.
    for (int track = 0; track < 8; ++track) {
        // Track index 0 gets the chord's top key, 47 - 12 = 35, and index 7 its lowest, 28.
        // Channel 8's note lies on step 0, before the first chord, and is still dropped: a track
        // given to one channel isn't shared with another.
        const auto events = Events(*r.song, track);
        ASSERT_EQ(events.size(), 2u) << track;
        EXPECT_EQ(std::get<2>(events[0]), 47 - track - 12) << track;
    }
    EXPECT_EQ(r.report.droppedVoices, 1);
    EXPECT_EQ(FormatMidiImportReport(r.report)[1], "1 note dropped: more voices than the 8 melody tracks hold.");
}

TEST(MidiImport, QuantizationLengthsAndKeysOutOfRange) {
    TrackBytes t;
    Note(t, 0, 0, 60, 10, 2);            // length 0 becomes 1
    Note(t, 10, 0, 61, 10, 30);          // starts at tick 12: rounds up to step 1 (moved half a step)
    Note(t, 0, 0, 8, 10, 24);            // key -4: dropped
    Note(t, 0, 0, 120, 10, 24);          // key 108: dropped
    // Starts at tick 90, which is 3.75 steps, and goes to step 4. The first part covers steps 4 to
    // 258, the second starts at 4 + 255 = 259 and ends at 304.
    Note(t, 0, 0, 62, 10, 24 * 300);     // 300 steps: split into 255 + 45
    t.End();
    const MidiImportResult r = Import(Smf(0, 96, {t}));
    EXPECT_EQ(Events(*r.song, 0), (std::vector<Ev>{{0, 1, 48, 20, NoValue},
                                                   {1, 1, 49, 20, NoValue},
                                                   {4, 255, 50, 20, NoValue},
                                                   {259, 45, 50, 20, NoValue}}));
    // Only the note at tick 12 counts. The long note moves by 6 ticks, exactly a quarter step, and
    // the report counts moves of more than that.
    EXPECT_EQ(r.report.notesMoved, 1);
    EXPECT_EQ(r.report.droppedKeyRange, 2);
    EXPECT_EQ(r.report.notesSplit, 1);
    // A split note is counted once, though it fills two events.
    EXPECT_EQ(r.report.melodyNotes, 3);
    EXPECT_EQ(r.song->repeatEnd, 304);  // 304 steps are 19 whole measures
}

TEST(MidiImport, PoolsHoldNoMoreThan4096EventsATrack) {
    TrackBytes t;
    // Laid end to end, the notes never overlap, so each channel needs one track and overfills it:
    // 3 notes too many on the melody track and 1 on the drum track make the 4 dropped.
    for (int i = 0; i < song::NoteCapacity + 3; ++i) Note(t, 0, 0, 60, 100, 24);
    for (int i = 0; i < song::NoteCapacity + 1; ++i) Note(t, 0, 9, 36, 100, 24);
    t.End();
    const MidiImportResult r = Import(Smf(0, 96, {t}));
    EXPECT_EQ(Events(*r.song, 0).size(), static_cast<std::size_t>(song::NoteCapacity));
    EXPECT_EQ(Events(*r.song, 8).size(), static_cast<std::size_t>(song::NoteCapacity));
    EXPECT_EQ(r.report.droppedPoolsFull, 4);
}

TEST(MidiImport, PansBendsAndProgramsAroundTheFirstNote) {
    TrackBytes t;
    // Both bends come before the channel's first note, so the second simply replaces the first and
    // neither is reported as ignored.
    t.Ev(0, {0xE2, 0x00, 0x40}).Ev(0, {0xE2, 0x00, 0x3F}).Ev(0, {0xC2, 120});
    t.Ev(0, {0xB2, 10, 0}).Ev(0, {0xB2, 10, 70});  // the later of two pans counts
    Note(t, 0, 2, 60, 100, 24);
    t.Ev(0, {0xB2, 10, 72});                       // still pan 7: no change written
    Note(t, 0, 2, 60, 100, 24);
    t.Ev(0, {0xB2, 10, 17});
    Note(t, 0, 2, 60, 100, 24);
    // After the first note a track's frequency and waveform are settled, so this bend and the two
    // programs are only counted.
    t.Ev(0, {0xE2, 0x00, 0x20}).Ev(0, {0xC2, 3}).Ev(0, {0xC2, 4}).End();
    const MidiImportResult r = Import(Smf(0, 96, {t}));
    const song::Track& track = r.song->tracks[2];
    EXPECT_EQ(track.frequency, 8064 - 7192);  // bend 0x3F << 7 = 8064
    EXPECT_EQ(track.waveNumber, 22);          // program 120 has no waveform: the default
    EXPECT_EQ(Events(*r.song, 2), (std::vector<Ev>{{0, 1, 48, 200, 7}, {1, 1, 48, 200, NoValue},
                                                   {2, 1, 48, 200, 1}}));
    EXPECT_EQ(r.report.pitchBendsIgnored, 1);
    EXPECT_EQ(r.report.programChangesIgnored, 2);
}

TEST(MidiImport, AChannelWithoutNotesStillSetsItsTracksInstrument) {
    TrackBytes t;
    t.Ev(0, {0xC5, 17}).Ev(0, {0xE5, 0x00, 0x41}).End();
    const MidiImportResult r = Import(Smf(0, 96, {t}));
    EXPECT_EQ(r.song->tracks[5].waveNumber, 17);
    // 0x41 << 7 is 8320, and 8320 - 7192 = 1128.
    EXPECT_EQ(r.song->tracks[5].frequency, 1128);
    EXPECT_EQ(r.song->repeatEnd, 16);  // an empty song is one measure long
}

TEST(MidiImport, DrumsGetATrackEachMostUsedFirst) {
    TrackBytes t;
    const int keys[] = {38, 36, 36, 45, 36, 38, 57, 49, 41, 27, 80};
    for (int key : keys) Note(t, 0, 9, key, 60, 24);
    // The eleven notes before take steps 0 to 10, so both hits fall on step 11. The first is kept,
    // with volume 2 x 10 = 20, and the second is counted in droppedSameStep.
    t.Ev(0, {0x99, 36, 10}).Ev(0, {0x99, 36, 20}).Ev(24, {0x89, 36, 0});  // one step, twice
    t.End();
    const MidiImportResult r = Import(Smf(0, 96, {t}));
    const song::SongBlock& s = *r.song;
    // 36 (4 hits), 38 (2), then 41, 45, 49, 57 in key order.
    const std::vector<std::tuple<int, int, int>> tracks = {
        {0, 28, 36}, {2, 28, 38}, {4, 18, 41}, {4, 28, 45}, {7, 28, 49}, {7, 36, 57}};
    // Each row is drum, key and the percussion key it came from. One drum can fill two tracks at
    // different keys, as drum 4 does for 41 and 45, so the tracks are told apart by percussion key
    // and not by drum.
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const auto [drum, key, note] = tracks[i];
        const int t2 = 8 + static_cast<int>(i);
        EXPECT_EQ(s.tracks[static_cast<std::size_t>(t2)].waveNumber, drum) << t2;
        const auto events = Events(s, t2);
        ASSERT_FALSE(events.empty()) << t2;
        EXPECT_EQ(std::get<2>(events[0]), key) << t2;
        EXPECT_EQ(DrumNoteFor(drum, key), note) << t2;
    }
    EXPECT_EQ(Events(s, 8), (std::vector<Ev>{{1, 1, 28, 120, NoValue}, {2, 1, 28, 120, NoValue},
                                             {4, 1, 28, 120, NoValue}, {11, 1, 28, 20, NoValue}}));
    EXPECT_EQ(r.report.droppedNoDrum, 2);  // keys 27 and 80
    EXPECT_EQ(r.report.droppedSameStep, 1);
    EXPECT_EQ(r.report.drumTracks, 6);
    // Eleven single notes less the two without a drum, plus one of the pair on step 11.
    EXPECT_EQ(r.report.drumHits, 10);
}

TEST(MidiImport, MoreThanEightDrumsAreDropped) {
    TrackBytes t;
    // Nine different keys for eight tracks. After 55 the keys struck once follow in rising order,
    // 35 on track index 9 up to 46 on index 15, which leaves none for 51.
    const int keys[] = {35, 36, 38, 39, 40, 42, 46, 51, 55, 55};
    for (int key : keys) Note(t, 0, 9, key, 60, 24);
    t.End();
    const MidiImportResult r = Import(Smf(0, 96, {t}));
    EXPECT_EQ(r.song->tracks[8].waveNumber, 21);  // key 55, struck twice, comes first
    EXPECT_EQ(r.report.drumTracks, 8);
    EXPECT_EQ(r.report.droppedDrums, 1);  // key 51, the highest of those struck once
    EXPECT_EQ(r.song->tracks[14].waveNumber, 5);  // key 42
    EXPECT_EQ(r.song->tracks[15].waveNumber, 6);  // key 46
}

TEST(MidiImport, RefusedFilesGiveNoSong) {
    TrackBytes t;
    t.End();
    // Format 2, a time division with its top bit set (SMPTE frames instead of ticks a quarter),
    // and a file that stops after the header's name. They bypass Import, which expects success.
    for (const Bytes& file : {Smf(2, 96, {t}), Smf(1, 0xE250, {t}), Bytes{'M', 'T', 'h', 'd'}}) {
        const MidiImportResult r = ImportMidiBytes(file, {});
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.song, nullptr);
        EXPECT_FALSE(r.message.empty());
    }
}

TEST(MidiImport, TheExportsMappingsComeBack) {
    for (int pan = 0; pan <= 12; ++pan) EXPECT_EQ(PanForController(PanControllerValue(pan)), pan);
    EXPECT_EQ(PanForController(0), 0);
    EXPECT_EQ(PanForController(64), 6);
    EXPECT_EQ(PanForController(100), 9);
    // 9191 + 7192 = 16383, the largest 14-bit bend, so this covers each frequency a bend can
    // carry. ASSERT stops at the first mismatch instead of reporting thousands.
    for (int f = 0; f <= 9191; ++f) ASSERT_EQ(FrequencyForBend(PitchBendFor(f)), f);
    // Bends below 7192 would give a negative frequency and are held at 0.
    EXPECT_EQ(FrequencyForBend(0), 0);
    for (int v = 1; v <= 127; ++v) EXPECT_EQ(VolumeForVelocity(v) / 2, v);
    EXPECT_EQ(WaveForProgram(99, 5), 99);
    // Programs from 100 up have no waveform, so the second argument is returned.
    EXPECT_EQ(WaveForProgram(100, 5), 5);
    // Every percussion key the export writes comes back to a drum that writes it.
    for (int drum = 0; drum < song::DrumCount; ++drum) {
        for (int key = 0; key <= 95; ++key) {
            const int note = DrumNoteFor(drum, key);
            int d = -1, k = -1;
            ASSERT_TRUE(DrumForNote(note, d, k)) << note;
            EXPECT_EQ(DrumNoteFor(d, k), note);
            // Several drums may write the same percussion key. As this holds for each drum that
            // writes it, the one returned has the lowest number.
            EXPECT_LE(d, drum);
        }
    }
    int d = 0, k = 0;
    EXPECT_FALSE(DrumForNote(37, d, k));
}

TEST(MidiImport, TheReportSaysWhatChanged) {
    MidiImportReport report;
    report.melodyNotes = 1;
    report.melodyTracks = 1;
    // Counts of zero add no lines beyond the summary, and only a count of 1 takes the singular.
    EXPECT_EQ(FormatMidiImportReport(report),
              std::vector<std::string>{"Imported 1 note on 1 melody track and 0 drum hits on 0 drum tracks."});
    report.droppedPoolsFull = 2;
    report.droppedOutside = 1;
    report.notesSplit = 3;
    report.notesMoved = 4;
    report.tempoChangesIgnored = 1;
    report.pitchBendsIgnored = 5;
    report.programChangesIgnored = 1;
    EXPECT_TRUE(report.Changed());
    // Whole vectors are compared, so the order of the lines is fixed too: dropped notes first,
    // then split and moved ones, then what was ignored.
    EXPECT_EQ(FormatMidiImportReport(report),
              (std::vector<std::string>{
                  "Imported 1 note on 1 melody track and 0 drum hits on 0 drum tracks.",
                  "2 notes dropped: their track already held 4096 events.",
                  "1 note dropped: outside the time a song can hold.",
                  "3 notes longer than 255 steps split into consecutive notes.",
                  "4 notes moved by more than a quarter step to fit the grid.",
                  "1 tempo change ignored: a song keeps one tempo.",
                  "5 pitch bends after a channel's first note ignored.",
                  "1 program change after a channel's first note ignored.",
              }));
}

TEST(MidiImport, AnImportedSongReplacesTheOpenOneWithItsSounds) {
    TrackBytes t;
    t.Ev(0, {0xC1, 30}).Ev(0, {0xFF, 0x58, 0x04, 3, 2, 24, 8});
    Note(t, 0, 1, 60, 100, 96);
    Note(t, 0, 9, 38, 100, 24).End();
    const MidiImportResult r = Import(Smf(0, 96, {t}));
    auto open = std::make_unique<song::Song>();
    // Any track but 0 would do; it makes the reset by ReplaceSong visible.
    open->currentTrack = 5;
    test::RecordingHost host;
    song::ReplaceSong(*open, *r.song, host);
    EXPECT_EQ(open->currentTrack, 0);
    EXPECT_EQ(open->beatsPerMeasure, 3);
    EXPECT_EQ(song::CountNotes(*open, 1), 1);
    // The host records its calls as text. Program 30 on the second channel arrives as waveform 30
    // of track index 1, and the strips take the new measure of 3 beats by 4 steps.
    EXPECT_TRUE(host.Called("wave 1 30 0"));
    EXPECT_TRUE(host.Called("drum Snare01 0"));
    EXPECT_TRUE(host.Called("strips 3x4"));
}

TEST(MidiImport, TitleAndCopyrightBecomeTheExportSettings) {
    MidiImportResult r;
    r.title = std::string(300, 't');
    MidiExportSettings settings;
    settings.copyright = "kept";
    settings.program[3] = 12;
    StoreImportedTexts(r, settings);
    EXPECT_EQ(settings.title, std::string(MidiTextLimit, 't'));
    EXPECT_EQ(settings.copyright, "kept");
    // A program chosen earlier doesn't outlive the import: the track goes back to following its
    // waveform.
    EXPECT_EQ(settings.program[3], FollowWaveform);
}

}  // namespace
}  // namespace tav::sound
