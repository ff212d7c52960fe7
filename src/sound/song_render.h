// SPDX-License-Identifier: GPL-3.0-or-later
// Offline rendering of a song through the playback engine, and writing it as a WAV file.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "song/song.h"
#include "sound/instrument_source.h"
#include "sound/resampler.h"

namespace tav::sound {

struct RenderOptions {
    int passes = 1;         // pass 0: steps 0..repeatEnd-1; each further pass the repeat range
    int sampleRate = 48000;
    int tailMs = 500;       // after the last step every melody note is released, then this much
    std::uint16_t audibleTracks = 0xFFFF;  // tracks whose bit is clear are silent (stems)
    Resampler resampler = Resampler::Sinc;
};

// Frames the render will produce for song and options.
std::int64_t RenderFrameCount(const song::SongBlock& song, const RenderOptions& options);

// Receives the rendered audio in blocks of interleaved float stereo; returns false to cancel.
using RenderSink = std::function<bool(std::span<const float> frames)>;

// Plays song through a fresh engine at options.sampleRate with every track's instrument loaded
// from `source`, handing the frames to sink. The song's mute flags are ignored (use
// audibleTracks). Returns false when the sink cancelled or the options are out of range.
// Any thread that owns song (the render has its own engine).
bool RenderSong(const song::Song& song, const InstrumentSource& source,
                const RenderOptions& options, const RenderSink& sink);

// Frame gain of a WAV render (1 = unchanged), by frame number from the start.
using RenderGain = std::function<float(std::int64_t frame)>;
// Told the frames written so far after each block; returns false to cancel.
using RenderProgress = std::function<bool(std::int64_t framesWritten)>;

enum class WavWriteResult { Done, Cancelled, CannotWrite, BadOptions };

// Renders to a 16-bit stereo WAV file at path through a temporary file in the same folder,
// which replaces the target only when complete and is removed otherwise. An empty gain leaves
// the samples as rendered; an empty progress never cancels. BadOptions also covers a song too
// long for a WAV file. Any thread that owns song.
WavWriteResult WriteSongWav(const song::Song& song, const InstrumentSource& source,
                            const RenderOptions& options, const std::string& path,
                            const RenderGain& gain = {}, const RenderProgress& progress = {});

// WriteSongWav without gain or progress; false when the file cannot be written.
bool RenderSongToWav(const song::Song& song, const InstrumentSource& source,
                     const RenderOptions& options, const std::string& path);

}  // namespace tav::sound
