// SPDX-License-Identifier: GPL-3.0-or-later
// The sequencer tick: events of the current step, releases, display, view follow, metronome,
// and the wrap from the repeat end to the repeat start.
#include "sound/sequencer.h"

#include "sound/voicing.h"

namespace tav::sound {

namespace {
// A record outside the pool, negative ones included, gives null, which the tick takes as no event
// waiting on the track.
const song::Note* NoteAt(const song::Track& track, int record) {
    if (record < 0 || record >= song::NoteCapacity) return nullptr;
    return &track.pool[static_cast<std::size_t>(record)];
}
}  // namespace

void Sequencer::SeekPlayback(const song::Song& song, int position) {
    for (int t = 0; t < song::TrackCount; ++t)
        nextNote[static_cast<std::size_t>(t)] =
            static_cast<std::int16_t>(song::FirstEventAtOrAfter(song.track(t), position));
    playPosition = position;
}

// The two mutes are independent: audibleTracks still applies with useSongMutes off, so 0x0004
// leaves at most track 2 audible.
bool Sequencer::Muted(const song::Song& song, int track) const {
    return (useSongMutes && song.muted[static_cast<std::size_t>(track)].load(std::memory_order_relaxed) != 0) ||
           (audibleTracks & (1u << track)) == 0;
}

TickResult Sequencer::SequencerTick(const song::Song& song, ChannelTable& table,
                                    const PlaybackPreferences& prefs, std::uint32_t nowMs) {
    TickResult result;
    const int p = playPosition;
    // The fallbacks to one step and one beat keep zero or negative song values from making p % m
    // divide by zero.
    const int stepsPerBeat = song.stepsPerBeat > 0 ? song.stepsPerBeat : 1;
    const int m = song.beatsPerMeasure > 0 ? song.beatsPerMeasure * stepsPerBeat : stepsPerBeat;

    for (int t = 0; t < MelodyTracks; ++t) {
        const song::Track& track = song.track(t);
        auto& next = nextNote[static_cast<std::size_t>(t)];
        auto& remaining = remainingSteps[static_cast<std::size_t>(t)];
        const song::Note* note = NoteAt(track, next);
        if (note != nullptr && note->x == p) {
            // A muted event still sets pan and volume and moves the track on, so the track is in
            // place when unmuted.
            if (!Muted(song, t) && note->key != song::NoValue) {
                MelodyNoteOn(table, t, note->key, track.frequency, track.pipi);
                remaining = note->length;
            }
            if (note->pan != song::NoValue) SetMelodyPan(table, note->pan, t);
            if (note->volume != song::NoValue) SetMelodyVolume(table, note->volume, t);
            next = note->next;
        }
        // The starting step counts too: a note of length 2 at step 10 leaves 1 after step 10 and 0
        // after step 11, and is released at step 12. A negative count is neither released nor
        // lowered here.
        if (remaining == 0) MelodyNoteRelease(table, t, track.pipi);
        if (remaining > 0) --remaining;
    }

    for (int t = MelodyTracks; t < song::TrackCount; ++t) {
        const song::Track& track = song.track(t);
        auto& next = nextNote[static_cast<std::size_t>(t)];
        const song::Note* note = NoteAt(track, next);
        if (note == nullptr || note->x != p) continue;
        const int slot = t - MelodyTracks;
        if (note->key != song::NoValue && !Muted(song, t)) DrumNoteOn(table, note->key, slot);
        if (note->pan != song::NoValue) SetDrumPan(table, note->pan, slot);
        if (note->volume != song::NoValue) SetDrumVolume(table, note->volume, slot);
        next = note->next;
    }

    result.measure = m > 0 ? p / m : 0;
    result.step = m > 0 ? p % m : 0;

    // The step after p in 64 bits: a corrupt song may put the repeat start at the largest step.
    const std::int64_t following = std::int64_t{p} + 1;
    // Without smoothScroll only the first step of a measure asks for a scroll, and not when the
    // step after it is repeatEnd.
    if (prefs.smoothScroll || (p % m == 0 && following != song.repeatEnd)) {
        // A noteWidth of 16 gives 16 ms between scrolls, 4 gives 64 ms; the unsigned subtraction
        // below stays right when nowMs wraps.
        const std::uint32_t throttle = static_cast<std::uint32_t>(20 - prefs.noteWidth) * 4u;
        if (!viewUpdated || nowMs - lastViewUpdate >= throttle) {
            result.scroll = true;
            result.scrollX = p == song.repeatEnd ? song.repeatStart : p;
            lastViewUpdate = nowMs;
            viewUpdated = true;
        }
    }

    if (prefs.metronome && song.wait >= 8) {
        if (p % m == 0)
            result.click = 1;
        else if (p % stepsPerBeat == 0)
            result.click = 2;
    }

    if (following < song.repeatEnd) {
        playPosition = static_cast<int>(following);
    } else {
        // repeatEnd is exclusive: with a repeat from 16 to 32, step 31 is followed by 16. Each
        // nextNote is looked up again for the new position, while remainingSteps stays, so held
        // notes count down across the wrap.
        playPosition = song.repeatStart;
        for (int t = 0; t < song::TrackCount; ++t)
            nextNote[static_cast<std::size_t>(t)] =
                static_cast<std::int16_t>(song::FirstEventAtOrAfter(song.track(t), song.repeatStart));
    }
    return result;
}

}  // namespace tav::sound
