// SPDX-License-Identifier: GPL-3.0-or-later
// Offline rendering through a private engine, and the length of a render.
#include "sound/song_render.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "song/drum_names.h"
#include "sound/sound_engine.h"

namespace tav::sound {

namespace {
// Also the step of progress and cancelling, since the sink is called at most once per block: about
// 21 ms at 48000 Hz.
constexpr int BlockFrames = 1024;

// These limits also keep the tail's product small: 600000 * 384000 is far below 2^63, though it
// needs more than 32 bits.
bool OptionsValid(const RenderOptions& o) {
    return o.passes >= 1 && o.passes <= 65535 && o.sampleRate >= 8000 && o.sampleRate <= 384000 &&
           o.tailMs >= 0 && o.tailMs <= 600000;
}

std::int64_t TickCount(const song::SongBlock& song, const RenderOptions& o) {
    std::int64_t first = std::max<std::int64_t>(song.repeatEnd, 1);
    if (o.passes == 1 && o.until == RenderUntil::Auto) {
        const std::int64_t measure = std::max<std::int64_t>(std::int64_t{song.beatsPerMeasure} * song.stepsPerBeat, 1);
        // Rounded up to whole measures: with 4 beats of 4 steps, an end at step 33 gives (33 + 15)
        // / 16 * 16 = 48. The repeat end still caps it, and a song without events keeps the repeat
        // end.
        const std::int64_t end = (LastEventEnd(song) + measure - 1) / measure * measure;
        if (end > 0) first = std::min(first, end);
        return first;
    }
    const std::int64_t loop = std::max<std::int64_t>(std::int64_t{song.repeatEnd} - song.repeatStart, 1);
    // The first pass runs from step 0, later ones only through the repeat range: a range of 16 to
    // 80 played 3 times is 80 + 2 * 64 = 208 steps.
    return first + (o.passes - 1) * loop;
}

// Far more frames than any WAV file holds: what an absurd song's length is counted as.
constexpr std::int64_t TooManyFrames = std::int64_t{1} << 62;

std::int64_t StepFrames(const song::SongBlock& song, const RenderOptions& o) {
    const std::int64_t wait = std::max<std::int64_t>(song.wait, 1);
    // A corrupt song's repeat range times the largest wait and rate overflows 64 bits.
    std::int64_t product = 0;
    // Multiplying first and dividing once avoids a rounding error per step: 64 steps of wait 125
    // at 48000 Hz are 64 * 125 * 48000 / 1000 = 384000 frames. The cap leaves room to add the tail
    // without overflow.
    if (__builtin_mul_overflow(TickCount(song, o), wait, &product) ||
        __builtin_mul_overflow(product, std::int64_t{o.sampleRate}, &product) || product / 1000 > TooManyFrames)
        return TooManyFrames;
    return product / 1000;
}

}  // namespace

std::int64_t LastEventEnd(const song::SongBlock& song) {
    std::int64_t end = 0;
    for (const song::Track& track : song.tracks) {
        std::int16_t r = track.first;
        // The list is linked by pool index. An index outside the pool ends the walk, and the step
        // count ends it when damaged links form a circle.
        for (int walked = 0; r >= 0 && r < song::NoteCapacity && walked < song::NoteCapacity; ++walked) {
            const song::Note& n = track.pool[static_cast<std::size_t>(r)];
            // A length below 1 counts as one step, so an event at step 40 with length 0 ends at
            // 41.
            end = std::max(end, std::int64_t{n.x} + std::max<int>(n.length, 1));
            r = n.next;
        }
    }
    return end;
}

std::int64_t RenderSteps(const song::SongBlock& song, const RenderOptions& options) {
    return TickCount(song, options);
}

std::int64_t RenderFrameCount(const song::SongBlock& song, const RenderOptions& options) {
    if (!OptionsValid(options)) return 0;
    return StepFrames(song, options) + std::int64_t{options.tailMs} * options.sampleRate / 1000;
}

bool RenderSong(const song::Song& song, const InstrumentSource& source, const RenderOptions& options,
                const RenderSink& sink) {
    if (!OptionsValid(options)) return false;
    auto engine = std::make_unique<SoundEngine>(song, source, options.resampler, SoundEngine::ResamplerChoice::Fixed);
    engine->SetOutputRate(options.sampleRate);
    engine->SetOutputClamp(options.clampOutput);
    engine->LoadWaveBank();
    for (int t = 0; t < song::TrackCount; ++t) {
        const song::Track& track = song.track(t);
        if (!song::IsDrumTrack(t)) {
            engine->SetMelodyWave(t, track.waveNumber, track.pipi);
        } else {
            // A wave number beyond the drum table falls back to drum 0, keeping the lookup in
            // range.
            const int drum = track.waveNumber < song::DrumCount ? track.waveNumber : 0;
            // Drum tracks follow the melody tracks, so the subtraction numbers them from 0.
            engine->LoadDrum(song::DrumNameTable[static_cast<std::size_t>(drum)], t - song::MelodyTrackCount);
        }
    }
    engine->SetAudibleTracks(options.audibleTracks, false);
    engine->StartPlayback(0);

    std::vector<float> block(static_cast<std::size_t>(BlockFrames) * 2);
    // The output lags the mix by the limiter's look-ahead: its first frames are dropped and
    // as many more rendered at the end, so frame 0 is the song's first step.
    std::int64_t skip = engine->outputLatency();
    // Both calls share `skip`. With a latency of 64, the first block of 1024 frames passes on 960,
    // starting at float 128.
    const auto renderFrames = [&](std::int64_t frames) {
        while (frames > 0) {
            const int n = static_cast<int>(std::min<std::int64_t>(frames, BlockFrames));
            engine->Render(block.data(), n);
            engine->CollectGarbage();
            const int dropped = static_cast<int>(std::min<std::int64_t>(skip, n));
            skip -= dropped;
            // A block dropped whole is not handed on, so the sink never gets an empty span.
            if (dropped < n &&
                !sink(std::span<const float>(block.data() + 2 * dropped, static_cast<std::size_t>(n - dropped) * 2)))
                return false;
            frames -= n;
        }
        return true;
    };
    if (!renderFrames(StepFrames(song, options))) return false;
    engine->StopPlayback(false);
    engine->ReleaseAllVoices();
    // The extra latency makes up for the frames dropped at the start, so the sink receives exactly
    // RenderFrameCount() frames.
    return renderFrames(std::int64_t{options.tailMs} * options.sampleRate / 1000 + engine->outputLatency());
}

}  // namespace tav::sound
