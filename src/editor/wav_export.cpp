// SPDX-License-Identifier: GPL-3.0-or-later
// WAV export: render options, fade-out, stems and streaming each file through a temporary.
#include "editor/wav_export.h"

#include <unistd.h>

namespace tav::editor {

namespace {

// The WAV sizes are 32-bit.
constexpr std::int64_t MaxWavFrames = (std::int64_t{0xFFFFFFFF} - 64) / 4;

WavExportResult ExportOne(const song::Song& song, const sound::InstrumentSource& source,
                          const sound::RenderOptions& render, bool fadeOut, const std::string& path,
                          const WavProgress& progress, std::int64_t doneBefore, std::int64_t total) {
    const FramesSpan lastPass = LastPassFrames(song, render);
    sound::RenderGain gain;
    if (fadeOut) gain = [lastPass](std::int64_t frame) { return FadeGain(lastPass, frame); };
    sound::RenderProgress told;
    if (progress) told = [&](std::int64_t written) { return progress(doneBefore + written, total); };
    switch (sound::WriteSongWav(song, source, render, path, gain, told)) {
    case sound::WavWriteResult::Done: return WavExportResult::Done;
    case sound::WavWriteResult::Cancelled: return WavExportResult::Cancelled;
    case sound::WavWriteResult::CannotWrite: return WavExportResult::CannotWrite;
    case sound::WavWriteResult::BadOptions: break;
    }
    return WavExportResult::BadOptions;
}

}  // namespace

sound::RenderOptions RenderOptionsFor(const WavExportOptions& options) {
    sound::RenderOptions render;
    render.passes = 1 + options.extraRepeats;
    render.sampleRate = options.sampleRate;
    return render;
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
    const std::int64_t frames = sound::RenderFrameCount(song, render);
    if (frames <= 0) return WavExportResult::BadOptions;
    if (frames > MaxWavFrames) return WavExportResult::TooLong;

    struct Job {
        std::string path;
        std::uint16_t audible;
    };
    std::vector<Job> jobs;
    const std::vector<int> stems = options.stems ? StemTracks(song) : std::vector<int>{};
    for (int t : stems) jobs.push_back({StemPath(path, t), static_cast<std::uint16_t>(1u << t)});
    if (jobs.empty()) jobs.push_back({path, 0xFFFF});

    std::vector<std::string> done;
    const std::int64_t total = frames * static_cast<std::int64_t>(jobs.size());
    WavExportResult result = WavExportResult::Done;
    for (std::size_t i = 0; i < jobs.size() && result == WavExportResult::Done; ++i) {
        sound::RenderOptions one = render;
        one.audibleTracks = jobs[i].audible;
        result = ExportOne(song, source, one, options.fadeOut, jobs[i].path, progress,
                           frames * static_cast<std::int64_t>(i), total);
        if (result == WavExportResult::Done) done.push_back(jobs[i].path);
    }
    // A cancelled or failed set of stems is taken back whole.
    if (result != WavExportResult::Done) {
        for (const std::string& p : done) unlink(p.c_str());
        done.clear();
    }
    if (written) *written = done;
    return result;
}

}  // namespace tav::editor
