// SPDX-License-Identifier: GPL-3.0-or-later
// A strict, streaming reader of Standard MIDI Files that hands each event to a handler.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tav::sound {

// Files above this size are refused before anything is read.
inline constexpr std::uint64_t SmfFileLimit = std::uint64_t{64} << 20;
// Text meta events are handed over with at most this many bytes; the rest is skipped.
inline constexpr std::size_t SmfTextLimit = 256;

enum class SmfEventKind : std::uint8_t {
    NoteOff,          // also a note-on with velocity 0
    NoteOn,           // velocity 1..127
    KeyPressure,
    Controller,
    Program,
    ChannelPressure,
    PitchBend,
};

// A channel event at an absolute tick of its track.
struct SmfChannelEvent {
    std::int64_t tick = 0;
    SmfEventKind kind = SmfEventKind::NoteOff;
    std::uint8_t channel = 0;  // 0..15
    std::uint8_t data1 = 0;    // key, controller number or program
    std::uint8_t data2 = 0;    // velocity or controller value; 0 for one-byte events
    // The 14-bit value of a pitch bend (8192 = centre).
    int Bend() const { return data1 | (data2 << 7); }
};

struct SmfHeader {
    int format = 0;    // 0 or 1
    int tracks = 0;    // track chunks the file announces
    int division = 0;  // ticks per quarter note, 1..32767
};

// Receives the file's contents in file order, track by track. When the read fails, the
// events already handed over belong to a refused file and must be thrown away.
class SmfHandler {
public:
    virtual ~SmfHandler() = default;
    virtual void Header(const SmfHeader& header) {}
    virtual void TrackStart(int track) {}
    virtual void Channel(const SmfChannelEvent& event) {}
    virtual void Tempo(std::int64_t tick, std::uint32_t microsecondsPerQuarter) {}
    // numerator and the power of two of the denominator (2 = quarter notes).
    virtual void TimeSignature(std::int64_t tick, int numerator, int denominatorPower) {}
    // Meta events 0x01..0x0F (text, copyright, sequence or track name, ...): the first
    // SmfTextLimit bytes of the text.
    virtual void Text(std::int64_t tick, int type, std::string_view text) {}
    // The end-of-track event at tick.
    virtual void TrackEnd(int track, std::int64_t tick) {}
};

// Outcome of a read: ok, or an English message saying why the file was refused and the byte
// offset where the fault was found.
struct SmfReadResult {
    bool ok = false;
    std::string message;
    std::uint64_t offset = 0;
};

// Reads a whole file from memory. Format 0 and 1 with ticks-per-quarter divisions; format 2,
// SMPTE divisions and any break of the format are refused. Pure; any thread.
SmfReadResult ReadSmf(std::span<const std::uint8_t> bytes, SmfHandler& handler);
// The same from the file at path, read through a small buffer so memory does not grow with
// the file. Anything but a regular file, or a file above SmfFileLimit, is refused.
SmfReadResult ReadSmfFile(const std::string& path, SmfHandler& handler);

}  // namespace tav::sound
