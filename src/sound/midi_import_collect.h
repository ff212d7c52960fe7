// SPDX-License-Identifier: GPL-3.0-or-later
// The first half of the MIDI import: what a file holds, gathered by channel while it is read,
// kept within what a song can hold.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "song/song.h"
#include "sound/smf_reader.h"

namespace tav::sound {

// A note as the file times it: ticks from the start of the file, and the order of its note-on
// among all events of the file (which breaks ties between tracks).
struct RawNote {
    std::int64_t start = 0;
    std::int64_t end = 0;
    std::uint32_t order = 0;
    std::uint8_t key = 0;
    std::uint8_t velocity = 0;
};

// A value that changes at a tick: a pan, a program, a pitch bend or a tempo.
struct TimedValue {
    std::int64_t tick = 0;
    std::uint32_t order = 0;
    int value = 0;
};

// Eight melody tracks of NoteCapacity events are the most a channel can fill.
inline constexpr std::size_t KeptNotesPerChannel = std::size_t{song::MelodyTrackCount} * song::NoteCapacity;
// One drum track is the most a percussion key can fill.
inline constexpr std::size_t KeptHitsPerDrumKey = song::NoteCapacity;
// Changes kept per channel and kind, and tempo changes kept; more are counted only.
inline constexpr std::size_t KeptChanges = 16384;
inline constexpr int DrumChannel = 9;

struct ChannelEvents {
    std::vector<RawNote> notes;  // melody channels only, in file order
    int notesNotKept = 0;        // notes beyond KeptNotesPerChannel
    std::vector<TimedValue> pans, programs, bends;
    int bendsNotKept = 0;
    int programsNotKept = 0;
};

// Gathers the events of a file as the reader hands them over.
class MidiCollector : public SmfHandler {
public:
    MidiCollector();

    SmfHeader header;
    bool fromThisProgram = false;  // the text event of our own export at the start
    std::string title;             // sequence name of the first track
    std::string copyright;
    bool haveTitle = false, haveCopyright = false;

    std::vector<TimedValue> tempos;
    int temposNotKept = 0;
    bool haveSignature = false;
    std::int64_t signatureTick = 0;
    int signatureNumerator = 4;
    int signatureDenominatorPower = 2;

    std::array<ChannelEvents, 16> channels;
    // Channel 10's hits by percussion key.
    std::array<std::vector<RawNote>, 128> drums;
    std::array<int, 128> drumsNotKept{};

    void Header(const SmfHeader& h) override { header = h; }
    void TrackStart(int track) override;
    void Channel(const SmfChannelEvent& e) override;
    void Tempo(std::int64_t tick, std::uint32_t microseconds) override;
    void TimeSignature(std::int64_t tick, int numerator, int denominatorPower) override;
    void Text(std::int64_t tick, int type, std::string_view text) override;
    void TrackEnd(int track, std::int64_t tick) override;

private:
    RawNote* Sounding(int channel, int key);
    void EndSounding(int channel, int key, std::int64_t tick);

    int track_ = 0;
    std::uint32_t order_ = 0;
    // The note of each channel and key sounding in the current track: an index into its
    // list, or -1.
    std::array<std::array<std::int32_t, 128>, 16> sounding_{};
    int soundingCount_ = 0;
};

}  // namespace tav::sound
