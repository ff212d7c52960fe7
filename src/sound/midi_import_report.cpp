// SPDX-License-Identifier: GPL-3.0-or-later
// The MIDI import's report as lines of text.
#include <string>

#include "sound/midi_import.h"

namespace tav::sound {
namespace {

// "1 note" or "3 notes".
std::string Count(int n, const char* one, const char* many) {
    // Only a count of exactly 1 takes the singular, so 0 gives "0 notes".
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

// Adds up the seven reasons a note can be dropped. Split and moved notes are not part of the sum;
// Changed() adds those itself.
int MidiImportReport::Dropped() const {
    return droppedVoices + droppedDrums + droppedNoDrum + droppedKeyRange + droppedPoolsFull +
           droppedSameStep + droppedOutside;
}

// One sum stands in for a test of each counter, which holds as long as no counter is negative.
bool MidiImportReport::Changed() const {
    return Dropped() + tempoChangesIgnored + notesMoved + notesSplit + pitchBendsIgnored +
               programChangesIgnored > 0;
}

std::vector<std::string> FormatMidiImportReport(const MidiImportReport& r) {
    std::vector<std::string> lines;
    // This line is added even when every count is 0, so the result is never empty.
    lines.push_back("Imported " + Count(r.melodyNotes, "note", "notes") + " on " +
                    Count(r.melodyTracks, "melody track", "melody tracks") + " and " +
                    Count(r.drumHits, "drum hit", "drum hits") + " on " +
                    Count(r.drumTracks, "drum track", "drum tracks") + ".");
    // Each count that is not zero gives a line, in this order.
    struct Line {
        int count;
        const char* one;
        const char* many;
        // Starts with a space because it is joined straight onto what Count returns: 3 in
        // droppedVoices gives "3 notes" + " dropped: more voices than the 8 melody tracks hold."
        const char* text;
    };
    // The twelve counters here are the seven of Dropped() and the five that Changed() adds. A new
    // counter belongs in both places, or Changed() and the lines shown will disagree.
    const Line counted[] = {
        {r.droppedVoices, "note", "notes", " dropped: more voices than the 8 melody tracks hold."},
        {r.droppedDrums, "note", "notes", " dropped: more drums than the 8 drum tracks hold."},
        {r.droppedNoDrum, "note", "notes", " dropped: a percussion key that no drum plays."},
        {r.droppedKeyRange, "note", "notes", " dropped: keys outside the eight octaves a track plays."},
        {r.droppedPoolsFull, "note", "notes", " dropped: their track already held 4096 events."},
        {r.droppedSameStep, "note", "notes", " dropped: their drum was already struck at that step."},
        {r.droppedOutside, "note", "notes", " dropped: outside the time a song can hold."},
        {r.notesSplit, "note", "notes", " longer than 255 steps split into consecutive notes."},
        {r.notesMoved, "note", "notes", " moved by more than a quarter step to fit the grid."},
        {r.tempoChangesIgnored, "tempo change", "tempo changes", " ignored: a song keeps one tempo."},
        {r.pitchBendsIgnored, "pitch bend", "pitch bends", " after a channel's first note ignored."},
        {r.programChangesIgnored, "program change", "program changes", " after a channel's first note ignored."},
    };
    for (const Line& line : counted)
        if (line.count > 0) lines.push_back(Count(line.count, line.one, line.many) + line.text);
    return lines;
}

}  // namespace tav::sound
