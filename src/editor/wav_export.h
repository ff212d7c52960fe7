// SPDX-License-Identifier: GPL-3.0-or-later
// Exporting the song as audio through the playback engine: repeats, a fade-out over the last
// pass, one file per track, the file format, the rate conversion and loudness normalizing.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "song/settings.h"
#include "song/song.h"
#include "sound/audio_file.h"
#include "sound/instrument_source.h"
#include "sound/resampler.h"
#include "sound/song_audio_file.h"
#include "sound/song_render.h"

namespace tav::editor {

inline constexpr int MaxExtraRepeats = 999;

// What the user chose in the export dialog.
struct WavExportOptions {
    int extraRepeats = 0;     // 0..MaxExtraRepeats: repeat-range passes after the first pass
    bool fadeOut = false;     // fade linearly to silence over the last pass
    bool stems = false;       // one file per track that holds events, instead of the mix
    int sampleRate = 48000;   // Hz, 8000..192000
    sound::AudioFormat format = sound::AudioFormat::Wav;
    sound::SampleBits bits = sound::SampleBits::Int16;  // WAV and FLAC
    sound::Resampler resampler = sound::Resampler::Sinc;
    bool normalize = false;   // to -14 LUFS, true peak at most -1 dBFS
    // Not chosen in the dialog: the title and artist tags (from the MIDI export's texts).
    sound::AudioTags tags;
};

// The export's outcome is the render's: what it wrote, or why it did not.
using WavExportResult = sound::AudioWriteResult;

// The export's choices kept in the settings file, and back; names that are not known there
// give the defaults.
WavExportOptions WavExportOptionsFrom(const song::AudioExportDefaults& stored);
song::AudioExportDefaults StoredWavExportOptions(const WavExportOptions& options);

// The render options of an export (passes = 1 + extraRepeats, the render's usual tail, the
// chosen rate conversion).
sound::RenderOptions RenderOptionsFor(const WavExportOptions& options);
// How the export stores its audio (format, bits, tags, normalize; no fade).
sound::AudioFileOptions FileOptionsFor(const WavExportOptions& options);
// What an export with these options would write, and whether it can start.
sound::RenderLength CheckWavExport(const song::SongBlock& song, const WavExportOptions& options);
// "m:ss" of a length in seconds, rounded to the nearest second ("0:02", "63:07").
std::string MinutesSeconds(double seconds);
// The dialog's length line for these options: "Length: m:ss" (per file with one file per
// track), or the message of what stops the export.
std::string WavExportLengthText(const song::SongBlock& song, const WavExportOptions& options);
// The resolution a format can store: FLAC has no float samples and takes 24 bits instead.
sound::SampleBits BitsFor(sound::AudioFormat format, sound::SampleBits bits);

// Where an export goes and in which format, from the save dialog's answer: a file name with a
// known extension (.wav .flac .ogg .mp3, any case) takes its format; any other gets the
// extension of the format of the dialog's filter appended.
struct ExportTarget {
    std::string path;
    sound::AudioFormat format = sound::AudioFormat::Wav;
};
ExportTarget ExportTargetFor(const std::string& chosen, sound::AudioFormat filterFormat);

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

// Renders the song to `path` as a stereo file in the options' format (or, with stems, to one
// StemPath per track of StemTracks), each written through a temporary file that replaces the target only
// when complete. Cancelling or failing leaves no partial file behind; stems written before a
// cancel or failure are removed too. `written` receives the files written. UI thread (the
// song must not change meanwhile).
WavExportResult ExportWav(const song::Song& song, const sound::InstrumentSource& source,
                          const WavExportOptions& options, const std::string& path,
                          const WavProgress& progress, std::vector<std::string>* written = nullptr);

}  // namespace tav::editor
