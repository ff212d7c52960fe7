// SPDX-License-Identifier: GPL-3.0-or-later
// Audio files through libsndfile: format choice, tags and block-converted writes.
#include "sound/audio_file.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <vector>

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

std::int64_t MaxFileFrames(AudioFormat format, SampleBits bits) {
    if (format == AudioFormat::Wav) {
        const std::int64_t bytesPerFrame = bits == SampleBits::Int16 ? 4 : bits == SampleBits::Int24 ? 6 : 8;
        // Room for the header and tag chunks below the 32-bit RIFF size.
        return (std::int64_t{0xFFFFFFFF} - 4096) / bytesPerFrame;
    }
    // FLAC counts samples in 36 bits; the streamed formats have no limit worth a user's disk.
    return std::int64_t{1} << 36;
}

struct AudioFileWriter::State {
    SNDFILE* file = nullptr;
    WriteKind kind = WriteKind::Short;
    bool clamp = false;
    bool failed = false;
    int openError = SF_ERR_NO_ERROR;
    std::vector<float> pending;
    std::vector<std::int16_t> shorts;
    std::vector<std::int32_t> ints;
};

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
    state_->file = sf_open_fd(fd, SFM_WRITE, &info, 0);
    if (state_->file == nullptr) {
        state_->openError = sf_error(nullptr);
        return false;
    }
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
    switch (state_->kind) {
    case WriteKind::Short: state_->shorts.reserve(BufferFrames * 2); break;
    case WriteKind::Int: state_->ints.reserve(BufferFrames * 2); break;
    case WriteKind::Float: state_->pending.reserve(BufferFrames * 2); break;
    }
    return true;
}

bool AudioFileWriter::OpenFailedOnSystem() const { return state_->openError == SF_ERR_SYSTEM; }

bool AudioFileWriter::Flush() {
    State& s = *state_;
    sf_count_t count = 0;
    sf_count_t done = 0;
    switch (s.kind) {
    case WriteKind::Short:
        count = static_cast<sf_count_t>(s.shorts.size());
        done = count > 0 ? sf_write_short(s.file, s.shorts.data(), count) : 0;
        s.shorts.clear();
        break;
    case WriteKind::Int:
        count = static_cast<sf_count_t>(s.ints.size());
        done = count > 0 ? sf_write_int(s.file, s.ints.data(), count) : 0;
        s.ints.clear();
        break;
    case WriteKind::Float:
        if (s.clamp)
            for (float& v : s.pending) v = std::clamp(v, -1.0f, 1.0f);
        count = static_cast<sf_count_t>(s.pending.size());
        done = count > 0 ? sf_write_float(s.file, s.pending.data(), count) : 0;
        s.pending.clear();
        break;
    }
    if (done != count) s.failed = true;
    return !s.failed;
}

namespace {
// Appends samples to buffer through convert (integer files are converted as the samples
// arrive, straight into the buffer that is written), flushing each time it is full.
template <typename T, typename Convert, typename Flush>
bool Gather(std::vector<T>& buffer, std::span<const float> samples, Convert convert, Flush flush) {
    constexpr std::size_t capacity = BufferFrames * 2;
    while (!samples.empty()) {
        const std::size_t at = buffer.size();
        const std::size_t take = std::min(capacity - at, samples.size());
        buffer.resize(at + take);
        convert(samples.first(take), buffer.data() + at);
        samples = samples.subspan(take);
        if (buffer.size() == capacity && !flush()) return false;
    }
    return true;
}

void Copy(std::span<const float> in, float* out) { std::copy(in.begin(), in.end(), out); }
}  // namespace

bool AudioFileWriter::Write(std::span<const float> samples) {
    State& s = *state_;
    if (s.file == nullptr || s.failed) return false;
    const auto flush = [this] { return Flush(); };
    switch (s.kind) {
    case WriteKind::Short: return Gather(s.shorts, samples, FloatToInt16, flush);
    case WriteKind::Int: return Gather(s.ints, samples, FloatToInt24, flush);
    case WriteKind::Float: break;
    }
    return Gather(s.pending, samples, Copy, flush);
}

bool AudioFileWriter::Close() {
    State& s = *state_;
    if (s.file == nullptr) return false;
    bool good = Flush();
    good = sf_close(s.file) == 0 && good;
    s.file = nullptr;
    return good;
}

}  // namespace tav::sound
