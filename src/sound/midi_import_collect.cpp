// SPDX-License-Identifier: GPL-3.0-or-later
// Gathering a MIDI file's notes, controllers, tempi and texts by channel.
#include "sound/midi_import_collect.h"

#include "song/text_table.h"

namespace tav::sound {
namespace {

// Sorts the events of a file into bounded lists per channel, with channel 10's hits listed per
// percussion key instead, while the reader calls in file order. Each event takes the next number
// of one running counter, so events of equal tick from different tracks can still be ordered. A
// note is stored at its note-on and stays open through an index table until a note-off, a repeated
// strike or the end of its track gives it its end.
constexpr int TextCreatedWith = 114;
constexpr int PanController = 10;

void Keep(std::vector<TimedValue>& list, int& notKept, std::int64_t tick, std::uint32_t order, int value) {
    if (list.size() < KeptChanges) list.push_back({tick, order, value});
    else ++notKept;
}

}  // namespace

MidiCollector::MidiCollector() {
    for (auto& keys : sounding_) keys.fill(-1);
}

void MidiCollector::TrackStart(int track) { track_ = track; }

// The table holds indices, not pointers, since a growing vector may move its notes; the returned
// pointer holds only until the next push_back to that list.
RawNote* MidiCollector::Sounding(int channel, int key) {
    const std::int32_t at = sounding_[channel][key];
    if (at < 0) return nullptr;
    auto& list = channel == DrumChannel ? drums[key] : channels[channel].notes;
    return &list[static_cast<std::size_t>(at)];
}

void MidiCollector::EndSounding(int channel, int key, std::int64_t tick) {
    RawNote* n = Sounding(channel, key);
    if (n == nullptr) return;
    n->end = tick;
    sounding_[channel][key] = -1;
    --soundingCount_;
}

void MidiCollector::Channel(const SmfChannelEvent& e) {
    const std::uint32_t order = order_++;
    ChannelEvents& ch = channels[e.channel];
    switch (e.kind) {
    // With key 60 struck at ticks 0 and 48 and released at 96, the notes become 0..48 and 48..96.
    case SmfEventKind::NoteOn: {
        // A key struck again while it sounds ends the note before it.
        EndSounding(e.channel, e.data1, e.tick);
        const bool drum = e.channel == DrumChannel;
        auto& list = drum ? drums[e.data1] : ch.notes;
        const std::size_t limit = drum ? KeptHitsPerDrumKey : KeptNotesPerChannel;
        // Checked after the earlier note has ended. The key stays at -1, so the note-off of an
        // uncounted-in note finds nothing to end.
        if (list.size() >= limit) {
            ++(drum ? drumsNotKept[e.data1] : ch.notesNotKept);
            break;
        }
        sounding_[e.channel][e.data1] = static_cast<std::int32_t>(list.size());
        ++soundingCount_;
        list.push_back({e.tick, e.tick, order, e.data1, e.data2});
        break;
    }
    case SmfEventKind::NoteOff:
        EndSounding(e.channel, e.data1, e.tick);
        break;
    case SmfEventKind::Controller:
        if (e.data1 == PanController) {
            int unused = 0;
            Keep(ch.pans, unused, e.tick, order, e.data2);
        }
        break;
    case SmfEventKind::Program:
        Keep(ch.programs, ch.programsNotKept, e.tick, order, e.data1);
        break;
    case SmfEventKind::PitchBend:
        Keep(ch.bends, ch.bendsNotKept, e.tick, order, e.Bend());
        break;
    default:
        break;
    }
}

void MidiCollector::Tempo(std::int64_t tick, std::uint32_t microseconds) {
    Keep(tempos, temposNotKept, tick, order_++, static_cast<int>(microseconds));
}

void MidiCollector::TimeSignature(std::int64_t tick, int numerator, int denominatorPower) {
    ++order_;
    // The signature with the lowest tick wins; at equal ticks the one read first stays.
    if (haveSignature && tick >= signatureTick) return;
    haveSignature = true;
    signatureTick = tick;
    signatureNumerator = numerator;
    signatureDenominatorPower = denominatorPower;
}

void MidiCollector::Text(std::int64_t tick, int type, std::string_view text) {
    ++order_;
    // Texts end at a zero byte, as the export dialog keeps them.
    const std::string_view shown = text.substr(0, text.find('\0'));
    if (type == 0x01 && track_ == 0 && tick == 0 && shown == song::StringText(TextCreatedWith))
        fromThisProgram = true;
    if (type == 0x03 && track_ == 0 && !haveTitle) {
        title = shown;
        haveTitle = true;
    }
    if (type == 0x02 && !haveCopyright) {
        copyright = shown;
        haveCopyright = true;
    }
}

// Clearing the table here keeps a note-off in the next track from ending a note of this one. The
// count lets the scan stop early.
void MidiCollector::TrackEnd(int, std::int64_t tick) {
    // Notes still sounding end with their track.
    for (int c = 0; c < 16 && soundingCount_ > 0; ++c)
        for (int k = 0; k < 128; ++k) EndSounding(c, k, tick);
}

}  // namespace tav::sound
