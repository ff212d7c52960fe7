// SPDX-License-Identifier: GPL-3.0-or-later
// The look-ahead true-peak limiter: peaks found by 4x interpolation, a sliding minimum of the
// gains they need over the look-ahead, a release, and an average that ramps the gain down
// before each peak arrives.
#include "sound/peak_limiter.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tav::sound {

namespace {
double BesselI0(double x) {
    double sum = 1.0;
    double term = 1.0;
    for (int k = 1; k < 30; ++k) {
        term *= (x / (2.0 * k)) * (x / (2.0 * k));
        sum += term;
    }
    return sum;
}
}  // namespace

PeakLimiter::PeakLimiter(int rate) {
    // The interpolation between sample j and j + 1 at a quarter, half and three quarters,
    // from samples j - 7 .. j + 8: a Kaiser-windowed sinc, each phase normalised to unit gain.
    constexpr double Beta = 6.0;
    constexpr double Half = PeakTaps / 2.0;
    float widest = 0.0f;
    for (int p = 0; p < 3; ++p) {
        const double phase = 0.25 * (p + 1);
        double sum = 0;
        std::array<double, PeakTaps> h{};
        for (int k = 0; k < PeakTaps; ++k) {
            const double t = (k - (PeakTaps / 2 - 1)) - phase;
            const double sinc = std::sin(std::numbers::pi * t) / (std::numbers::pi * t);
            const double r = t / Half;
            const double w = r * r < 1.0 ? BesselI0(Beta * std::sqrt(1.0 - r * r)) / BesselI0(Beta) : 0.0;
            h[static_cast<std::size_t>(k)] = sinc * w;
            sum += sinc * w;
        }
        float absSum = 0.0f;
        for (int k = 0; k < PeakTaps; ++k) {
            const auto c = static_cast<float>(h[static_cast<std::size_t>(k)] / sum);
            phases_[static_cast<std::size_t>(p)][static_cast<std::size_t>(k)] = c;
            absSum += std::fabs(c);
        }
        widest = std::max(widest, absSum);
    }
    gate_ = Threshold / widest * 0.999f;
    SetRate(rate);
}

void PeakLimiter::SetRate(int rate) {
    rate = std::clamp(rate, 8000, 384000);
    lookahead_ = std::max(1, static_cast<int>(std::lround(rate * LookaheadMs / 1000.0)));
    release_ = static_cast<float>(std::exp(-1000.0 / (ReleaseMs * rate)));
    std::int64_t size = 1;
    while (size < lookahead_ + PeakTaps * 2 + 2) size *= 2;
    ringMask_ = size - 1;
    for (auto& side : ring_) side.assign(static_cast<std::size_t>(2 * size), 0.0f);
    minIndex_.assign(static_cast<std::size_t>(size), 0);
    minValue_.assign(static_cast<std::size_t>(size), 1.0f);
    held_.assign(static_cast<std::size_t>(lookahead_ + 1), 1.0f);
    Reset();
}

void PeakLimiter::Reset() {
    for (auto& side : ring_) std::fill(side.begin(), side.end(), 0.0f);
    std::fill(held_.begin(), held_.end(), 1.0f);
    minHead_ = minTail_ = 0;
    heldSum_ = lookahead_ + 1;
    heldBelowOne_ = 0;
    lastGain_ = 1.0f;
    lastPeak_ = 0.0f;
    frame_ = 0;
    lastSound_ = NoSound;
    hotUntil_ = -1;
}

float PeakLimiter::TruePeakAt(std::int64_t j) const {
    // The largest magnitude of sample j and the three points after it, in both channels.
    float peak = 0.0f;
    const auto start = static_cast<std::size_t>((j - (PeakTaps / 2 - 1)) & ringMask_);
    for (const auto& side : ring_) {
        const float* x = side.data() + start;
        peak = std::max(peak, std::fabs(x[PeakTaps / 2 - 1]));
        for (const auto& h : phases_) {
#if defined(__SSE2__)
            __m128 acc = _mm_mul_ps(_mm_loadu_ps(h.data()), _mm_loadu_ps(x));
            for (int k = 4; k < PeakTaps; k += 4)
                acc = _mm_add_ps(acc, _mm_mul_ps(_mm_loadu_ps(h.data() + k), _mm_loadu_ps(x + k)));
            acc = _mm_add_ps(acc, _mm_shuffle_ps(acc, acc, _MM_SHUFFLE(1, 0, 3, 2)));
            acc = _mm_add_ss(acc, _mm_shuffle_ps(acc, acc, _MM_SHUFFLE(2, 3, 0, 1)));
            const float y = _mm_cvtss_f32(acc);
#else
            float y = 0.0f;
            for (int k = 0; k < PeakTaps; ++k) y += h[static_cast<std::size_t>(k)] * x[k];
#endif
            peak = std::max(peak, std::fabs(y));
        }
    }
    return peak;
}

int PeakLimiter::ProcessQuiet(const float* in, float* out, int frames) {
    if (frame_ <= hotUntil_ || lastPeak_ != 0.0f || heldBelowOne_ != 0) return 0;
    const std::int64_t size = ringMask_ + 1;
    const std::int64_t delay = latency();
    float* left = ring_[0].data();
    float* right = ring_[1].data();
    int n = 0;
    for (; n < frames; ++n) {
        const float l = in[2 * n];
        const float r = in[2 * n + 1];
        if (std::max(std::fabs(l), std::fabs(r)) > gate_) break;
        const std::int64_t m = frame_ + n;
        const auto at = static_cast<std::size_t>(m & ringMask_);
        const auto from = static_cast<std::size_t>((m - delay) & ringMask_);
        const float dl = left[from];
        const float dr = right[from];
        left[at] = left[at + static_cast<std::size_t>(size)] = l;
        right[at] = right[at + static_cast<std::size_t>(size)] = r;
        out[2 * n] = dl;
        out[2 * n + 1] = dr;
    }
    if (n == 0) return 0;
    frame_ += n;
    // As the frame-by-frame path leaves it: one wanted gain of 1, for the newest sample.
    minHead_ = 0;
    minTail_ = 1;
    minIndex_[0] = frame_ - 1 - PeakTaps / 2;
    minValue_[0] = 1.0f;
    return n;
}

void PeakLimiter::Process(const float* in, float* out, int frames) {
    // The newest frame with sound, looked for from the end: sound stops the search at once.
    for (int n = frames - 1; n >= 0; --n)
        if ((std::bit_cast<std::uint32_t>(in[2 * n]) | std::bit_cast<std::uint32_t>(in[2 * n + 1])) != 0) {
            lastSound_ = frame_ + n;
            break;
        }
    const std::int64_t held = lookahead_ + 1;
    const std::int64_t size = ringMask_ + 1;
    for (int n = 0; n < frames; ++n) {
        if (const int quiet = ProcessQuiet(in + 2 * n, out + 2 * n, frames - n); quiet > 0) {
            n += quiet - 1;
            continue;
        }
        const std::int64_t m = frame_++;
        const float l = in[2 * n];
        const float r = in[2 * n + 1];
        const auto at = static_cast<std::size_t>(m & ringMask_);
        ring_[0][at] = ring_[0][at + static_cast<std::size_t>(size)] = l;
        ring_[1][at] = ring_[1][at + static_cast<std::size_t>(size)] = r;
        if (std::max(std::fabs(l), std::fabs(r)) > gate_) hotUntil_ = m + PeakTaps - 1;

        // The gain that sample j = m - 8 needs for the true peaks on both of its sides.
        const std::int64_t j = m - PeakTaps / 2;
        float want = 1.0f;
        if (m <= hotUntil_) {
            const float peak = TruePeakAt(j);
            const float worst = std::max(peak, lastPeak_);
            lastPeak_ = peak;
            if (worst > Threshold) want = Threshold / worst;
        } else {
            // Sample j is quiet, but the interval before it may not have been.
            if (lastPeak_ > Threshold) want = Threshold / lastPeak_;
            lastPeak_ = 0.0f;
        }
        // Sliding minimum of the wanted gains of samples i .. j, i = j - lookahead.
        while (minTail_ > minHead_ && minValue_[static_cast<std::size_t>((minTail_ - 1) & ringMask_)] >= want)
            --minTail_;
        minIndex_[static_cast<std::size_t>(minTail_ & ringMask_)] = j;
        minValue_[static_cast<std::size_t>(minTail_ & ringMask_)] = want;
        ++minTail_;
        const std::int64_t i = j - lookahead_;
        while (minIndex_[static_cast<std::size_t>(minHead_ & ringMask_)] < i) ++minHead_;
        const float lowest = minValue_[static_cast<std::size_t>(minHead_ & ringMask_)];

        // Release towards 1, never above what the look-ahead asks for; the last hundredth of
        // a percent is a step nobody hears, and it makes the gain exactly 1 again.
        float released = 1.0f - (1.0f - lastGain_) * release_;
        if (released > 0.9999f) released = 1.0f;
        const float gain = std::min(lowest, released);
        lastGain_ = gain;

        // The average of the last lookahead + 1 released gains ramps into each dip.
        float& oldest = held_[static_cast<std::size_t>(i % held < 0 ? i % held + held : i % held)];
        if (oldest < 1.0f) --heldBelowOne_;
        if (gain < 1.0f) ++heldBelowOne_;
        heldSum_ += static_cast<double>(gain) - oldest;
        oldest = gain;
        float g = 1.0f;
        if (heldBelowOne_ == 0)
            heldSum_ = static_cast<double>(held);
        else
            g = static_cast<float>(heldSum_ / static_cast<double>(held));

        const auto from = static_cast<std::size_t>(i & ringMask_);
        if (g == 1.0f) {
            out[2 * n] = ring_[0][from];
            out[2 * n + 1] = ring_[1][from];
        } else {
            out[2 * n] = ring_[0][from] * g;
            out[2 * n + 1] = ring_[1][from] * g;
        }
    }
}

}  // namespace tav::sound
