// SPDX-License-Identifier: GPL-3.0-or-later
// Audio file formats of the render and a writer that streams float stereo into one of them.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tav::sound {

enum class AudioFormat { Wav, Flac, Ogg, Mp3 };
// Sample resolution of WAV and FLAC files; Ogg Vorbis and MP3 ignore it.
enum class SampleBits { Int16, Int24, Float32 };

// "wav", "flac", "ogg" or "mp3" (any case); nothing for other names.
std::optional<AudioFormat> FormatFromName(std::string_view name);
// The format named by path's extension (".wav", ".flac", ".ogg", ".mp3", any case).
std::optional<AudioFormat> FormatFromPath(std::string_view path);
// ".wav", ".flac", ".ogg" or ".mp3": the extension a file of the format is given.
std::string_view FormatExtension(AudioFormat format);
// "16", "24" or "32f".
std::optional<SampleBits> BitsFromName(std::string_view name);
// Whether the format stores samples at that resolution (FLAC has no float samples).
bool FormatTakesBits(AudioFormat format, SampleBits bits);
// Whether the format can be written at that sample rate (MP3 stops at 48000 Hz, Ogg Vorbis
// at 192000 Hz).
bool FormatTakesRate(AudioFormat format, SampleBits bits, int sampleRate);
// Whether AudioFileWriter clamps every sample to -1..1 on its way into the file (all but 32-bit
// float WAV): samples clamped before it make the same file.
bool WriterClampsSamples(AudioFormat format, SampleBits bits);
// The most stereo frames one file of the format holds (a WAV file's sizes are 32-bit).
std::int64_t MaxFileFrames(AudioFormat format, SampleBits bits);

// Text tags; empty ones are left out. Formats without tags ignore them.
struct AudioTags {
    std::string title;
    std::string artist;
};

// Writes interleaved float stereo to an open, empty, seekable file descriptor in a chosen
// format, converting in large blocks; a thread of the writer's own does the disk writes (see
// BlockFileWriter). The descriptor stays the caller's (not closed here). One thread at a time.
class AudioFileWriter {
public:
    AudioFileWriter();
    ~AudioFileWriter();
    AudioFileWriter(const AudioFileWriter&) = delete;
    AudioFileWriter& operator=(const AudioFileWriter&) = delete;

    // False when the format cannot be written with these settings or to fd; then
    // OpenFailedOnSystem() tells a failing descriptor (disk full, I/O error) from a format
    // the library refuses.
    bool Open(int fd, AudioFormat format, SampleBits bits, int sampleRate, const AudioTags& tags);
    bool OpenFailedOnSystem() const;
    // Tells the writer how many frames will come, so that an uncompressed file's disk space
    // is reserved in one piece before the writes (a hint: nothing fails without it).
    void ExpectFrames(std::int64_t frames);
    // Takes samples (an even count); false once a write has failed.
    bool Write(std::span<const float> samples);
    // Writes what is buffered and finishes the file's headers; false on any failure.
    bool Close();

private:
    struct State;
    std::unique_ptr<State> state_;
    bool Flush();
    bool WriteShorts(std::span<const float> samples);
};

}  // namespace tav::sound
