// SPDX-License-Identifier: GPL-3.0-or-later
// Exporting the song as WAV audio through the playback engine: repeats, a fade-out over the
// last pass and one file per track.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "song/song.h"
#include "sound/instrument_source.h"
#include "sound/song_render.h"

namespace tav::editor {

inline constexpr int MaxExtraRepeats = 999;

// What the user chose in the export dialog.
struct WavExportOptions {
    int extraRepeats = 0;     // 0..MaxExtraRepeats: repeat-range passes after the first pass
    bool fadeOut = false;     // fade linearly to silence over the last pass
    bool stems = false;       // one file per track that holds events, instead of the mix
    int sampleRate = 48000;   // Hz, 8000..192000
};

enum class WavExportResult { Done, Cancelled, CannotWrite, TooLong, BadOptions };

// The render options of an export (passes = 1 + extraRepeats, the render's usual tail).
sound::RenderOptions RenderOptionsFor(const WavExportOptions& options);

// Where the last pass lies in the rendered frames: [start, end).
struct FramesSpan {
    std::int64_t start = 0;
    std::int64_t end = 0;
};
FramesSpan LastPassFrames(const song::SongBlock& song, const sound::RenderOptions& options);
// Gain of frame `frame` under the fade-out: 1 before the last pass, falling linearly to 0 at
// its end, 0 in the tail after it.
float FadeGain(const FramesSpan& lastPass, std::int64_t frame);

// The tracks that hold at least one event, in track order: the stems an export writes.
std::vector<int> StemTracks(const song::Song& song);
// The file of track t's stem: "-" and the track's letter before the extension of `path`
// ("/x/song.wav" becomes "/x/song-Q.wav"); appended when the file name has no extension.
std::string StemPath(const std::string& path, int track);

// Reports progress as frames done out of total; returns false to cancel. UI thread.
using WavProgress = std::function<bool(std::int64_t done, std::int64_t total)>;

// Renders the song to `path` as a 16-bit stereo WAV file (or, with stems, to one StemPath per
// track of StemTracks), each written through a temporary file that replaces the target only
// when complete. Cancelling or failing leaves no partial file behind; stems written before a
// cancel or failure are removed too. `written` receives the files written. UI thread (the
// song must not change meanwhile).
WavExportResult ExportWav(const song::Song& song, const sound::InstrumentSource& source,
                          const WavExportOptions& options, const std::string& path,
                          const WavProgress& progress, std::vector<std::string>* written = nullptr);

}  // namespace tav::editor
