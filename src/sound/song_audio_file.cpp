// SPDX-License-Identifier: GPL-3.0-or-later
// Song to audio file: the checks before a render, the fade and gain, the two normalizing
// passes and the temporary that becomes the file.
#include "sound/song_audio_file.h"

#include <algorithm>
#include <vector>

#include "song/file_texts.h"
#include "song/safe_file.h"
#include "song/text_table.h"
#include "sound/loudness.h"
#include "sound/sample_convert.h"

namespace tav::sound {

namespace {

// The fade of frames [first, first + count) of a block, applied in place in up to three runs:
// untouched before the range, a ramp inside it, silence after it.
void ApplyFade(std::span<float> samples, std::int64_t first, FrameRange fade) {
    // Without this an empty range would reach the fill below, which silences everything after the
    // fade's end.
    if (fade.end <= fade.start) return;
    const auto count = static_cast<std::int64_t>(samples.size() / 2);
    // The fade's bounds as frames of this block. With a fade of 1000 to 3000 and blocks of 1024
    // frames, the block at 0 ramps over frames 1000..1023, the one at 1024 throughout, and the one
    // at 2048 up to frame 952, followed by silence.
    const std::int64_t rampFrom = std::clamp(fade.start - first, std::int64_t{0}, count);
    const std::int64_t rampTo = std::clamp(fade.end - first, std::int64_t{0}, count);
    if (rampTo > rampFrom) {
        const double length = static_cast<double>(fade.end - fade.start);
        GainRamp ramp;
        // The start comes from the absolute frame, so rounding errors don't add up from block to
        // block. In the example above the block at 1024 starts at 1 - 24 / 2000 = 0.988.
        ramp.start = static_cast<float>(1.0 - static_cast<double>(first + rampFrom - fade.start) / length);
        ramp.step = static_cast<float>(-1.0 / length);
        ApplyGain(samples.subspan(static_cast<std::size_t>(rampFrom) * 2,
                                  static_cast<std::size_t>(rampTo - rampFrom) * 2),
                  ramp);
    }
    // rampTo falls short of the block's end only where the fade has ended.
    std::fill(samples.begin() + rampTo * 2, samples.end(), 0.0f);
}

// A track whose list has a first link counts as having events; the links are not followed.
bool HasEvents(const song::SongBlock& song) {
    return std::any_of(song.tracks.begin(), song.tracks.end(),
                       [](const song::Track& t) { return t.first != song::NoLink; });
}

// Renders with fade and gain applied, handing each processed block to `take`.
bool RenderProcessed(const song::Song& song, const InstrumentSource& source, const RenderOptions& render,
                     const AudioFileOptions& file, double gain,
                     const std::function<bool(std::span<const float>)>& take) {
    // Lives across the callbacks, so its memory is reused from block to block.
    std::vector<float> block;
    std::int64_t frame = 0;
    // An exact comparison is enough: callers pass the literal 1.0 when no gain is wanted.
    const bool scale = gain != 1.0;
    const GainRamp constant{static_cast<float>(gain), 0.0f};
    const bool fades = file.fade.end > file.fade.start;
    return RenderSong(song, source, render, [&](std::span<const float> samples) {
        // With nothing to apply, the engine's block goes through without a copy; `frame` may stand
        // still, since only the fade uses it.
        if (!fades && !scale) return take(samples);
        // The engine's samples are read-only, so fade and gain work on a copy.
        block.assign(samples.begin(), samples.end());
        ApplyFade(block, frame, file.fade);
        if (scale) ApplyGain(block, constant);
        frame += static_cast<std::int64_t>(samples.size() / 2);
        return take(block);
    });
}

}  // namespace

AudioTags AudioTagsFor(const song::MidiExportDefaults& midi, int year) {
    // Default settings are built for the given year just to compare the stored title and author
    // with them.
    const song::MidiExportDefaults placeholder = song::DefaultSettings(year).midiExport;
    AudioTags tags;
    // The placeholder author names no one, whatever year it was written in.
    const std::string anonymous = placeholder.author.substr(0, placeholder.author.rfind(' '));
    if (midi.title != placeholder.title) tags.title = midi.title;
    // Searching backwards from position 0 tests for a prefix: an author that starts with the
    // placeholder's text before its last space leaves the artist empty.
    if (midi.author.rfind(anonymous, 0) != 0) tags.artist = midi.author;
    return tags;
}

// Errors without a result of their own become CannotWrite.
AudioWriteResult WriteFailure(const song::SafeFileWriter& writer) {
    switch (writer.Error()) {
    case song::SafeFileError::NotRegularFile: return AudioWriteResult::NotRegularFile;
    case song::SafeFileError::DiskFull: return AudioWriteResult::DiskFull;
    case song::SafeFileError::CannotCreate: return AudioWriteResult::FolderNotWritable;
    default: return AudioWriteResult::CannotWrite;
    }
}

// The switch has no default, so Done and Cancelled leave it and return an empty text.
std::string_view AudioWriteMessage(AudioWriteResult result) {
    switch (result) {
    case AudioWriteResult::NotRegularFile: return song::StringText(song::TextNotRegularFile);
    case AudioWriteResult::DiskFull: return song::StringText(song::TextDiskFull);
    case AudioWriteResult::FolderNotWritable: return song::StringText(song::TextFolderNotWritable);
    case AudioWriteResult::CannotWrite:
        return "The audio file cannot be written. Check that the folder exists, that you may write in it "
               "and that the disk has room.";
    case AudioWriteResult::NoEvents:
        return "The song has no notes or other events, so there is nothing to render. No file was written.";
    case AudioWriteResult::TooLong:
        return "The song with these choices is too long for this file format (a WAV file holds at most "
               "4 GB). Choose fewer repeats or a lower sample rate, or write FLAC, Ogg Vorbis or MP3.";
    case AudioWriteResult::BadFormat:
        return "This file format cannot be written with these choices: MP3 takes sample rates from 8000 "
               "to 48000 Hz, Ogg Vorbis up to 192000 Hz, and FLAC stores 16 or 24 bits, not 32-bit float.";
    case AudioWriteResult::BadOptions: return "The song cannot be rendered with these options.";
    case AudioWriteResult::Done:
    case AudioWriteResult::Cancelled: break;
    }
    return {};
}

// The first check that fails decides the result. Options come first because the later checks use
// the frame count and the sample rate.
RenderLength CheckRender(const song::SongBlock& song, const RenderOptions& render, const AudioFileOptions& file) {
    RenderLength length;
    length.frames = RenderFrameCount(song, render);
    // The rate has not been checked yet, so a rate of 0 must not reach the division.
    length.seconds = render.sampleRate > 0 ? static_cast<double>(length.frames) / render.sampleRate : 0.0;
    // RenderFrameCount() gives 0 for options out of range. Valid ones give at least 8 frames: one
    // step of wait 1 at 8000 Hz is 8000 / 1000.
    if (length.frames <= 0) {
        length.check = AudioWriteResult::BadOptions;
    } else if (!HasEvents(song)) {
        length.check = AudioWriteResult::NoEvents;
    } else if (!FormatTakesRate(file.format, file.bits, render.sampleRate)) {
        length.check = AudioWriteResult::BadFormat;
    } else if (length.frames > MaxFileFrames(file.format, file.bits)) {
        length.check = AudioWriteResult::TooLong;
    }
    return length;
}

std::optional<double> MeasureNormalizeGain(const song::Song& song, const InstrumentSource& source,
                                           const RenderOptions& render, const AudioFileOptions& file,
                                           const std::function<bool(std::int64_t frames)>& tick) {
    LoudnessMeter meter(render.sampleRate);
    // Without a working meter the gain is 1.0, so the song is written at its own level.
    if (!meter.ok()) return 1.0;
    std::int64_t frames = 0;
    // Measured at gain 1.0 but with the fade, so the figures describe the audio that the second
    // pass scales.
    const bool rendered = RenderProcessed(song, source, render, file, 1.0, [&](std::span<const float> block) {
        meter.Add(block);
        frames += static_cast<std::int64_t>(block.size() / 2);
        return !tick || tick(frames);
    });
    // The render also stops short when the options are refused; a caller that has run
    // CheckRender() can take nullopt as a cancel.
    if (!rendered) return std::nullopt;
    return NormalizeGain(meter.Figures(), NormalizeTargetLufs, NormalizeCeilingDbfs);
}

AudioWriteResult RenderToDescriptor(const song::Song& song, const InstrumentSource& source,
                                    const RenderOptions& render, const AudioFileOptions& file, int fd,
                                    double gain, const std::function<bool(std::int64_t frames)>& tick) {
    AudioFileWriter writer;
    // A failure of the system is told apart from a format that doesn't take these choices.
    if (!writer.Open(fd, file.format, file.bits, render.sampleRate, file.tags))
        return writer.OpenFailedOnSystem() ? AudioWriteResult::CannotWrite : AudioWriteResult::BadFormat;
    writer.ExpectFrames(RenderFrameCount(song, render));
    // The writer clamps every sample itself; with no fade or gain between, the engine's clamp
    // before it would change nothing.
    RenderOptions options = render;
    // With a gain or fade the engine's clamp does matter: a sample of 1.5 at gain 0.5 ends as 0.5
    // if clamped first and as 0.75 if not. The clamp is therefore dropped only when samples go
    // straight to a clamping writer.
    if (gain == 1.0 && file.fade.end <= file.fade.start && WriterClampsSamples(file.format, file.bits))
        options.clampOutput = false;
    std::int64_t frames = 0;
    // RenderProcessed() reports every stop as the same false; these flags keep the reason.
    bool writeFailed = false;
    bool cancelled = false;
    const bool rendered = RenderProcessed(song, source, options, file, gain, [&](std::span<const float> block) {
        if (!writer.Write(block)) {
            writeFailed = true;
            return false;
        }
        // Counted after the write, so progress reports only frames the writer has taken.
        frames += static_cast<std::int64_t>(block.size() / 2);
        if (tick && !tick(frames)) {
            cancelled = true;
            return false;
        }
        return true;
    });
    if (cancelled) return AudioWriteResult::Cancelled;
    if (writeFailed) return AudioWriteResult::CannotWrite;
    // Neither flag is set, so the callback stopped nothing and RenderSong() itself refused the
    // options.
    if (!rendered) return AudioWriteResult::BadOptions;
    // A failing Close() turns a complete render into CannotWrite, so Done requires both.
    return writer.Close() ? AudioWriteResult::Done : AudioWriteResult::CannotWrite;
}

AudioWriteResult WriteSongAudio(const song::Song& song, const InstrumentSource& source,
                                const RenderOptions& render, const AudioFileOptions& file,
                                const std::string& path, const AudioProgress& progress) {
    // Everything that can be refused up front is refused before a file is created.
    const RenderLength length = CheckRender(song, render, file);
    if (length.check != AudioWriteResult::Done) return length.check;
    // Normalizing renders the song twice, so a song of 480000 frames counts to 960000: the first
    // pass reports up to 480000 and the second goes on from there.
    const std::int64_t total = length.frames * (file.normalize ? 2 : 1);
    double gain = 1.0;
    if (file.normalize) {
        const auto measured = MeasureNormalizeGain(song, source, render, file, [&](std::int64_t frames) {
            return !progress || progress(frames, total);
        });
        // The options have passed CheckRender(), so a missing gain means that progress asked to
        // stop.
        if (!measured) return AudioWriteResult::Cancelled;
        gain = *measured;
    }
    // Created only after measuring, so a cancel in the first pass never touches the folder.
    song::SafeFileWriter out(path);
    if (!out.Ok()) return WriteFailure(out);
    const std::int64_t before = file.normalize ? length.frames : 0;
    const AudioWriteResult result =
        RenderToDescriptor(song, source, render, file, out.Descriptor(), gain, [&](std::int64_t frames) {
            return !progress || progress(before + frames, total);
        });
    // Returning without Commit() leaves a previous file at path as it was.
    if (result != AudioWriteResult::Done) return result;
    return out.Commit() ? AudioWriteResult::Done : WriteFailure(out);
}

}  // namespace tav::sound
