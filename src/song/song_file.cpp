// SPDX-License-Identifier: GPL-3.0-or-later
// The .tav song file: header probe, checked reader and safe writer.
#include "song/song_file.h"

#include <cstring>
#include <limits>
#include <memory>
#include <mutex>

#include "song/drum_names.h"
#include "song/file_texts.h"
#include "song/host.h"
#include "song/safe_file.h"

namespace tav::song {
namespace {

// Turns .tav bytes into a SongBlock and back, and ties both directions to files and to the running
// song. Loading goes from ReadSongFile through LoadSongFile to DecodeSongFile, which checks
// everything before it fills its output; only then does ReplaceSong copy the block into the live
// song under playGuard and refresh the host. Saving goes from WriteSongFile through SaveSongFile,
// which encodes in memory and passes the bytes to the safe writer. After the header, each track
// has eight bytes per event, stored by column: steps, keys, lengths, volumes, pans. Failures
// travel as SongFileResult values until ReadSongFile or WriteSongFile shows them.
constexpr int CannotAccessText = 46;
constexpr int CorruptText = 12;
constexpr int LoadErrorCaption = 14;
constexpr int SaveErrorCaption = 19;
constexpr int MelodyWaveCount = 100;
constexpr int KeyCount = 96;
constexpr std::size_t MagicSize = 6;
// Magic at 0-5, wait at 6-7, beats per measure at 8, steps per beat at 9 and the two repeat steps
// at 10-17 come first.
constexpr std::size_t TrackRecordOffset = 18;
// Within a record: frequency at 0-1, wave number at 2, pipi at 3, event count at 4-5.
constexpr std::size_t TrackRecordSize = 6;

// Low byte first, so the bytes 2C 01 give 300.
std::uint16_t Read16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::int32_t Read32(const std::uint8_t* p) {
    // Each byte becomes unsigned before its shift, because a top byte of 128 or more shifted by 24
    // would not fit an int. FF FF FF FF reads as -1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                                     (static_cast<std::uint32_t>(p[2]) << 16) |
                                     (static_cast<std::uint32_t>(p[3]) << 24));
}
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// 1, 2 or 3 for the three magics, 0 for anything else.
int MagicVersion(const std::uint8_t* bytes) {
    // Compares six bytes without a length, so the caller must have that many. The last character
    // of the matching magic gives the version: '3' - '0' is 3.
    for (const char* magic : {SongMagic1, SongMagic2, SongMagic3})
        if (std::memcmp(bytes, magic, MagicSize) == 0) return magic[5] - '0';
    return 0;
}

SongFileResult Corrupt(SongFileError error, std::size_t offset, int track = -1) {
    return {error, CorruptText, LoadErrorCaption, track, offset};
}

// The events of a track in list order, at most one pool's worth (so a damaged list cannot
// make a walk run forever).
template <typename Visit>
void ForEachEvent(const Track& track, Visit visit) {
    int count = 0;
    // The range test comes before the pool is indexed, so a link outside the pool ends the walk
    // instead of being followed.
    for (int r = track.first; r >= 0 && r < NoteCapacity && count < NoteCapacity; r = track.pool[r].next, ++count)
        visit(track.pool[r]);
}

int EventCount(const Track& track) {
    int n = 0;
    ForEachEvent(track, [&n](const Note&) { ++n; });
    return n;
}

// Checks the five columns of track t (n events starting at offset).
SongFileResult CheckColumns(const std::uint8_t* data, std::size_t offset, int t, int n) {
    // The columns lie back to back. With n = 3, steps take bytes 0-11 from offset, keys 12-14,
    // lengths 15-17, volumes 18-20 and pans 21-23. Volumes are skipped because every byte value is
    // accepted.
    const std::uint8_t* xs = data + offset;
    const std::uint8_t* keys = xs + 4 * n;
    const std::uint8_t* lengths = keys + n;
    const std::uint8_t* pans = lengths + 2 * n;
    for (int j = 0; j < n; ++j) {
        const std::size_t at = offset + 4 * static_cast<std::size_t>(j);
        // Strictly increasing steps also rule out two events on the same step of one track.
        if (j > 0 && Read32(xs + 4 * j) <= Read32(xs + 4 * (j - 1))) return Corrupt(SongFileError::BadEvent, at, t);
        if (keys[j] >= KeyCount && keys[j] != NoValue)
            return Corrupt(SongFileError::BadEvent, offset + 4 * n + j, t);
        if (lengths[j] == 0) return Corrupt(SongFileError::BadEvent, offset + 5 * n + j, t);
        // x + length must stay a 32-bit step, or every "does it cover s" test overflows.
        if (std::int64_t{Read32(xs + 4 * j)} + lengths[j] > std::numeric_limits<std::int32_t>::max())
            return Corrupt(SongFileError::BadEvent, at, t);
        if (pans[j] > 12 && pans[j] != NoValue) return Corrupt(SongFileError::BadEvent, offset + 7 * n + j, t);
    }
    return {};
}

}  // namespace

bool ProbeSongFile(const std::string& path) {
    std::vector<std::uint8_t> magic;
    // The magic is looked at only after a read that reported success.
    return ReadFileStart(path, magic, MagicSize) == ReadFileError::None && MagicVersion(magic.data()) != 0;
}

// Works in two passes over the same offsets. The first only checks and keeps the event counts in a
// local array; the second writes to out and has no failure path, which is what keeps out untouched
// on an error.
SongFileResult DecodeSongFile(std::span<const std::uint8_t> bytes, SongBlock& out) {
    const std::uint8_t* data = bytes.data();
    const std::size_t size = bytes.size();
    // The size test must stay first: it keeps MagicVersion from reading past the end of a very
    // short input.
    if (size < MagicSize || MagicVersion(data) == 0) return Corrupt(SongFileError::BadMagic, 0);
    const int version = MagicVersion(data);
    // From here on the fixed header offsets can be read without further size tests.
    if (size < SongHeaderSize) return Corrupt(SongFileError::Truncated, size);

    if (Read16(data + 6) == 0) return Corrupt(SongFileError::BadSetting, 6);
    if (data[8] == 0) return Corrupt(SongFileError::BadSetting, 8);
    if (data[9] == 0) return Corrupt(SongFileError::BadSetting, 9);

    std::array<int, TrackCount> counts{};
    // Sums the exact size the counts call for: with 10 events on one track and 5 on another, 114 +
    // 8 * 15 = 234 bytes.
    std::size_t needed = SongHeaderSize;
    for (int t = 0; t < TrackCount; ++t) {
        const std::uint8_t* record = data + TrackRecordOffset + TrackRecordSize * t;
        const int wave = record[2];
        if (IsDrumTrack(t) ? wave >= DrumCount : wave >= MelodyWaveCount)
            return Corrupt(SongFileError::BadInstrument, TrackRecordOffset + TrackRecordSize * t + 2, t);
        counts[t] = Read16(record + 4);
        // A count within the pool size is what lets the second pass use the file position j
        // directly as the pool index.
        if (counts[t] > NoteCapacity)
            return Corrupt(SongFileError::TooManyEvents, TrackRecordOffset + TrackRecordSize * t + 4, t);
        needed += 8 * static_cast<std::size_t>(counts[t]);
    }
    // CheckColumns has no size test of its own and relies on this one. Bytes beyond the needed
    // size are ignored.
    if (size < needed) return Corrupt(SongFileError::Truncated, size);

    std::size_t offset = SongHeaderSize;
    for (int t = 0; t < TrackCount; ++t) {
        if (counts[t] == 0) continue;
        if (SongFileResult r = CheckColumns(data, offset, t, counts[t]); !r.ok()) return r;
        offset += 8 * static_cast<std::size_t>(counts[t]);
    }

    // Everything is valid: build the song.
    out.wait = Read16(data + 6);
    out.beatsPerMeasure = data[8];
    out.stepsPerBeat = data[9];
    out.noteCapacity = NoteCapacity;
    out.repeatStart = Read32(data + 10);
    out.repeatEnd = Read32(data + 14);
    offset = SongHeaderSize;
    for (int t = 0; t < TrackCount; ++t) {
        Track& track = out.tracks[static_cast<std::size_t>(t)];
        const std::uint8_t* record = data + TrackRecordOffset + TrackRecordSize * t;
        track.frequency = Read16(record);
        track.waveNumber = record[2];
        // In a version 1 file this byte is not used, and pipi becomes 0 whatever it holds.
        track.pipi = version == 1 ? 0 : record[3];
        // Resets the whole pool first, so that records from n up keep nothing of what out held
        // before.
        track.pool.fill(Note{});
        const int n = counts[t];
        track.first = n == 0 ? NoLink : 0;
        const std::uint8_t* xs = data + offset;
        const std::uint8_t* keys = xs + 4 * n;
        for (int j = 0; j < n; ++j) {
            Note& note = track.pool[static_cast<std::size_t>(j)];
            // Links the records in file order: for n = 3, prev is NoLink, 0, 1 and next is 1, 2,
            // NoLink. A single event gets NoLink on both sides.
            note.prev = static_cast<std::int16_t>(j == 0 ? NoLink : j - 1);
            note.next = static_cast<std::int16_t>(j == n - 1 ? NoLink : j + 1);
            note.x = Read32(xs + 4 * j);
            note.key = keys[j];
            // The one-byte columns are all reached from keys: with n = 3 and j = 1, the key is at
            // 1, the length at 4, the volume at 7 and the pan at 10.
            note.length = keys[n + j];
            note.volume = keys[2 * n + j];
            note.pan = keys[3 * n + j];
        }
        offset += 8 * static_cast<std::size_t>(n);
    }
    return {};
}

// Counts first, since the header needs each track's count before any event is written. Nothing is
// checked here: the lists must already be in step order with values in range, or DecodeSongFile
// will refuse the result.
std::vector<std::uint8_t> EncodeSongFile(const SongBlock& song) {
    std::array<int, TrackCount> counts{};
    std::size_t total = 0;
    bool laterDrum = false;
    for (int t = 0; t < TrackCount; ++t) {
        const Track& track = song.tracks[static_cast<std::size_t>(t)];
        counts[t] = EventCount(track);
        total += static_cast<std::size_t>(counts[t]);
        // Only drum tracks matter here; a melody track with wave number 12 or more does not change
        // the magic.
        if (IsDrumTrack(t) && track.waveNumber >= 12) laterDrum = true;
    }
    std::vector<std::uint8_t> out;
    out.reserve(SongHeaderSize + 8 * total);
    // The first magic is never written, because reading such a file would drop the pipi values.
    const char* magic = laterDrum ? SongMagic3 : SongMagic2;
    for (std::size_t i = 0; i < MagicSize; ++i) out.push_back(static_cast<std::uint8_t>(magic[i]));
    Put16(out, song.wait);
    out.push_back(song.beatsPerMeasure);
    out.push_back(song.stepsPerBeat);
    Put32(out, song.repeatStart);
    Put32(out, song.repeatEnd);
    for (int t = 0; t < TrackCount; ++t) {
        const Track& track = song.tracks[static_cast<std::size_t>(t)];
        Put16(out, track.frequency);
        out.push_back(track.waveNumber);
        out.push_back(track.pipi);
        Put16(out, static_cast<std::uint16_t>(counts[t]));
    }
    // The five columns of each track, written in one walk of its list.
    std::size_t at = out.size();
    // The full size is set before any column pointer is taken, as a later reallocation would leave
    // those pointers dangling.
    out.resize(at + 8 * total);
    for (int t = 0; t < TrackCount; ++t) {
        const auto n = static_cast<std::size_t>(counts[t]);
        std::uint8_t* x = out.data() + at;
        std::uint8_t* key = x + 4 * n;
        std::uint8_t* length = key + n;
        std::uint8_t* volume = length + n;
        std::uint8_t* pan = volume + n;
        std::size_t i = 0;
        ForEachEvent(song.tracks[static_cast<std::size_t>(t)], [&](const Note& e) {
            if (i == n) return;  // the same walk as the count's: never more
            const auto v = static_cast<std::uint32_t>(e.x);
            for (int b = 0; b < 4; ++b) x[4 * i + static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(v >> (8 * b));
            key[i] = e.key;
            length[i] = e.length;
            volume[i] = e.volume;
            pan[i] = e.pan;
            ++i;
        });
        at += 8 * n;
    }
    return out;
}

SongFileResult LoadSongFile(const std::string& path, SongBlock& out) {
    std::vector<std::uint8_t> bytes;
    // The largest valid file: the header and a full pool on every track.
    constexpr std::size_t Largest = SongHeaderSize + 8 * std::size_t{TrackCount} * NoteCapacity;
    // Allows 1 MiB above the largest valid file, so a song with some trailing bytes still reaches
    // the decoder.
    constexpr std::size_t Limit = Largest + (std::size_t{1} << 20);
    switch (ReadRegularFile(path, bytes, Limit)) {
    case ReadFileError::None: break;
    case ReadFileError::NotRegularFile: return Corrupt(SongFileError::NotRegularFile, 0);
    // A readable file far larger than any song is no song file.
    case ReadFileError::TooLarge:
        // The file start is read again to choose the message: a file with a song magic is reported
        // as corrupt, and anything else falls through to the access error.
        if (ProbeSongFile(path)) return Corrupt(SongFileError::TooLarge, Limit);
        [[fallthrough]];
    default: return {SongFileError::CannotOpen, CannotAccessText, LoadErrorCaption};
    }
    return DecodeSongFile(bytes, out);
}

// The lock covers only the data change and is released before the host calls. std::mutex is not
// recursive, so a call that locked playGuard again while it was held here would deadlock.
void ReplaceSong(Song& song, const SongBlock& block, Host& host) {
    {
        std::lock_guard<std::mutex> guard(song.playGuard);
        // Assigns only the SongBlock part of song; members outside it, such as playGuard, keep
        // their state.
        static_cast<SongBlock&>(song) = block;
        song.currentTrack = 0;
        song.defaultPan.fill(6);
        song.defaultVolume.fill(200);
    }
    // Must follow the copy, so that it works from the new tracks.
    ApplyTrackSounds(song, host);
    host.Sound().SeekPlayback(0);
    host.SetScrollX(0);
    host.SetControlText(PlayerMeasure, "0");
    host.SetControlText(PlayerStep, "0");
    // Gives room for 999 measures: 4 beats of 4 steps make 15984 steps.
    host.SetHorizontalExtent(song.beatsPerMeasure * song.stepsPerBeat * 999);
    host.RebuildStrips(song.beatsPerMeasure, song.stepsPerBeat);
}

int ReadSongFile(Song& song, const std::string& path, Host& host) {
    // The file is decoded into a separate block on the heap, so a failed load never touches song
    // and the note pools do not burden the stack.
    auto loaded = std::make_unique<SongBlock>();
    const SongFileResult result = LoadSongFile(path, *loaded);
    if (!result.ok()) {
        host.ShowMessage(result.text, result.caption, MessageOk);
        return 0;
    }
    ReplaceSong(song, *loaded, host);
    return 1;
}

SongFileResult SaveSongFile(const SongBlock& song, const std::string& path, SafeFileOptions options) {
    // The bytes are complete in memory before the writer starts.
    const SafeFileError error = WriteWholeFile(path, EncodeSongFile(song), options);
    if (error != SafeFileError::None) return {SongFileError::CannotWrite, WriteErrorText(error), SaveErrorCaption};
    return {};
}

int WriteSongFile(const Song& song, const std::string& path, Host& host) {
    // Uses the default writer options; the message on failure is all this adds to SaveSongFile.
    const SongFileResult result = SaveSongFile(song, path);
    if (!result.ok()) {
        host.ShowMessage(result.text, result.caption, MessageOk);
        return 0;
    }
    return 1;
}

}  // namespace tav::song
