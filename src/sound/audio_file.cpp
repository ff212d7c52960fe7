// SPDX-License-Identifier: GPL-3.0-or-later
// Audio files through libsndfile: format choice, tags and block-converted writes.
#include "sound/audio_file.h"

#include <fcntl.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "sound/block_file_writer.h"
#include "sound/sample_convert.h"

namespace tav::sound {

namespace {
// Frames gathered before one conversion and one write (256 KiB of 16-bit stereo).
constexpr std::size_t BufferFrames = 65536;

std::string Lower(std::string_view text) {
    std::string s(text);
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

int SndfileFormat(AudioFormat format, SampleBits bits) {
    switch (format) {
    case AudioFormat::Wav:
        return SF_FORMAT_WAV | (bits == SampleBits::Int16   ? SF_FORMAT_PCM_16
                                : bits == SampleBits::Int24 ? SF_FORMAT_PCM_24
                                                            : SF_FORMAT_FLOAT);
    case AudioFormat::Flac: return SF_FORMAT_FLAC | (bits == SampleBits::Int24 ? SF_FORMAT_PCM_24 : SF_FORMAT_PCM_16);
    case AudioFormat::Ogg: return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    case AudioFormat::Mp3: return SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    }
    return 0;
}

// Bytes of one stereo frame in a WAV file.
int WavBytesPerFrame(SampleBits bits) { return bits == SampleBits::Int16 ? 4 : bits == SampleBits::Int24 ? 6 : 8; }

// How the converted samples reach libsndfile.
enum class WriteKind { Short, Int, Float };

WriteKind KindOf(AudioFormat format, SampleBits bits) {
    if (format == AudioFormat::Ogg || format == AudioFormat::Mp3) return WriteKind::Float;
    if (bits == SampleBits::Int16) return WriteKind::Short;
    return bits == SampleBits::Int24 ? WriteKind::Int : WriteKind::Float;
}
}  // namespace

std::optional<AudioFormat> FormatFromName(std::string_view name) {
    const std::string s = Lower(name);
    if (s == "wav") return AudioFormat::Wav;
    if (s == "flac") return AudioFormat::Flac;
    if (s == "ogg") return AudioFormat::Ogg;
    if (s == "mp3") return AudioFormat::Mp3;
    return std::nullopt;
}

std::optional<AudioFormat> FormatFromPath(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return std::nullopt;
    return FormatFromName(path.substr(dot + 1));
}

std::string_view FormatExtension(AudioFormat format) {
    switch (format) {
    case AudioFormat::Wav: return ".wav";
    case AudioFormat::Flac: return ".flac";
    case AudioFormat::Ogg: return ".ogg";
    case AudioFormat::Mp3: return ".mp3";
    }
    return ".wav";
}

std::optional<SampleBits> BitsFromName(std::string_view name) {
    if (name == "16") return SampleBits::Int16;
    if (name == "24") return SampleBits::Int24;
    if (name == "32f") return SampleBits::Float32;
    return std::nullopt;
}

bool FormatTakesBits(AudioFormat format, SampleBits bits) {
    return format != AudioFormat::Flac || bits != SampleBits::Float32;
}

bool FormatTakesRate(AudioFormat format, SampleBits bits, int sampleRate) {
    if (!FormatTakesBits(format, bits) || sampleRate <= 0) return false;
    // MPEG audio has a fixed set of rates; libsndfile's check accepts any.
    if (format == AudioFormat::Mp3) {
        constexpr int rates[] = {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};
        return std::find(std::begin(rates), std::end(rates), sampleRate) != std::end(rates);
    }
    // The Vorbis encoder has no setup for rates much beyond the usual studio rates.
    if (format == AudioFormat::Ogg && sampleRate > 192000) return false;
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = 2;
    info.format = SndfileFormat(format, bits);
    return sf_format_check(&info) != 0;
}

bool WriterClampsSamples(AudioFormat format, SampleBits bits) {
    return KindOf(format, bits) != WriteKind::Float || bits != SampleBits::Float32;
}

std::int64_t MaxFileFrames(AudioFormat format, SampleBits bits) {
    if (format == AudioFormat::Wav) {
        const std::int64_t bytesPerFrame = WavBytesPerFrame(bits);
        // Room for the header and tag chunks below the 32-bit RIFF size.
        return (std::int64_t{0xFFFFFFFF} - 4096) / bytesPerFrame;
    }
    // FLAC counts samples in 36 bits; the streamed formats have no limit worth a user's disk.
    return std::int64_t{1} << 36;
}

struct AudioFileWriter::State {
    SNDFILE* file = nullptr;
    int fd = -1;
    std::unique_ptr<BlockFileWriter> sink;  // the file's bytes, as libsndfile writes them
    int bytesPerFrame = 0;  // of an uncompressed file's samples; 0 for the compressed formats
    WriteKind kind = WriteKind::Short;
    bool clamp = false;
    bool failed = false;
    int openError = SF_ERR_NO_ERROR;
    // 16-bit samples of a WAV file are its bytes: they are converted straight into the file's
    // blocks and wait there. Other files' samples wait in one of these, sized to BufferFrames
    // frames at Open. `filled` samples are waiting.
    bool inPlace = false;
    bool started = false;  // libsndfile has written samples (and with them its final header)
    std::vector<float> pending;
    std::vector<std::int16_t> shorts;
    std::vector<std::int32_t> ints;
    std::size_t filled = 0;
};

namespace {
// libsndfile's virtual file on a BlockFileWriter.
BlockFileWriter& SinkOf(void* user) { return *static_cast<BlockFileWriter*>(user); }
sf_count_t SinkLength(void* user) { return SinkOf(user).Length(); }
sf_count_t SinkSeek(sf_count_t offset, int whence, void* user) { return SinkOf(user).Seek(offset, whence); }
sf_count_t SinkRead(void* data, sf_count_t bytes, void* user) { return SinkOf(user).Read(data, bytes); }
sf_count_t SinkWrite(const void* data, sf_count_t bytes, void* user) { return SinkOf(user).Write(data, bytes); }
sf_count_t SinkTell(void* user) { return SinkOf(user).Tell(); }
SF_VIRTUAL_IO SinkIo{SinkLength, SinkSeek, SinkRead, SinkWrite, SinkTell};
}  // namespace

AudioFileWriter::AudioFileWriter() : state_(std::make_unique<State>()) {}

AudioFileWriter::~AudioFileWriter() {
    if (state_->file != nullptr) sf_close(state_->file);
}

bool AudioFileWriter::Open(int fd, AudioFormat format, SampleBits bits, int sampleRate, const AudioTags& tags) {
    if (state_->file != nullptr || !FormatTakesRate(format, bits, sampleRate)) return false;
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = 2;
    info.format = SndfileFormat(format, bits);
    state_->sink = std::make_unique<BlockFileWriter>(fd);
    state_->file = sf_open_virtual(&SinkIo, SFM_WRITE, &info, state_->sink.get());
    if (state_->file == nullptr) {
        state_->openError = sf_error(nullptr);
        if (state_->sink->Error() != 0) state_->openError = SF_ERR_SYSTEM;
        state_->sink.reset();
        return false;
    }
    state_->fd = fd;
    if (format == AudioFormat::Wav) state_->bytesPerFrame = WavBytesPerFrame(bits);
    state_->kind = KindOf(format, bits);
    // Lossy encoders get samples in range, as the integer formats do.
    state_->clamp = state_->kind == WriteKind::Float && bits != SampleBits::Float32;
    if (format == AudioFormat::Wav && bits == SampleBits::Float32)
        sf_command(state_->file, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
    if (format == AudioFormat::Ogg || format == AudioFormat::Mp3) {
        // Transparent quality for music: about Vorbis q7 and a high-rate variable MP3.
        double level = 0.3;
        sf_command(state_->file, SFC_SET_COMPRESSION_LEVEL, &level, sizeof level);
        if (format == AudioFormat::Mp3) {
            int mode = SF_BITRATE_MODE_VARIABLE;
            sf_command(state_->file, SFC_SET_BITRATE_MODE, &mode, sizeof mode);
        }
    }
    if (!tags.title.empty()) sf_set_string(state_->file, SF_STR_TITLE, tags.title.c_str());
    if (!tags.artist.empty()) sf_set_string(state_->file, SF_STR_ARTIST, tags.artist.c_str());
    state_->inPlace = format == AudioFormat::Wav && state_->kind == WriteKind::Short;
    switch (state_->kind) {
    case WriteKind::Short:
        if (!state_->inPlace) state_->shorts.resize(BufferFrames * 2);
        break;
    case WriteKind::Int: state_->ints.resize(BufferFrames * 2); break;
    case WriteKind::Float: state_->pending.resize(BufferFrames * 2); break;
    }
    return true;
}

bool AudioFileWriter::OpenFailedOnSystem() const { return state_->openError == SF_ERR_SYSTEM; }

void AudioFileWriter::ExpectFrames(std::int64_t frames) {
#if defined(__linux__)
    const State& s = *state_;
    if (s.file == nullptr || s.bytesPerFrame == 0 || frames <= 0) return;
    // Reserved past the end without growing the file: a render that stops early leaves no
    // zeros in it. Refused (a file system without it, no room): the writes allocate as usual.
    fallocate(s.fd, FALLOC_FL_KEEP_SIZE, s.sink->Length(), static_cast<off_t>(frames) * s.bytesPerFrame);
#else
    (void)frames;
#endif
}

bool AudioFileWriter::Flush() {
    State& s = *state_;
    const auto count = static_cast<sf_count_t>(s.filled);
    sf_count_t done = 0;
    if (count > 0) {
        switch (s.kind) {
        case WriteKind::Short:
            if (!s.inPlace) {
                done = sf_write_short(s.file, s.shorts.data(), count);
            } else if (const std::span<std::byte> room = s.sink->Room(); room.size() >= s.filled * sizeof(std::int16_t)) {
                // In place, the samples wait where the file's next bytes go (no room there any
                // more: a write of the file has failed meanwhile).
                done = sf_write_short(s.file, reinterpret_cast<const std::int16_t*>(room.data()), count);
            }
            break;
        case WriteKind::Int: done = sf_write_int(s.file, s.ints.data(), count); break;
        case WriteKind::Float:
            if (s.clamp)
                for (std::size_t i = 0; i < s.filled; ++i) s.pending[i] = std::clamp(s.pending[i], -1.0f, 1.0f);
            done = sf_write_float(s.file, s.pending.data(), count);
            break;
        }
    }
    s.filled = 0;
    if (done != count) s.failed = true;
    return !s.failed;
}

namespace {
// Appends samples to buffer (`filled` samples in it) through convert (integer files are
// converted as the samples arrive, straight into the buffer that is written), flushing each
// time it is full.
template <typename T, typename Convert, typename Flush>
bool Gather(std::vector<T>& buffer, std::size_t& filled, std::span<const float> samples, Convert convert,
            Flush flush) {
    const std::size_t capacity = buffer.size();
    while (!samples.empty()) {
        const std::size_t take = std::min(capacity - filled, samples.size());
        convert(samples.first(take), buffer.data() + filled);
        filled += take;
        samples = samples.subspan(take);
        if (filled == capacity && !flush()) return false;
    }
    return true;
}

void Copy(std::span<const float> in, float* out) { std::copy(in.begin(), in.end(), out); }
}  // namespace

bool AudioFileWriter::WriteShorts(std::span<const float> samples) {
    State& s = *state_;
    while (!samples.empty()) {
        // Converted in place where the file's next bytes go, and handed to libsndfile once a
        // block's room is full: its write of them (16-bit samples of this machine's byte order
        // go out as they are) then copies nothing. `filled` samples wait there. At a block's
        // end, and for the first samples (before which libsndfile writes its header again, a
        // longer one with tags), through a small buffer. (Only for WAV: an encoder would write
        // its output over samples it has not read yet.)
        const std::span<std::byte> room = s.sink->Room();
        auto* at = reinterpret_cast<std::int16_t*>(room.data());
        const std::size_t capacity = room.size() / sizeof(std::int16_t) & ~std::size_t{1};
        if (s.started && capacity > s.filled && reinterpret_cast<std::uintptr_t>(at) % alignof(std::int16_t) == 0) {
            const std::size_t take = std::min(samples.size(), capacity - s.filled);
            FloatToInt16(samples.first(take), at + s.filled);
            s.filled += take;
            samples = samples.subspan(take);
            if (s.filled == capacity && !Flush()) return false;
            continue;
        }
        if (!Flush()) return false;
        std::int16_t spill[64];
        const std::size_t take = std::min(samples.size(), std::size(spill));
        FloatToInt16(samples.first(take), spill);
        if (sf_write_short(s.file, spill, static_cast<sf_count_t>(take)) != static_cast<sf_count_t>(take)) {
            s.failed = true;
            return false;
        }
        s.started = true;
        samples = samples.subspan(take);
    }
    return true;
}

bool AudioFileWriter::Write(std::span<const float> samples) {
    State& s = *state_;
    if (s.file == nullptr || s.failed) return false;
    const auto flush = [this] { return Flush(); };
    switch (s.kind) {
    case WriteKind::Short:
        if (s.inPlace) return WriteShorts(samples);
        return Gather(s.shorts, s.filled, samples, FloatToInt16, flush);
    case WriteKind::Int: return Gather(s.ints, s.filled, samples, FloatToInt24, flush);
    case WriteKind::Float: break;
    }
    return Gather(s.pending, s.filled, samples, Copy, flush);
}

bool AudioFileWriter::Close() {
    State& s = *state_;
    if (s.file == nullptr) return false;
    bool good = Flush();
    good = sf_close(s.file) == 0 && good;
    s.file = nullptr;
    good = s.sink->Finish() && good;
    return good;
}

}  // namespace tav::sound
