// SPDX-License-Identifier: GPL-3.0-or-later
// The playback sequencer: the play position, the next event of every track and the tick.
#pragma once
#include <array>
#include <cstdint>

#include "song/song.h"
#include "sound/channel_table.h"

namespace tav::sound {

// What the tick reads of the preferences and the view.
struct PlaybackPreferences {
    bool metronome = false;
    bool smoothScroll = false;
    int noteWidth = 16;  // 4..16
};

// What a tick asks of the world around the mixer.
struct TickResult {
    int click = 0;        // 0 none, 1 the measure click "METRO01", 2 the beat click "METRO02"
    bool scroll = false;  // the view should scroll to scrollX
    int scrollX = 0;
    int measure = 0;  // the step just played: measure and step within the measure
    int step = 0;
};

// The sequencer's position state. Seek runs on the UI thread and the tick on the audio
// thread, never at the same time: both hold the song's playGuard (the audio thread only
// try_locks it).
class Sequencer {
public:
    // For every track the first event at or after `position`; playPosition = position.
    // Sounding notes and remainingSteps are not touched.
    void SeekPlayback(const song::Song& song, int position);

    // Plays the events of step playPosition on all sixteen tracks, releases melody notes
    // whose length ran out and moves to the next step, wrapping from repeatEnd to
    // repeatStart. `nowMs` is the playback clock for the view-follow throttle.
    TickResult SequencerTick(const song::Song& song, ChannelTable& table,
                             const PlaybackPreferences& prefs, std::uint32_t nowMs);

    int playPosition = 0;
    std::array<std::int16_t, song::TrackCount> nextNote{};
    std::array<std::int32_t, MelodyTracks> remainingSteps{};
    // Tracks whose bit is clear play as muted in addition to the song's mute flags
    // (rendering single tracks).
    std::uint16_t audibleTracks = 0xFFFF;
    // False to ignore the song's mute flags (offline rendering).
    bool useSongMutes = true;

private:
    bool Muted(const song::Song& song, int track) const;

    std::uint32_t lastViewUpdate = 0;
    bool viewUpdated = false;  // no view scroll made yet: the first one is never throttled
};

}  // namespace tav::sound
