// SPDX-License-Identifier: GPL-3.0-or-later
// Rendering a song into an audio file: format, tags, fade-out, loudness normalizing, the
// length the file will have, and the messages of a render that fails.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "song/safe_file.h"
#include "song/settings.h"
#include "song/song.h"
#include "sound/audio_file.h"
#include "sound/instrument_source.h"
#include "sound/song_render.h"

namespace tav::sound {

// Frames [start, end) of a render.
struct FrameRange {
    std::int64_t start = 0;
    std::int64_t end = 0;
};

// What Normalize aims at: integrated loudness, and the most the true peak may reach.
inline constexpr double NormalizeTargetLufs = -14.0;
inline constexpr double NormalizeCeilingDbfs = -1.0;

// The tags of an export from the MIDI export's stored title and author (the settings have no
// artist of their own): the title as the title, the author as the artist; each left out while
// it is still the placeholder a new settings file starts with. `year` as for DefaultSettings.
AudioTags AudioTagsFor(const song::MidiExportDefaults& midi, int year);

// How the rendered audio is stored.
struct AudioFileOptions {
    AudioFormat format = AudioFormat::Wav;
    SampleBits bits = SampleBits::Int16;  // WAV and FLAC
    AudioTags tags;
    // Two passes: measure, then write at -14 LUFS integrated with the true peak at most -1 dBFS.
    bool normalize = false;
    // A linear fade to silence over these frames, silence after them; an empty range: none.
    FrameRange fade;
};

enum class AudioWriteResult {
    Done,
    Cancelled,
    CannotWrite,   // the file or its temporary cannot be created, written or renamed
    NotRegularFile,     // the target is a folder, device, pipe or socket: left untouched
    DiskFull,           // no room for the file; a previous file was kept
    FolderNotWritable,  // the temporary cannot be made in the target's folder
    NoEvents,      // the song has no events: nothing to render
    TooLong,       // more frames than the format's files hold
    BadFormat,     // the format does not take this sample rate or resolution
    BadOptions,    // render options out of range
};

// The result that says why a safe writer could not create or replace its file.
AudioWriteResult WriteFailure(const song::SafeFileWriter& writer);

// The program's message for a failed render (empty for Done and Cancelled).
std::string_view AudioWriteMessage(AudioWriteResult result);

// What a render with these choices would write, for a dialog to show before it starts.
struct RenderLength {
    AudioWriteResult check = AudioWriteResult::Done;  // Done when the render can start
    std::int64_t frames = 0;                          // stereo frames, the tail included
    double seconds = 0;
};
RenderLength CheckRender(const song::SongBlock& song, const RenderOptions& render, const AudioFileOptions& file);

// Told frames done out of the total after each block; returns false to cancel. Called on the
// thread that started the render.
using AudioProgress = std::function<bool(std::int64_t done, std::int64_t total)>;

// Renders song (see RenderSong) into an audio file at path, written to a temporary in the
// same folder (song::SafeFileWriter) that replaces the target only when complete and is
// removed otherwise. An empty
// progress never cancels. Any thread that owns song; the song must not change meanwhile.
AudioWriteResult WriteSongAudio(const song::Song& song, const InstrumentSource& source,
                                const RenderOptions& render, const AudioFileOptions& file,
                                const std::string& path, const AudioProgress& progress = {});

// The normalizing gain of a render with these options (one measuring render; the fade is
// applied first). `tick` is told frames rendered and returns false to cancel; then nullopt.
std::optional<double> MeasureNormalizeGain(const song::Song& song, const InstrumentSource& source,
                                           const RenderOptions& render, const AudioFileOptions& file,
                                           const std::function<bool(std::int64_t frames)>& tick);

// One render into an already open file descriptor (a temporary): fade, then `gain`, then the
// format's conversion. `tick` as above. Any thread that owns song.
AudioWriteResult RenderToDescriptor(const song::Song& song, const InstrumentSource& source,
                                    const RenderOptions& render, const AudioFileOptions& file, int fd,
                                    double gain, const std::function<bool(std::int64_t frames)>& tick);

}  // namespace tav::sound
