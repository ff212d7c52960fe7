// SPDX-License-Identifier: GPL-3.0-or-later
// One mixer channel: plays a sample buffer once or looped at a settable rate, pan and volume.
#pragma once
#include <cstdint>

#include "sound/sample_buffer.h"
#include "sound/sinc_table.h"
#include "sound/sound_units.h"

namespace tav::sound {

// Frames the mixer resamples at a time into a buffer on the stack.
inline constexpr int MixChunkFrames = 1024;

// A channel of the mixer. Audio thread only (tests drive it directly on one thread).
// Semantics: playing once a channel that loops lets it finish the pass under way and stop;
// playing looped a playing channel only changes the looping; starting never rewinds;
// stopping keeps the position; a pass that runs to the end without looping stops and
// returns the position to 0.
class Channel {
public:
    // Gives the channel new data (or none) and resets it as a freshly created buffer:
    // stopped, position 0, rate = the data's native rate, volume 0, pan 0.
    void Attach(const SampleBuffer* buffer);
    const SampleBuffer* buffer() const { return buffer_; }
    bool exists() const { return buffer_ != nullptr && buffer_->length() > 0; }

    void PlayOnce();
    void PlayLooped();
    void Stop() { playing_ = false; }
    void Rewind() {
        position_ = 0;
        loopedBefore_ = false;
    }
    // Samples per second of the data; 0 is taken as 1.
    void SetFrequency(std::uint32_t rate);
    // Hundredths of a decibel, as ChannelPan gives; clamped to -10000..10000.
    void SetPan(int pan);
    // Hundredths of a decibel, 0 = full; clamped to -10000..0.
    void SetVolume(int volume);

    bool playing() const { return playing_; }
    bool looping() const { return looping_; }
    std::uint32_t frequency() const { return rate_; }
    int pan() const { return pan_; }
    int volume() const { return volume_; }
    // Current position in samples of the data (integer part).
    std::uint32_t position() const { return static_cast<std::uint32_t>(position_ >> 32); }

    // The linear left and right gains of the channel's volume and pan.
    StereoGain gain() const { return gain_; }

    // Writes up to `frames` samples of this channel, resampled to outputRate by linear
    // interpolation and before any gain, into the mono buffer `out`, and advances the play
    // state. Returns how many it wrote: `frames`, fewer when a play-once pass ends, or 0
    // when the channel is not playing. Audio thread only; no allocation.
    int Resample(float* out, int frames, int outputRate);

    // As Resample, but adds the samples times gainLeft and gainRight into the planar sums
    // `left` and `right`; with `sinc` by band-limited interpolation instead of linear. The
    // positions walked are the same either way. Audio thread only; no allocation.
    int MixPlanar(float* left, float* right, int frames, int outputRate, float gainLeft, float gainRight,
                  const SincTable* sinc = nullptr);

    // Adds `frames` frames of this channel, resampled to outputRate by linear interpolation
    // and scaled by its gains and `gain`, into the interleaved stereo buffer `mix`.
    void MixInto(float* mix, int frames, int outputRate, float gain);

private:
    void UpdateGain();
    // Walks up to `frames` output frames through the data, calling run(position, step, n,
    // offset) for each run of n frames that does not wrap; returns the frames walked. With
    // `reach`, a looped pass's runs may go on up to that many samples past the end (for data
    // that continues the loop there), the position wrapping after them.
    template <class Run>
    int Play(int frames, int outputRate, std::uint32_t reach, const Run& run);

    const SampleBuffer* buffer_ = nullptr;
    std::uint64_t position_ = 0;  // 32.32 fixed point, in samples of the data
    std::uint32_t rate_ = 22050;
    int pan_ = 0;
    int volume_ = 0;
    StereoGain gain_{};
    bool playing_ = false;
    bool looping_ = false;
    // The pass under way follows a looped one (or loops itself): what the band-limited
    // interpolation sees before the start of the data is its end, not silence.
    bool loopedBefore_ = false;
};

}  // namespace tav::sound
