// SPDX-License-Identifier: GPL-3.0-or-later
// A mixer channel's play state and its resampling mix into a stereo buffer.
#include "sound/channel.h"

#include <algorithm>

#include "sound/interpolate.h"

namespace tav::sound {

void Channel::Attach(const SampleBuffer* buffer) {
    buffer_ = buffer;
    position_ = 0;
    playing_ = false;
    looping_ = false;
    loopedBefore_ = false;
    rate_ = buffer != nullptr ? static_cast<std::uint32_t>(std::max(1, buffer->nativeRate)) : 22050u;
    pan_ = 0;
    volume_ = 0;
    UpdateGain();
}

void Channel::PlayOnce() {
    if (!exists()) return;
    if (!playing_) loopedBefore_ = false;
    playing_ = true;
    looping_ = false;
}

void Channel::PlayLooped() {
    if (!exists()) return;
    loopedBefore_ = true;
    playing_ = true;
    looping_ = true;
}

void Channel::SetFrequency(std::uint32_t rate) { rate_ = std::max<std::uint32_t>(rate, 1); }

void Channel::SetPan(int pan) {
    pan_ = std::clamp(pan, -10000, 10000);
    UpdateGain();
}

void Channel::SetVolume(int volume) {
    volume_ = std::clamp(volume, -10000, 0);
    UpdateGain();
}

void Channel::UpdateGain() { gain_ = GainOf(volume_, pan_); }

template <class Run>
int Channel::Play(int frames, int outputRate, std::uint32_t reach, const Run& run) {
    if (!playing_ || !exists() || frames <= 0) return 0;
    const std::uint64_t end = static_cast<std::uint64_t>(buffer_->length()) << 32;
    const std::uint64_t limit = end + (looping_ ? static_cast<std::uint64_t>(reach) << 32 : 0);
    const std::uint64_t step =
        (static_cast<std::uint64_t>(rate_) << 32) / static_cast<std::uint64_t>(std::max(outputRate, 1));
    std::uint64_t pos = position_;
    int done = 0;
    while (done < frames) {
        // Frames until the position passes the end of the data (or of the loop's continuation);
        // within them no index wraps, so the run is interpolated without a wrap check. Every
        // frame's sample depends only on the position modulo the length, so wrapping after
        // the run leaves the same positions and samples as wrapping at the end.
        const std::uint64_t left = limit - pos;
        const std::uint64_t untilEnd = (left + step - 1) / step;
        const int n = static_cast<int>(std::min<std::uint64_t>(untilEnd, static_cast<std::uint64_t>(frames - done)));
        run(pos, step, n, done);
        pos += static_cast<std::uint64_t>(n) * step;
        done += n;
        if (pos >= end) {
            if (looping_) {
                pos %= end;
            } else {
                // The pass is over: the channel stops and its position returns to the start.
                position_ = 0;
                playing_ = false;
                loopedBefore_ = false;
                return done;
            }
        }
    }
    position_ = pos;
    return done;
}

int Channel::Resample(float* out, int frames, int outputRate) {
    const float* point = exists() ? buffer_->point.data() : nullptr;
    return Play(frames, outputRate, 0, [&](std::uint64_t pos, std::uint64_t step, int n, int offset) {
        Interpolate(point, pos, step, n, out + offset);
    });
}

int Channel::MixPlanar(float* left, float* right, int frames, int outputRate, float gainLeft, float gainRight,
                       const SincTable* sinc) {
    if (sinc != nullptr && exists()) {
        using Edges = SampleBuffer::Edges;
        const float* data = buffer_->Padded(looping_ ? Edges::Looped : loopedBefore_ ? Edges::LastPass : Edges::Once);
        const SincKernel* kernel = nullptr;
        return Play(frames, outputRate, 0, [&](std::uint64_t pos, std::uint64_t step, int n, int offset) {
            if (kernel == nullptr) kernel = &sinc->ForStep(step);
            SincInterpolateAdd(data, *kernel, pos, step, n, gainLeft, gainRight, left + offset, right + offset);
        });
    }
    const float* point = exists() ? buffer_->point.data() : nullptr;
    return Play(frames, outputRate, SampleBuffer::LoopReach,
                [&](std::uint64_t pos, std::uint64_t step, int n, int offset) {
        InterpolateAdd(point, pos, step, n, gainLeft, gainRight, left + offset, right + offset);
    });
}

void Channel::MixInto(float* mix, int frames, int outputRate, float gain) {
    const float gl = gain_.left * gain;
    const float gr = gain_.right * gain;
    float mono[MixChunkFrames];
    for (int start = 0; start < frames; start += MixChunkFrames) {
        const int n = std::min(MixChunkFrames, frames - start);
        const int made = Resample(mono, n, outputRate);
        float* out = mix + 2 * start;
        for (int i = 0; i < made; ++i) {
            out[2 * i] += mono[i] * gl;
            out[2 * i + 1] += mono[i] * gr;
        }
        if (made < n) return;
    }
}

}  // namespace tav::sound
