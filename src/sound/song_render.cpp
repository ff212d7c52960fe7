// SPDX-License-Identifier: GPL-3.0-or-later
// Offline rendering through a private engine, and streaming the result into a WAV file.
#include "sound/song_render.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "song/drum_names.h"
#include "sound/sound_engine.h"

namespace tav::sound {

namespace {
constexpr int BlockFrames = 1024;
// The WAV data size field is 32-bit.
constexpr std::int64_t MaxWavFrames = (std::int64_t{0xFFFFFFFF} - 64) / 4;

bool OptionsValid(const RenderOptions& o) {
    return o.passes >= 1 && o.passes <= 65535 && o.sampleRate >= 8000 && o.sampleRate <= 384000 &&
           o.tailMs >= 0 && o.tailMs <= 600000;
}

std::int64_t TickCount(const song::SongBlock& song, int passes) {
    const std::int64_t first = std::max<std::int64_t>(song.repeatEnd, 1);
    const std::int64_t loop = std::max<std::int64_t>(std::int64_t{song.repeatEnd} - song.repeatStart, 1);
    return first + (passes - 1) * loop;
}

// Far more frames than any WAV file holds: what an absurd song's length is counted as.
constexpr std::int64_t TooManyFrames = std::int64_t{1} << 62;

std::int64_t StepFrames(const song::SongBlock& song, const RenderOptions& o) {
    const std::int64_t wait = std::max<std::int64_t>(song.wait, 1);
    // A corrupt song's repeat range times the largest wait and rate overflows 64 bits.
    std::int64_t product = 0;
    if (__builtin_mul_overflow(TickCount(song, o.passes), wait, &product) ||
        __builtin_mul_overflow(product, std::int64_t{o.sampleRate}, &product) || product / 1000 > TooManyFrames)
        return TooManyFrames;
    return product / 1000;
}

void PutLe16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
void PutLe32(std::uint8_t* p, std::uint32_t v) {
    PutLe16(p, v);
    PutLe16(p + 2, v >> 16);
}

std::array<std::uint8_t, 44> WavHeader(int rate, std::uint32_t dataBytes) {
    std::array<std::uint8_t, 44> h{};
    std::copy_n("RIFF", 4, h.begin());
    PutLe32(&h[4], 36 + dataBytes);
    std::copy_n("WAVEfmt ", 8, h.begin() + 8);
    PutLe32(&h[16], 16);
    PutLe16(&h[20], 1);
    PutLe16(&h[22], 2);
    PutLe32(&h[24], static_cast<std::uint32_t>(rate));
    PutLe32(&h[28], static_cast<std::uint32_t>(rate) * 4);
    PutLe16(&h[32], 4);
    PutLe16(&h[34], 16);
    std::copy_n("data", 4, h.begin() + 36);
    PutLe32(&h[40], dataBytes);
    return h;
}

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

// A file written under a temporary name beside its target and renamed over it only when
// complete; removed when abandoned.
class PendingFile {
public:
    explicit PendingFile(const std::string& path) : path_(path), temp_(path + ".XXXXXX") {
        fd_ = mkstemp(temp_.data());
    }
    ~PendingFile() {
        if (fd_ >= 0) close(fd_);
        if (!temp_.empty() && !committed_) unlink(temp_.c_str());
    }
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    bool ok() const { return fd_ >= 0; }
    bool Write(const std::uint8_t* data, std::size_t size) { return fd_ >= 0 && WriteAll(fd_, data, size); }
    bool Commit() {
        if (fd_ < 0) return false;
        bool good = fsync(fd_) == 0;
        good = close(fd_) == 0 && good;
        fd_ = -1;
        if (!good) return false;
        // mkstemp makes the file private; a rendered WAV gets the usual permissions.
        const mode_t mask = umask(0);
        umask(mask);
        chmod(temp_.c_str(), 0666 & ~mask);
        committed_ = std::rename(temp_.c_str(), path_.c_str()) == 0;
        return committed_;
    }

private:
    std::string path_;
    std::string temp_;
    int fd_ = -1;
    bool committed_ = false;
};
}  // namespace

std::int64_t RenderFrameCount(const song::SongBlock& song, const RenderOptions& options) {
    if (!OptionsValid(options)) return 0;
    return StepFrames(song, options) + std::int64_t{options.tailMs} * options.sampleRate / 1000;
}

bool RenderSong(const song::Song& song, const InstrumentSource& source, const RenderOptions& options,
                const RenderSink& sink) {
    if (!OptionsValid(options)) return false;
    auto engine = std::make_unique<SoundEngine>(song, source);
    engine->SetOutputRate(options.sampleRate);
    engine->SetResampler(options.resampler);
    engine->LoadWaveBank();
    for (int t = 0; t < song::TrackCount; ++t) {
        const song::Track& track = song.track(t);
        if (!song::IsDrumTrack(t)) {
            engine->SetMelodyWave(t, track.waveNumber, track.pipi);
        } else {
            const int drum = track.waveNumber < song::DrumCount ? track.waveNumber : 0;
            engine->LoadDrum(song::DrumNameTable[static_cast<std::size_t>(drum)], t - song::MelodyTrackCount);
        }
    }
    engine->SetAudibleTracks(options.audibleTracks, false);
    engine->StartPlayback(0);

    std::vector<float> block(static_cast<std::size_t>(BlockFrames) * 2);
    // The output lags the mix by the limiter's look-ahead: its first frames are dropped and
    // as many more rendered at the end, so frame 0 is the song's first step.
    std::int64_t skip = engine->outputLatency();
    const auto renderFrames = [&](std::int64_t frames) {
        while (frames > 0) {
            const int n = static_cast<int>(std::min<std::int64_t>(frames, BlockFrames));
            engine->Render(block.data(), n);
            engine->CollectGarbage();
            const int dropped = static_cast<int>(std::min<std::int64_t>(skip, n));
            skip -= dropped;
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
    return renderFrames(std::int64_t{options.tailMs} * options.sampleRate / 1000 + engine->outputLatency());
}

WavWriteResult WriteSongWav(const song::Song& song, const InstrumentSource& source,
                            const RenderOptions& options, const std::string& path,
                            const RenderGain& gain, const RenderProgress& progress) {
    const std::int64_t frames = RenderFrameCount(song, options);
    if (!OptionsValid(options) || frames <= 0 || frames > MaxWavFrames) return WavWriteResult::BadOptions;
    PendingFile file(path);
    if (!file.ok()) return WavWriteResult::CannotWrite;
    const auto header = WavHeader(options.sampleRate, static_cast<std::uint32_t>(frames * 4));
    if (!file.Write(header.data(), header.size())) return WavWriteResult::CannotWrite;

    std::vector<std::uint8_t> bytes;
    std::int64_t written = 0;
    bool writeFailed = false;
    bool cancelled = false;
    const bool rendered = RenderSong(song, source, options, [&](std::span<const float> samples) {
        bytes.resize(samples.size() * 2);
        for (std::size_t i = 0; i < samples.size(); i += 2) {
            const float g = gain ? gain(written + static_cast<std::int64_t>(i / 2)) : 1.0f;
            for (std::size_t c = 0; c < 2; ++c) {
                const float v = std::clamp(gain ? samples[i + c] * g : samples[i + c], -1.0f, 1.0f);
                const auto s = static_cast<std::int16_t>(std::lrint(v * 32767.0f));
                PutLe16(&bytes[2 * (i + c)], static_cast<std::uint16_t>(s));
            }
        }
        written += static_cast<std::int64_t>(samples.size() / 2);
        if (!file.Write(bytes.data(), bytes.size())) {
            writeFailed = true;
            return false;
        }
        if (progress && !progress(written)) {
            cancelled = true;
            return false;
        }
        return true;
    });
    if (cancelled) return WavWriteResult::Cancelled;
    if (writeFailed) return WavWriteResult::CannotWrite;
    if (!rendered || written != frames) return WavWriteResult::BadOptions;
    return file.Commit() ? WavWriteResult::Done : WavWriteResult::CannotWrite;
}

bool RenderSongToWav(const song::Song& song, const InstrumentSource& source, const RenderOptions& options,
                     const std::string& path) {
    return WriteSongWav(song, source, options, path) == WavWriteResult::Done;
}

}  // namespace tav::sound
