// SPDX-License-Identifier: GPL-3.0-or-later
// The song document: sixteen tracks of events in fixed pools, settings and per-track defaults.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <type_traits>

namespace tav::song {

class Host;

inline constexpr int TrackCount = 16;
inline constexpr int MelodyTrackCount = 8;
inline constexpr int NoteCapacity = 4096;
inline constexpr std::uint8_t NoValue = 255;
// A link of a pool record: a record index 0..NoteCapacity-1, or NoLink.
inline constexpr std::int16_t NoLink = -1;

// The sixteen track names, as shown and typed: "1".."8" melody, "Q".."I" drums.
inline constexpr char TrackLetters[] = "12345678QWERTYUI";

inline constexpr bool IsDrumTrack(int track) { return track >= MelodyTrackCount; }

// One record of a track's pool; length 0 marks a free record.
struct Note {
    std::int16_t prev = NoLink;
    std::int16_t next = NoLink;
    std::int32_t x = 0;
    std::uint8_t length = 0;
    std::uint8_t key = NoValue;
    std::uint8_t volume = NoValue;
    std::uint8_t pan = NoValue;
};

// The instrument settings of one track.
struct TrackInfo {
    std::uint16_t frequency = 1000;
    std::uint8_t waveNumber = 0;
    std::uint8_t pipi = 0;
};

// A track: its instrument settings and its pool of events.
struct Track : TrackInfo {
    std::array<Note, NoteCapacity> pool{};
    std::int16_t first = NoLink;
};

// The six song settings, as the song holds them and as they travel on their own.
struct SongSettings {
    std::uint16_t wait = 128;
    std::uint8_t beatsPerMeasure = 4;
    std::uint8_t stepsPerBeat = 4;
    std::uint16_t noteCapacity = NoteCapacity;
    std::int32_t repeatStart = 0;
    std::int32_t repeatEnd = 15984;
};

// The song settings as one value (dialogs, undo, file I/O).
struct SongInfo : SongSettings {
    std::array<TrackInfo, TrackCount> trackInfo{};
};

// The part of the song an undo snapshot copies: settings, track instruments, pools, links.
// Trivially copyable, so a snapshot is one plain copy and links stay valid.
struct SongBlock : SongSettings {
    std::array<Track, TrackCount> tracks{};
};

static_assert(std::is_trivially_copyable_v<SongBlock>);

// The one document. Large (about 800 KB): create it on the heap.
struct Song : SongBlock {
    std::int8_t currentTrack = 0;
    // 0 audible, 1 muted; written by the UI thread at any time, read by the audio thread.
    std::array<std::atomic<std::uint8_t>, TrackCount> muted{};
    std::array<std::uint8_t, TrackCount> defaultPan{};
    std::array<std::uint8_t, TrackCount> defaultVolume{};
    // Guards what the UI stores while a song plays against the sequencer tick's reads.
    // The audio thread only ever try_locks it.
    mutable std::mutex playGuard;

    Song();
    Song(const Song&) = delete;
    Song& operator=(const Song&) = delete;

    Track& track(int t) { return tracks[static_cast<std::size_t>(t)]; }
    const Track& track(int t) const { return tracks[static_cast<std::size_t>(t)]; }
    Track& current() { return track(currentTrack); }
    const Track& current() const { return track(currentTrack); }
};

// SetSongInfo flag groups.
enum SongInfoFlags : unsigned {
    SongInfoWait = 0x01,
    SongInfoGrid = 0x02,
    SongInfoCapacity = 0x04,
    SongInfoRepeat = 0x08,
    SongInfoFrequency = 0x10,
    SongInfoWave = 0x20,
    SongInfoPipi = 0x40,
    SongInfoAll = 0x7F,
};

// The settings and empty tracks of a new song; loads every track's instrument through host.
// Leaves muted and the undo history alone.
void InitSong(Song& song, Host& host);
SongInfo GetSongInfo(const Song& song);
// Copies the groups selected by flags under the song's playGuard (the caller must not hold
// it), then does each group's follow-up through host; always returns 1.
int SetSongInfo(Song& song, const SongInfo& info, unsigned flags, Host& host);
// Rebuilds every track's channels from its waveNumber and pipi (drum numbers beyond the
// table load the first drum).
void ApplyTrackSounds(const Song& song, Host& host);
// Shows the song's settings where the tool windows mirror them (the track window's wait box).
// Called after anything that changes them: a new or loaded song, undo, redo, the song
// properties, a resolution change.
void ShowSongSettings(const Song& song, Host& host);
// The text ShowSongSettings writes into the track window's wait box (a window being made
// starts with it).
std::string WaitBoxText(const Song& song);
// Empties every pool (all records free).
void ReleaseNotePools(Song& song);

// Pool and list primitives. All take the track explicitly or act on the current track.
// The first free record in pool order, or NoLink when the pool is full.
int FindFreeNote(const Song& song, int track);
// Events in the track's list; with a range, those with from <= x <= to.
int CountNotes(const Song& song, int track);
int CountNotes(const Song& song, int track, int from, int to);
struct PoolUsage {
    int used = 0;
    int free = 0;
};
PoolUsage CountPoolUsage(const Song& song, int track);
// Right-button removal of a note head at (x, key) of the current track. With
// pressNoteStretch the note is shortened by a step first and only removed at length 0.
int RemoveOrShortenNote(Song& song, int x, int key, bool pressNoteStretch);
// Removes the current track's event that starts at step x.
int RemoveEventAt(Song& song, int x);
int FindTrackWithNoteAt(const Song& song, int x, int key, int preferredTrack);
int FindNoteSpanAt(const Song& song, int x, int key, int preferredTrack, int& from, int& to);
int NoteHeadOffset(const Song& song, int x, int n);

// Unlinks record r of track t from its list (the forward chain is consistent after the first
// store, for a reader that follows next links). Does not change r's length.
void UnlinkNote(Track& track, int r);
// Links free record r into track t's list right after record `after` (NoLink: at the front).
void LinkNoteAfter(Track& track, int r, int after);
// The first event whose x >= step, or NoLink.
int FirstEventAtOrAfter(const Track& track, int step);
// The first event in list order that covers step s (x <= s < x + length), or NoLink.
int FirstEventCovering(const Track& track, int step);

}  // namespace tav::song
