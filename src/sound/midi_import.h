// SPDX-License-Identifier: GPL-3.0-or-later
// Standard MIDI import: a MIDI file turned into a song, the inverse of the export wherever the
// export defines a mapping, with a report of everything that could not be kept as it was.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "song/song.h"
#include "sound/midi_export.h"

namespace tav::sound {

struct MidiImportOptions {
    // Steps per beat of the new song, 1..127. 0: the grid of the export when the file is one
    // the program wrote (its division is 60 ticks a step), else 4.
    int stepsPerBeat = 0;
};

// What the import could not keep as it was, by reason. Dropped notes are counted once each.
struct MidiImportReport {
    int melodyNotes = 0;  // notes placed on melody tracks
    int drumHits = 0;     // hits placed on drum tracks
    int melodyTracks = 0;  // melody tracks that received notes
    int drumTracks = 0;    // drum tracks that received hits

    int droppedVoices = 0;      // voices beyond the 8 melody tracks
    int droppedDrums = 0;       // hits of drums beyond the 8 drum tracks
    int droppedNoDrum = 0;      // percussion keys that no drum of the program plays
    int droppedKeyRange = 0;    // melody keys outside 0..95 after moving down an octave
    int droppedPoolsFull = 0;   // notes beyond a track's 4096 events
    int droppedSameStep = 0;    // drum hits on a step that already holds a hit of that drum
    int droppedOutside = 0;     // notes before the song's start or too late for a song

    int tempoChangesIgnored = 0;    // tempo changes after the song's start
    int notesMoved = 0;             // notes whose start or end moved more than a quarter step
    int notesSplit = 0;             // notes longer than 255 steps, split into consecutive notes
    int pitchBendsIgnored = 0;      // pitch bends after a channel's first note
    int programChangesIgnored = 0;  // program changes after a channel's first note

    int Dropped() const;
    // True when anything was dropped, moved, split or ignored.
    bool Changed() const;
};

// The outcome of an import. ok: song holds the new song and title/copyright the texts of the
// file (empty when it has none). Otherwise message says in English why the file was refused.
struct MidiImportResult {
    bool ok = false;
    std::string message;
    std::unique_ptr<song::SongBlock> song;
    std::string title;
    std::string copyright;
    MidiImportReport report;
};

// Imports the Standard MIDI File at path. Reads the file through a small buffer; memory
// grows with what the song can hold, not with the file. Touches nothing but the result, so
// a caller's song is replaced only after a success. Any thread.
MidiImportResult ImportMidiFile(const std::string& path, const MidiImportOptions& options);
// The same from bytes in memory.
MidiImportResult ImportMidiBytes(std::span<const std::uint8_t> bytes, const MidiImportOptions& options);

// The report as English lines for a message box or the terminal: a summary line first, then
// one line for each reason that applies.
std::vector<std::string> FormatMidiImportReport(const MidiImportReport& report);

// Makes the file's title and copyright (those present) the export settings of the imported
// song; the programs follow the imported waveforms again.
void StoreImportedTexts(const MidiImportResult& result, MidiExportSettings& settings);

// The inverses of the export's mappings (nearest value).
// Note volume of a velocity 1..127: twice the velocity, the export halving it back.
int VolumeForVelocity(int velocity);
// Note pan 0..12 whose pan controller value lies nearest to value 0..127.
int PanForController(int value);
// Track frequency of a 14-bit pitch bend (8192 = 1000), never below 0.
int FrequencyForBend(int bend);
// The wave number for a program 0..127: the program itself when a waveform has that number
// (the export's "follow waveform"), else defaultWave.
int WaveForProgram(int program, int defaultWave);
// The drum and key whose hit the export writes as percussion key note; false when no drum
// gives that key. Of several drums the lowest number is taken, at the key nearest to the one
// that plays a drum sample closest to its recorded pitch.
bool DrumForNote(int note, int& drum, int& key);

}  // namespace tav::sound
