// SPDX-License-Identifier: GPL-3.0-or-later
// Offline rendering of a song through the playback engine, and how long a render runs.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "song/song.h"
#include "sound/instrument_source.h"
#include "sound/resampler.h"

namespace tav::sound {

// Where a single-pass render stops playing the song.
enum class RenderUntil {
    Auto,       // at the repeat end or the last event's end rounded up to a measure, if earlier
    RepeatEnd,  // at the repeat end
};

struct RenderOptions {
    int passes = 1;         // pass 0: steps 0..end-1; each further pass the repeat range
    int sampleRate = 48000;
    int tailMs = 500;       // after the last step every melody note is released, then this much
    std::uint16_t audibleTracks = 0xFFFF;  // tracks whose bit is clear are silent (stems)
    Resampler resampler = Resampler::Sinc;
    RenderUntil until = RenderUntil::Auto;  // only a single pass; more passes end at the repeat end
    // false: the samples may go beyond -1..1 where the engine's last guard would clamp them,
    // for a sink that clamps every sample itself (the guard would be done twice).
    bool clampOutput = true;
};

// The step after the song's last event (the largest x + length of every track), 0 without
// events. Bounded walk: a corrupt link cannot loop.
std::int64_t LastEventEnd(const song::SongBlock& song);
// The steps the render plays before the tail: with one pass and RenderUntil::Auto the repeat
// end or LastEventEnd rounded up to a whole measure, whichever is smaller; else the repeat end
// for the first pass plus the repeat range for each further pass. At least 1.
std::int64_t RenderSteps(const song::SongBlock& song, const RenderOptions& options);
// Frames the render will produce for song and options (steps and tail); 0 for invalid options.
std::int64_t RenderFrameCount(const song::SongBlock& song, const RenderOptions& options);

// Receives the rendered audio in blocks of interleaved float stereo; returns false to cancel.
using RenderSink = std::function<bool(std::span<const float> frames)>;

// Plays song through a fresh engine at options.sampleRate with every track's instrument loaded
// from `source`, handing the frames to sink. The song's mute flags are ignored (use
// audibleTracks). Returns false when the sink cancelled or the options are out of range.
// Any thread that owns song (the render has its own engine).
bool RenderSong(const song::Song& song, const InstrumentSource& source,
                const RenderOptions& options, const RenderSink& sink);

}  // namespace tav::sound
