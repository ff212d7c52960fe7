// SPDX-License-Identifier: GPL-3.0-or-later
// A mixer channel's play state and its resampling mix into a stereo buffer.
#include "sound/channel.h"

#include <algorithm>

namespace tav::sound {

void Channel::Attach(const SampleBuffer* buffer) {
    buffer_ = buffer;
    position_ = 0;
    playing_ = false;
    looping_ = false;
    rate_ = buffer != nullptr ? static_cast<std::uint32_t>(std::max(1, buffer->nativeRate)) : 22050u;
    pan_ = 0;
    volume_ = 0;
    UpdateGain();
}

void Channel::PlayOnce() {
    if (!exists()) return;
    playing_ = true;
    looping_ = false;
}

void Channel::PlayLooped() {
    if (!exists()) return;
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

void Channel::MixInto(float* mix, int frames, int outputRate, float gain) {
    if (!playing_ || !exists() || frames <= 0) return;
    const float* value = buffer_->value.data();
    const float* slope = buffer_->slope.data();
    const std::uint64_t end = static_cast<std::uint64_t>(buffer_->length()) << 32;
    const std::uint64_t step =
        (static_cast<std::uint64_t>(rate_) << 32) / static_cast<std::uint64_t>(std::max(outputRate, 1));
    const float gl = gain_.left * gain;
    const float gr = gain_.right * gain;
    constexpr float fracScale = 1.0f / 4294967296.0f;
    std::uint64_t pos = position_;
    int done = 0;
    while (done < frames) {
        // Frames until the position passes the end of the data.
        const std::uint64_t left = end - pos;
        const std::uint64_t untilEnd = (left + step - 1) / step;
        const int n = static_cast<int>(std::min<std::uint64_t>(untilEnd, static_cast<std::uint64_t>(frames - done)));
        float* out = mix + 2 * done;
        for (int i = 0; i < n; ++i) {
            const auto index = static_cast<std::uint32_t>(pos >> 32);
            const float frac = static_cast<float>(static_cast<std::uint32_t>(pos)) * fracScale;
            const float s = value[index] + slope[index] * frac;
            out[2 * i] += s * gl;
            out[2 * i + 1] += s * gr;
            pos += step;
        }
        done += n;
        if (pos >= end) {
            if (looping_) {
                pos %= end;
            } else {
                // The pass is over: the channel stops and its position returns to the start.
                position_ = 0;
                playing_ = false;
                return;
            }
        }
    }
    position_ = pos;
}

}  // namespace tav::sound
