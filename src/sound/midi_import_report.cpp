// SPDX-License-Identifier: GPL-3.0-or-later
// The MIDI import's report as lines of text.
#include <string>

#include "sound/midi_import.h"

namespace tav::sound {
namespace {

// "1 note" or "3 notes".
std::string Count(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

int MidiImportReport::Dropped() const {
    return droppedVoices + droppedDrums + droppedNoDrum + droppedKeyRange + droppedPoolsFull +
           droppedSameStep + droppedOutside;
}

bool MidiImportReport::Changed() const {
    return Dropped() + tempoChangesIgnored + notesMoved + notesSplit + pitchBendsIgnored +
               programChangesIgnored > 0;
}

std::vector<std::string> FormatMidiImportReport(const MidiImportReport& r) {
    std::vector<std::string> lines;
    lines.push_back("Imported " + Count(r.melodyNotes, "note", "notes") + " on " +
                    Count(r.melodyTracks, "melody track", "melody tracks") + " and " +
                    Count(r.drumHits, "drum hit", "drum hits") + " on " +
                    Count(r.drumTracks, "drum track", "drum tracks") + ".");
    struct Line {
        int count;
        const char* text;
    };
    const Line dropped[] = {
        {r.droppedVoices, "more voices than the 8 melody tracks hold"},
        {r.droppedDrums, "more drums than the 8 drum tracks hold"},
        {r.droppedNoDrum, "a percussion key that no drum plays"},
        {r.droppedKeyRange, "keys outside the eight octaves a track plays"},
        {r.droppedPoolsFull, "their track already held 4096 events"},
        {r.droppedSameStep, "their drum was already struck at that step"},
        {r.droppedOutside, "outside the time a song can hold"},
    };
    for (const Line& line : dropped)
        if (line.count > 0)
            lines.push_back(Count(line.count, "note", "notes") + " dropped: " + line.text + ".");
    if (r.notesSplit > 0)
        lines.push_back(Count(r.notesSplit, "note", "notes") +
                        " longer than 255 steps split into consecutive notes.");
    if (r.notesMoved > 0)
        lines.push_back(Count(r.notesMoved, "note", "notes") +
                        " moved by more than a quarter step to fit the grid.");
    if (r.tempoChangesIgnored > 0)
        lines.push_back(Count(r.tempoChangesIgnored, "tempo change", "tempo changes") +
                        " ignored: a song keeps one tempo.");
    if (r.pitchBendsIgnored > 0)
        lines.push_back(Count(r.pitchBendsIgnored, "pitch bend", "pitch bends") +
                        " after a channel's first note ignored.");
    if (r.programChangesIgnored > 0)
        lines.push_back(Count(r.programChangesIgnored, "program change", "program changes") +
                        " after a channel's first note ignored.");
    return lines;
}

}  // namespace tav::sound
