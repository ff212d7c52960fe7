// SPDX-License-Identifier: GPL-3.0-or-later
// WAV export: render options, fade-out, stems and streaming each file through a temporary.
#include "ui/wav_export.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>

namespace tav::ui {

namespace {

// The WAV sizes are 32-bit.
constexpr std::int64_t MaxWavFrames = (std::int64_t{0xFFFFFFFF} - 64) / 4;
// 12 bytes of RIFF header, 24 of format chunk and 8 of data chunk header.
constexpr std::size_t HeaderSize = 44;

// Stores the low 16 bits, low byte first, whatever the host's byte order: 0x1234 becomes 34 12.
// Higher bits are cut off, which lets PutLe32 pass its value unshifted for the first half.
void PutLe16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
void PutLe32(std::uint8_t* p, std::uint32_t v) {
    PutLe16(p, v);
    PutLe16(p + 2, v >> 16);
}

// The RIFF size counts everything after its own field, hence 36 more than the data. The sum must
// fit 32 bits: MaxWavFrames is 1073741807, giving 4294967228 data bytes and 4294967264 with the
// 36.
std::array<std::uint8_t, HeaderSize> WavHeader(int rate, std::uint32_t dataBytes) {
    std::array<std::uint8_t, HeaderSize> h{};
    std::copy_n("RIFF", 4, h.begin());
    PutLe32(&h[4], 36 + dataBytes);
    std::copy_n("WAVEfmt ", 8, h.begin() + 8);
    PutLe32(&h[16], 16);
    PutLe16(&h[20], 1);  // PCM
    PutLe16(&h[22], 2);  // stereo
    PutLe32(&h[24], static_cast<std::uint32_t>(rate));
    // Bytes per second: a frame is two 16-bit samples, four bytes, so 44100 Hz gives 176400.
    PutLe32(&h[28], static_cast<std::uint32_t>(rate) * 4);
    PutLe16(&h[32], 4);
    PutLe16(&h[34], 16);
    std::copy_n("data", 4, h.begin() + 36);
    PutLe32(&h[40], dataBytes);
    return h;
}

// write() may take only part of the data, so the loop continues from where it stopped; a call
// interrupted by a signal is repeated.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// A file written under a temporary name and renamed over its target only when complete;
// removed when abandoned.
class PendingFile {
public:
    // The temporary lies in the target's directory, so the later rename stays on one file system.
    // mkstemp replaces the six X in temp_ itself, which then holds the real name.
    explicit PendingFile(const std::string& path) : path_(path), temp_(path + ".XXXXXX") {
        fd_ = mkstemp(temp_.data());
        created_ = fd_ >= 0;
    }
    ~PendingFile() {
        if (fd_ >= 0) close(fd_);
        if (created_ && !committed_) unlink(temp_.c_str());
    }
    bool ok() const { return fd_ >= 0; }
    bool Write(const std::uint8_t* data, std::size_t size) { return fd_ >= 0 && WriteAll(fd_, data, size); }
    // Syncs before renaming, so the target name does not appear ahead of its data. The descriptor
    // is closed even if the sync failed, and set to -1 so that the destructor does not close it
    // again. After any failure committed_ stays false and the destructor removes the temporary.
    bool Commit() {
        if (fd_ < 0) return false;
        bool good = fsync(fd_) == 0;
        good = close(fd_) == 0 && good;
        fd_ = -1;
        if (!good) return false;
        // mkstemp makes the file private; an exported WAV gets the usual permissions.
        const mode_t mask = umask(0);
        // The mask can only be read by setting it, so the old value is put back at once.
        umask(mask);
        // A mask of 022 gives 0644.
        chmod(temp_.c_str(), 0666 & ~mask);
        committed_ = std::rename(temp_.c_str(), path_.c_str()) == 0;
        return committed_;
    }

private:
    std::string path_;
    std::string temp_;
    int fd_ = -1;
    bool created_ = false;
    bool committed_ = false;
};

// Writes one file. The header goes first, with its size taken from the frame count computed in
// advance, so the render must deliver exactly that many frames. Every early return leaves the
// target untouched, since PendingFile drops its temporary. doneBefore is the number of frames in
// the files already finished.
WavExportResult ExportOne(const song::Song& song, const sound::InstrumentSource& source,
                          const sound::RenderOptions& render, bool fadeOut, const std::string& path,
                          const WavProgress& progress, std::int64_t doneBefore, std::int64_t total) {
    const std::int64_t frames = sound::RenderFrameCount(song, render);
    const FramesSpan lastPass = LastPassFrames(song, render);
    PendingFile file(path);
    if (!file.ok()) return WavExportResult::CannotWrite;
    const auto header = WavHeader(render.sampleRate, static_cast<std::uint32_t>(frames * 4));
    if (!file.Write(header.data(), header.size())) return WavExportResult::CannotWrite;

    std::vector<std::uint8_t> bytes;
    std::int64_t frame = 0;
    bool writeFailed = false;
    bool cancelled = false;
    // Returning false from the callback ends the render; the two flags record why, as the render's
    // own result cannot tell a cancel from a write error.
    const bool rendered = sound::RenderSong(song, source, render, [&](std::span<const float> samples) {
        bytes.resize(samples.size() * 2);
        for (std::size_t i = 0; i < samples.size(); i += 2) {
            // Samples are interleaved left and right, so i / 2 is the frame within this block and
            // both channels get the same gain.
            const float gain = fadeOut ? FadeGain(lastPass, frame + static_cast<std::int64_t>(i / 2)) : 1.0f;
            for (std::size_t c = 0; c < 2; ++c) {
                // Clamping comes before the conversion, as a louder value would not fit 16 bits:
                // 1.0 becomes 32767, 1.2 as well.
                const float v = std::clamp(samples[i + c] * gain, -1.0f, 1.0f);
                const auto s = static_cast<std::int16_t>(std::lrint(v * 32767.0f));
                PutLe16(&bytes[2 * (i + c)], static_cast<std::uint16_t>(s));
            }
        }
        frame += static_cast<std::int64_t>(samples.size() / 2);
        if (!file.Write(bytes.data(), bytes.size())) {
            writeFailed = true;
            return false;
        }
        if (progress && !progress(doneBefore + frame, total)) {
            cancelled = true;
            return false;
        }
        return true;
    });
    if (cancelled) return WavExportResult::Cancelled;
    if (writeFailed) return WavExportResult::CannotWrite;
    // The header already states the size, so a file with another frame count is not committed.
    if (!rendered || frame != frames) return WavExportResult::BadOptions;
    return file.Commit() ? WavExportResult::Done : WavExportResult::CannotWrite;
}

}  // namespace

sound::RenderOptions RenderOptionsFor(const WavExportOptions& options) {
    sound::RenderOptions render;
    render.passes = 1 + options.extraRepeats;
    render.sampleRate = options.sampleRate;
    return render;
}

// Measures without the tail. The end is the length of all passes, the start the length of all but
// the last: if one pass takes 100000 frames and two take 180000, the span is 100000 to 180000.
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

// Falls in a straight line: in a span from 1000 to 2000, frame 1500 gets 0.5. From the end on the
// gain is 0, so the tail is silent. The two early returns also catch an empty span, so length is
// not zero in the division.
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

// Puts the letter before the extension: with letter X, "a/song.wav" becomes "a/song-X.wav". A dot
// in a directory name or at the start of the file name is no extension, so "a.b/song" becomes
// "a.b/song-X".
std::string StemPath(const std::string& path, int track) {
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::string letter(1, song::TrackLetters[static_cast<std::size_t>(track)]);
    if (dot == std::string::npos || dot <= nameStart) return path + "-" + letter;
    return path.substr(0, dot) + "-" + letter + path.substr(dot);
}

// Rejected options and lengths return before anything is written and leave *written untouched;
// after that it gets the finished paths, or an empty list on failure.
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
    // One job per track with its own bit in the mask: track 3 gives 0x0008.
    for (int t : stems) jobs.push_back({StemPath(path, t), static_cast<std::uint16_t>(1u << t)});
    // Without stems, or when no track has content, one job renders all sixteen tracks to the path
    // itself.
    if (jobs.empty()) jobs.push_back({path, 0xFFFF});

    std::vector<std::string> done;
    // Progress runs over all files together: with three files of 1000 frames the third starts at
    // 2000 of 3000.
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

}  // namespace tav::ui
