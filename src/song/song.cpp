// SPDX-License-Identifier: GPL-3.0-or-later
// New-song defaults, the settings record and the list primitives of the track pools.
#include "song/song.h"

#include <string>

#include "song/drum_names.h"
#include "song/host.h"

namespace tav::song {
namespace {

// Indices into DrumNameTable, one for each drum track, starting with track 8.
constexpr std::array<std::uint8_t, 8> NewSongDrums = {0, 2, 5, 6, 4, 8, 0, 0};

// A default Note has length 0 and no links, which makes the record free. The list head must be
// reset along with the pool, or it would point at a free record.
void ClearPool(Track& track) {
    track.pool.fill(Note{});
    track.first = NoLink;
}

}  // namespace

Song::Song() {
    defaultPan.fill(6);
    defaultVolume.fill(200);
}

void InitSong(Song& song, Host& host) {
    song.noteCapacity = NoteCapacity;
    song.currentTrack = 0;
    song.wait = 128;
    song.beatsPerMeasure = 4;
    song.stepsPerBeat = 4;
    song.repeatStart = 0;
    // 999 measures of 4 beats with 4 steps: 4 * 4 * 999 = 15984, the same extent SetSongInfo gives
    // the host for this grid.
    song.repeatEnd = 15984;
    for (int t = 0; t < TrackCount; ++t) {
        Track& track = song.track(t);
        track.frequency = 1000;
        track.waveNumber = 0;
        track.pipi = 0;
        song.defaultPan[t] = 6;
        song.defaultVolume[t] = 200;
    }
    // Feeds the song its own settings with all groups selected, to get the side effects: the pools
    // are emptied and the host is told about grid, sounds and wait. This loads wave 0 and "Bass01"
    // everywhere, so the new song's instruments have to be set after it.
    SetSongInfo(song, GetSongInfo(song), SongInfoAll, host);
    for (int t = 0; t < MelodyTrackCount; ++t) {
        // Spaces the melody waves 11 apart: 0, 11, 22 and so on up to 77 for track 7.
        song.track(t).waveNumber = static_cast<std::uint8_t>(11 * t);
        host.Sound().SetMelodyWave(t, 11 * t, song.track(t).pipi);
    }
    for (int t = MelodyTrackCount; t < TrackCount; ++t)
        song.track(t).waveNumber = NewSongDrums[t - MelodyTrackCount];
    for (int t = MelodyTrackCount; t < TrackCount; ++t)
        host.Sound().LoadDrum(DrumNameTable[song.track(t).waveNumber], t - MelodyTrackCount);
}

SongInfo GetSongInfo(const Song& song) {
    SongInfo info;
    // Assigns just the SongSettings base, leaving the tracks out.
    static_cast<SongSettings&>(info) = song;
    // Slices the Track down to its TrackInfo, so the pool is not copied.
    for (int t = 0; t < TrackCount; ++t) info.trackInfo[t] = song.track(t);
    return info;
}

// Works in two phases: the fields are stored under playGuard, then the host is called with the
// lock released. Frequency, wave and pipi have no follow-up of their own, so a caller that changes
// an instrument must load the sounds afterwards, for example with ApplyTrackSounds.
int SetSongInfo(Song& song, const SongInfo& info, unsigned flags, Host& host) {
    {
        // The sequencer may be reading these settings while the song plays.
        const std::lock_guard<std::mutex> lock(song.playGuard);
        if (flags & SongInfoGrid) {
            song.beatsPerMeasure = info.beatsPerMeasure;
            song.stepsPerBeat = info.stepsPerBeat;
        }
        // Must come before the wave group: it sets the wave numbers to 0, and with both flags set
        // the numbers from info then replace the zeros.
        if (flags & SongInfoCapacity) {
            // Pools are fixed arrays of NoteCapacity records; recreating them empties them.
            song.noteCapacity = NoteCapacity;
            for (int t = 0; t < TrackCount; ++t) {
                song.track(t).waveNumber = 0;
                ClearPool(song.track(t));
            }
            song.currentTrack = 0;
        }
        if (flags & SongInfoWait) song.wait = info.wait;
        if (flags & SongInfoRepeat) {
            song.repeatStart = info.repeatStart;
            song.repeatEnd = info.repeatEnd;
        }
        // Covers the melody tracks alone; a drum track keeps its frequency.
        if (flags & SongInfoFrequency)
            for (int t = 0; t < MelodyTrackCount; ++t) song.track(t).frequency = info.trackInfo[t].frequency;
        if (flags & SongInfoWave)
            for (int t = 0; t < TrackCount; ++t) song.track(t).waveNumber = info.trackInfo[t].waveNumber;
        if (flags & SongInfoPipi)
            for (int t = 0; t < TrackCount; ++t) song.track(t).pipi = info.trackInfo[t].pipi;
    }
    // The follow-ups, in the order of the groups, once the tick may read again.
    if (flags & SongInfoGrid) {
        host.SetHorizontalExtent(song.beatsPerMeasure * song.stepsPerBeat * 999);
        host.RebuildStrips(song.beatsPerMeasure, song.stepsPerBeat);
    }
    if (flags & SongInfoCapacity) {
        for (int t = 0; t < MelodyTrackCount; ++t) host.Sound().SetMelodyWave(t, 0, song.track(t).pipi);
        for (int s = 0; s < TrackCount - MelodyTrackCount; ++s) host.Sound().LoadDrum("Bass01", s);
    }
    if (flags & SongInfoWait) ShowSongSettings(song, host);
    return 1;
}

void ApplyTrackSounds(const Song& song, Host& host) {
    for (int t = 0; t < MelodyTrackCount; ++t)
        host.Sound().SetMelodyWave(t, song.track(t).waveNumber, song.track(t).pipi);
    for (int t = MelodyTrackCount; t < TrackCount; ++t) {
        const int drum = song.track(t).waveNumber;
        // Drum channels count from 0, so track 8 loads channel 0.
        host.Sound().LoadDrum(DrumNameTable[drum < DrumCount ? drum : 0], t - MelodyTrackCount);
    }
}

void ShowSongSettings(const Song& song, Host& host) { host.SetControlText(TrackWaitBox, WaitBoxText(song)); }

std::string WaitBoxText(const Song& song) { return std::to_string(song.wait); }

void ReleaseNotePools(Song& song) {
    for (Track& track : song.tracks) ClearPool(track);
}

// A record counts as free by its length, not its links. The search reserves nothing: until the
// caller stores a length, a second call returns the same record.
int FindFreeNote(const Song& song, int track) {
    const Track& tr = song.track(track);
    for (int i = 0; i < NoteCapacity; ++i)
        if (tr.pool[i].length == 0) return i;
    return NoLink;
}

// Counts by following the links, whereas CountPoolUsage looks at the lengths of the whole pool.
int CountNotes(const Song& song, int track) {
    const Track& tr = song.track(track);
    int count = 0;
    for (int r = tr.first; r != NoLink; r = tr.pool[r].next) ++count;
    return count;
}

// Relies on the list being sorted by x, as both loops stop at the first event past their bound.
// Events at 0, 4, 8 and 12 with the range 4 to 8 give 2.
int CountNotes(const Song& song, int track, int from, int to) {
    const Track& tr = song.track(track);
    int r = tr.first;
    while (r != NoLink && tr.pool[r].x < from) r = tr.pool[r].next;
    int count = 0;
    for (; r != NoLink && tr.pool[r].x <= to; r = tr.pool[r].next) ++count;
    return count;
}

PoolUsage CountPoolUsage(const Song& song, int track) {
    PoolUsage usage;
    // The conditional selects which of the two counters is incremented.
    for (const Note& note : song.track(track).pool) (note.length != 0 ? usage.used : usage.free)++;
    return usage;
}

// Leaves r's own links as they are, so a reader already standing on r still finds its way to the
// rest of the list.
void UnlinkNote(Track& track, int r) {
    Note& e = track.pool[r];
    if (e.prev == NoLink)
        track.first = e.next;
    else
        track.pool[e.prev].next = e.next;
    if (e.next != NoLink) track.pool[e.next].prev = e.prev;
}

// Does not look at x: the caller must choose `after` so that the list stays sorted, since the
// searches depend on it.
void LinkNoteAfter(Track& track, int r, int after) {
    Note& e = track.pool[r];
    e.prev = static_cast<std::int16_t>(after);
    e.next = after == NoLink ? track.first : track.pool[after].next;
    // The new record is complete before the forward chain reaches it.
    if (e.next != NoLink) track.pool[e.next].prev = static_cast<std::int16_t>(r);
    // This last store makes r visible. A reader following next links sees the list either without
    // r or with r fully linked.
    if (after == NoLink)
        track.first = static_cast<std::int16_t>(r);
    else
        track.pool[after].next = static_cast<std::int16_t>(r);
}

int FirstEventAtOrAfter(const Track& track, int step) {
    int r = track.first;
    while (r != NoLink && track.pool[r].x < step) r = track.pool[r].next;
    return r;
}

int FirstEventCovering(const Track& track, int step) {
    for (int r = track.first; r != NoLink; r = track.pool[r].next) {
        const Note& e = track.pool[r];
        // The end is exclusive: an event at 8 with length 4 covers steps 8 to 11, not 12.
        if (e.x <= step && step < e.x + e.length) return r;
    }
    return NoLink;
}

// Tests just the first event at or after x, which must match both step and key. Returns 1 when the
// song changed, 0 when nothing matched.
int RemoveOrShortenNote(Song& song, int x, int key, bool pressNoteStretch) {
    Track& track = song.current();
    const int r = FirstEventAtOrAfter(track, x);
    if (r == NoLink) return 0;
    Note& e = track.pool[r];
    if (e.x != x || e.key != key) return 0;
    if (pressNoteStretch) {
        // A length of 4 drops to 3 and the note stays; a length of 1 drops to 0, which marks the
        // record free, and it goes on to be unlinked.
        --e.length;
        if (e.length >= 1) return 1;
    } else {
        e.length = 0;
    }
    UnlinkNote(track, r);
    return 1;
}

int RemoveEventAt(Song& song, int x) {
    Track& track = song.current();
    const int r = FirstEventAtOrAfter(track, x);
    if (r == NoLink || track.pool[r].x != x) return 0;
    // Both steps are needed: the zero length frees the record for FindFreeNote, and unlinking
    // takes it out of the list.
    track.pool[r].length = 0;
    UnlinkNote(track, r);
    return 1;
}

namespace {

// The highest and lowest track of the current track's group.
void CurrentGroup(const Song& song, int& high, int& low) {
    // Gives tracks 0 to 7 for a melody track and 8 to 15 for a drum track.
    low = song.currentTrack < MelodyTrackCount ? 0 : MelodyTrackCount;
    high = low + MelodyTrackCount - 1;
}

}  // namespace

// The preferred track is tried first and may lie outside the current group; a value out of range,
// such as -1, skips that step. Then the group is searched from its highest track down, so the
// higher of two matching tracks wins.
int FindTrackWithNoteAt(const Song& song, int x, int key, int preferredTrack) {
    if (preferredTrack >= 0 && preferredTrack < TrackCount) {
        const Track& pref = song.track(preferredTrack);
        const int r = FirstEventCovering(pref, x);
        if (r != NoLink && pref.pool[r].key == key) return preferredTrack;
    }
    int high = 0, low = 0;
    CurrentGroup(song, high, low);
    for (int t = high; t >= low; --t) {
        const Track& track = song.track(t);
        const int r = FirstEventCovering(track, x);
        if (r != NoLink && track.pool[r].key == key) return t;
    }
    return -1;
}

// Differs from FindTrackWithNoteAt in that the preferred track matches with whatever key its event
// has, NoValue excepted; the other tracks must match key. The span is inclusive: x 8 with length 4
// gives from 8, to 11. On -1, from and to are left untouched.
int FindNoteSpanAt(const Song& song, int x, int key, int preferredTrack, int& from, int& to) {
    if (preferredTrack >= 0 && preferredTrack < TrackCount) {
        const Track& pref = song.track(preferredTrack);
        const int r = FirstEventCovering(pref, x);
        if (r != NoLink && pref.pool[r].key != NoValue) {
            from = pref.pool[r].x;
            to = pref.pool[r].x + pref.pool[r].length - 1;
            return preferredTrack;
        }
    }
    int high = 0, low = 0;
    CurrentGroup(song, high, low);
    for (int t = high; t >= low; --t) {
        const Track& track = song.track(t);
        const int r = FirstEventCovering(track, x);
        if (r != NoLink && track.pool[r].key == key) {
            from = track.pool[r].x;
            to = track.pool[r].x + track.pool[r].length - 1;
            return t;
        }
    }
    return -1;
}

// Tells how many steps x lies behind the head of a note that covers it, looking back at most n
// steps. With a head at 8, length 4, x 10 and n 3 the result is 2; with n 1 it is -1.
int NoteHeadOffset(const Song& song, int x, int n) {
    const Track& track = song.current();
    for (int r = track.first; r != NoLink; r = track.pool[r].next) {
        const Note& e = track.pool[r];
        for (int i = 0; i <= n; ++i)
            if (e.x == x - i && x < e.x + e.length) return i;
        // The list is sorted by x, so no later event can match.
        if (e.x > x + n) break;
    }
    return -1;
}

}  // namespace tav::song
