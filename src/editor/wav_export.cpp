// SPDX-License-Identifier: GPL-3.0-or-later
// Audio export: render and file options, length, fade-out and stems, written by the core's
// audio file render.
#include "editor/wav_export.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "sound/stem_render.h"

namespace tav::editor {

namespace {

std::string_view BitsName(sound::SampleBits bits) {
    switch (bits) {
    case sound::SampleBits::Int16: return "16";
    case sound::SampleBits::Int24: return "24";
    case sound::SampleBits::Float32: return "32f";
    }
    return "16";
}

}  // namespace

WavExportOptions WavExportOptionsFrom(const song::AudioExportDefaults& stored) {
    WavExportOptions o;
    o.format = sound::FormatFromName(stored.format).value_or(o.format);
    o.bits = BitsFor(o.format, sound::BitsFromName(stored.bits).value_or(o.bits));
    o.resampler = sound::ParseResampler(stored.resampler).value_or(o.resampler);
    o.normalize = stored.normalize != 0;
    o.sampleRate = std::clamp(stored.sampleRate, song::MinExportRate, song::MaxExportRate);
    return o;
}

song::AudioExportDefaults StoredWavExportOptions(const WavExportOptions& options) {
    song::AudioExportDefaults stored;
    stored.format = std::string(sound::FormatExtension(options.format).substr(1));
    stored.bits = std::string(BitsName(options.bits));
    stored.resampler = std::string(sound::ResamplerName(options.resampler));
    stored.normalize = options.normalize ? 1 : 0;
    stored.sampleRate = std::clamp(options.sampleRate, song::MinExportRate, song::MaxExportRate);
    return stored;
}

sound::RenderOptions RenderOptionsFor(const WavExportOptions& options) {
    sound::RenderOptions render;
    render.passes = 1 + options.extraRepeats;
    render.sampleRate = options.sampleRate;
    render.resampler = options.resampler;
    return render;
}

sound::AudioFileOptions FileOptionsFor(const WavExportOptions& options) {
    sound::AudioFileOptions file;
    file.format = options.format;
    file.bits = options.bits;
    file.tags = options.tags;
    file.normalize = options.normalize;
    return file;
}

sound::RenderLength CheckWavExport(const song::SongBlock& song, const WavExportOptions& options) {
    if (options.extraRepeats < 0 || options.extraRepeats > MaxExtraRepeats) {
        sound::RenderLength refused;
        refused.check = sound::AudioWriteResult::BadOptions;
        return refused;
    }
    return sound::CheckRender(song, RenderOptionsFor(options), FileOptionsFor(options));
}

std::string MinutesSeconds(double seconds) {
    const long long total = seconds > 0 ? std::llround(seconds) : 0;
    const long long s = total % 60;
    return std::to_string(total / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

std::string WavExportLengthText(const song::SongBlock& song, const WavExportOptions& options) {
    const sound::RenderLength length = CheckWavExport(song, options);
    if (length.check != sound::AudioWriteResult::Done) return std::string(sound::AudioWriteMessage(length.check));
    return "Length: " + MinutesSeconds(length.seconds) + (options.stems ? " each file" : "");
}

sound::SampleBits BitsFor(sound::AudioFormat format, sound::SampleBits bits) {
    return sound::FormatTakesBits(format, bits) ? bits : sound::SampleBits::Int24;
}

ExportTarget ExportTargetFor(const std::string& chosen, sound::AudioFormat filterFormat) {
    if (const std::optional<sound::AudioFormat> named = sound::FormatFromPath(chosen)) return {chosen, *named};
    if (chosen.empty()) return {chosen, filterFormat};
    return {chosen + std::string(sound::FormatExtension(filterFormat)), filterFormat};
}

FramesSpan LastPassFrames(const song::SongBlock& song, const sound::RenderOptions& options) {
    sound::RenderOptions steps = options;
    steps.tailMs = 0;
    FramesSpan span;
    span.end = sound::RenderFrameCount(song, steps);
    if (options.passes > 1) {
        steps.passes = options.passes - 1;
        span.start = sound::RenderFrameCount(song, steps);
    }
    return span;
}

float FadeGain(const FramesSpan& lastPass, std::int64_t frame) {
    if (frame < lastPass.start) return 1.0f;
    if (frame >= lastPass.end) return 0.0f;
    const double length = static_cast<double>(lastPass.end - lastPass.start);
    return static_cast<float>(1.0 - static_cast<double>(frame - lastPass.start) / length);
}

std::vector<int> StemTracks(const song::Song& song) {
    std::vector<int> tracks;
    for (int t = 0; t < song::TrackCount; ++t)
        if (song.track(t).first != song::NoLink) tracks.push_back(t);
    return tracks;
}

std::string StemPath(const std::string& path, int track) {
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::string letter(1, song::TrackLetters[static_cast<std::size_t>(track)]);
    if (dot == std::string::npos || dot <= nameStart) return path + "-" + letter;
    return path.substr(0, dot) + "-" + letter + path.substr(dot);
}

WavExportResult ExportWav(const song::Song& song, const sound::InstrumentSource& source,
                          const WavExportOptions& options, const std::string& path,
                          const WavProgress& progress, std::vector<std::string>* written) {
    if (options.extraRepeats < 0 || options.extraRepeats > MaxExtraRepeats || options.sampleRate < 8000 ||
        options.sampleRate > 192000 || path.empty())
        return WavExportResult::BadOptions;
    const sound::RenderOptions render = RenderOptionsFor(options);
    sound::AudioFileOptions file = FileOptionsFor(options);
    if (options.fadeOut) {
        const FramesSpan lastPass = LastPassFrames(song, render);
        file.fade = {lastPass.start, lastPass.end};
    }
    std::vector<sound::StemJob> jobs;
    const std::vector<int> stems = options.stems ? StemTracks(song) : std::vector<int>{};
    for (int t : stems) jobs.push_back({static_cast<std::uint16_t>(1u << t), StemPath(path, t)});
    sound::AudioProgress told;
    if (progress) told = [&](std::int64_t done, std::int64_t total) { return progress(done, total); };
    const WavExportResult result =
        (jobs.empty() ? sound::WriteSongAudio(song, source, render, file, path, told)
                              : sound::RenderStems(song, source, render, file, jobs, told));
    if (written) {
        written->clear();
        if (result == WavExportResult::Done) {
            if (jobs.empty()) written->push_back(path);
            for (const sound::StemJob& job : jobs) written->push_back(job.path);
        }
    }
    return result;
}

}  // namespace tav::editor
