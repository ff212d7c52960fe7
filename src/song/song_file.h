// SPDX-License-Identifier: GPL-3.0-or-later
// The .tav song file: header probe, checked reader and safe writer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "song/safe_file.h"
#include "song/song.h"

namespace tav::song {

class Host;

inline constexpr std::size_t SongHeaderSize = 114;
inline constexpr char SongMagic1[] = "Tav-01";
inline constexpr char SongMagic2[] = "Tav-02";
inline constexpr char SongMagic3[] = "Tav-03";

// Why a file could not be read or written.
enum class SongFileError {
    None,
    CannotOpen,      // the file cannot be opened or read
    BadMagic,        // the first six bytes are no known magic
    Truncated,       // the file ends before the header or the event columns are complete
    TooManyEvents,   // a track count above the pool size
    BadSetting,      // a zero wait, beats per measure or steps per beat
    BadInstrument,   // a melody waveform above 99 or a drum number above 41
    BadEvent,        // length 0, steps not strictly increasing, key or pan out of range,
                     // or an event that ends beyond the last 32-bit step
    CannotWrite,     // the file cannot be created, written, flushed or renamed
    TooLarge,        // far larger than any song file
    NotRegularFile,  // a folder, FIFO, device or socket: refused without waiting on it
};

// The outcome of a file operation: the message to show (text and caption numbers of the text
// table) and where it failed.
struct SongFileResult {
    SongFileError error = SongFileError::None;
    int text = 0;
    int caption = 0;
    int track = -1;          // the offending track, when there is one
    std::size_t offset = 0;  // byte offset in the file where the fault was found
    bool ok() const { return error == SongFileError::None; }
};

// True when the file can be opened and starts with "Tav-01", "Tav-02" or "Tav-03".
bool ProbeSongFile(const std::string& path);

// Checks bytes as a whole .tav file and, only when all of it is valid, fills out with its
// settings and events: each track's events in records 0..n-1 of its pool in file order, every
// other record free. out is left untouched on failure (text 12 / caption 14). Pure; any thread.
SongFileResult DecodeSongFile(std::span<const std::uint8_t> bytes, SongBlock& out);
// The bytes of song as a .tav file ("Tav-03" exactly when a drum track uses drum 12 or above).
std::vector<std::uint8_t> EncodeSongFile(const SongBlock& song);

// Reads and checks the whole file at path into out (no messages, no host calls).
// Failures: cannot open 46 / 14; corrupt, or not a regular file, 12 / 14.
SongFileResult LoadSongFile(const std::string& path, SongBlock& out);

// Replaces the song from the file at path. The whole file is read and checked first; a file
// that cannot be opened (text 46 / caption 14), is corrupt or is no regular file (a FIFO or a
// device is refused without waiting on it; text 12 / caption 14) is
// reported through host and leaves the song exactly as it was. On success the song becomes
// the file's song as a freshly initialised one (currentTrack 0, default pan 6 and volume 200;
// mute flags kept), and the follow-ups run: ApplyTrackSounds, SeekPlayback(0), SetScrollX(0),
// player boxes 1006 and 1005 show "0", the horizontal extent and the grid strips.
// Not done here, for the caller after a success: ClearUndoHistory, AddRecentFile, the
// automatic .pvi load (LoadPviBesideSong), the document state and title. The caller need not
// call InitSong first. Returns 1 on success, 0 on failure. UI thread (stop playback first).
int ReadSongFile(Song& song, const std::string& path, Host& host);

// Writes song to path through the safe writer (a temporary renamed over the old file), so a
// failed save never destroys the previous file. A failure shows caption 19 with the text
// WriteErrorText gives for its reason (not a regular file, disk full, folder not writable,
// else 46) and returns 0. Returns 1 on success. Not done here,
// for the caller after a success: AddRecentFile, the automatic .pvi save (SavePviBesideSong).
int WriteSongFile(const Song& song, const std::string& path, Host& host);
// The same without messages; the result carries the text and caption 19 on failure.
// options are the safe writer's (tests inject failures).
SongFileResult SaveSongFile(const SongBlock& song, const std::string& path, SafeFileOptions options = {});

}  // namespace tav::song
