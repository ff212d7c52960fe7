// SPDX-License-Identifier: GPL-3.0-or-later
// The look-ahead true-peak limiter: peaks found by 4x interpolation, a sliding minimum of the
// gains they need over the look-ahead, a release, and an average that ramps the gain down
// before each peak arrives.
#include "sound/peak_limiter.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

#if defined(__x86_64__)
#include <immintrin.h>
#define TAV_LIMITER_AVX512 1
#elif defined(__SSE2__)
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
    // Room for a block taken in ahead of the delayed frames it gives out, and the taps.
    while (size < lookahead_ + PeakTaps * 2 + 2 + BlockFrames) size *= 2;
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
    // Frame 0 releases the gain of sample -latency() into the held ring.
    const std::int64_t held = lookahead_ + 1;
    heldAt_ = static_cast<std::size_t>(((-latency()) % held + held) % held);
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

#if defined(TAV_LIMITER_AVX512)
// Sixteen true peaks side by side, each sum in the order TruePeakAt's SSE2 loop adds it (four
// partial sums of every fourth tap, then (0 + 2) + (1 + 3)); this file is built without
// contracting a multiply and an add into one, so every peak has the same bits.
__attribute__((target("avx512f"))) static void TruePeaks16Wide(
    const std::array<const float*, 2>& sides, const std::array<std::array<float, PeakLimiter::PeakTaps>, 3>& phases,
    float* peaks) {
    constexpr int Taps = PeakLimiter::PeakTaps;
    __m512 peak = _mm512_setzero_ps();
    for (const float* x : sides) {
        __m512 tap[Taps];
        for (int k = 0; k < Taps; ++k) tap[k] = _mm512_loadu_ps(x + k);
        peak = _mm512_max_ps(_mm512_abs_ps(tap[Taps / 2 - 1]), peak);
        for (const auto& h : phases) {
            __m512 part[4];
            for (int l = 0; l < 4; ++l) {
                part[l] = _mm512_mul_ps(_mm512_set1_ps(h[static_cast<std::size_t>(l)]), tap[l]);
                for (int k = l + 4; k < Taps; k += 4)
                    part[l] = _mm512_add_ps(part[l], _mm512_mul_ps(_mm512_set1_ps(h[static_cast<std::size_t>(k)]), tap[k]));
            }
            const __m512 y = _mm512_add_ps(_mm512_add_ps(part[0], part[2]), _mm512_add_ps(part[1], part[3]));
            peak = _mm512_max_ps(_mm512_abs_ps(y), peak);
        }
    }
    _mm512_storeu_ps(peaks, peak);
}
#endif

bool PeakLimiter::TruePeaks16(std::int64_t j, float* peaks) const {
#if defined(TAV_LIMITER_AVX512)
    if (!__builtin_cpu_supports("avx512f")) return false;
    // Samples j - 7 .. j + 23 lie side by side from here (the ring holds them twice over).
    const auto start = static_cast<std::size_t>((j - (PeakTaps / 2 - 1)) & ringMask_);
    TruePeaks16Wide({ring_[0].data() + start, ring_[1].data() + start}, phases_, peaks);
    return true;
#else
    (void)j;
    (void)peaks;
    return false;
#endif
}

void PeakLimiter::ClampToFullScale(float* samples, int count) {
    int i = 0;
#if defined(__SSE2__)
    // max(lo, v) is lo exactly where v < lo and v otherwise (also for a NaN), and min(hi, .)
    // likewise: the same choice as std::clamp, without blends.
    const __m128 lo = _mm_set1_ps(-1.0f);
    const __m128 hi = _mm_set1_ps(1.0f);
    for (; i + 4 <= count; i += 4) _mm_storeu_ps(samples + i, _mm_min_ps(hi, _mm_max_ps(lo, _mm_loadu_ps(samples + i))));
#endif
    for (; i < count; ++i) samples[i] = std::clamp(samples[i], -1.0f, 1.0f);
}

void PeakLimiter::Process(const float* in, float* out, int frames) {
    // The newest frame with sound, looked for from the end: sound stops the search at once.
    for (int n = frames - 1; n >= 0; --n)
        if ((std::bit_cast<std::uint32_t>(in[2 * n]) | std::bit_cast<std::uint32_t>(in[2 * n + 1])) != 0) {
            lastSound_ = frame_ + n;
            break;
        }
    for (int done = 0; done < frames;) {
        const int n = std::min(frames - done, BlockFrames);
        ProcessBlock(in + 2 * done, out + 2 * done, n);
        done += n;
    }
}

void PeakLimiter::ProcessBlock(const float* in, float* out, int frames) {
    const std::int64_t size = ringMask_ + 1;
    const std::int64_t first = frame_;
    float* left = ring_[0].data();
    float* right = ring_[1].data();

    // Take the frames in and mark those whose true peaks must be measured: from each sample
    // above the gate on, as long as it is among the taps.
    // (The members the loops change are kept in locals: the stores through the ring's
    // pointers would otherwise make the compiler reload them every frame.)
    std::array<bool, BlockFrames> hot;  // every frame's flag is set below
    bool anyHot = false;
    std::int64_t hotUntil = hotUntil_;
    const std::int64_t mask = ringMask_;
    const float gate = gate_;
    const bool all = measureAll_;
    for (int n = 0; n < frames;) {
        const auto at = static_cast<std::size_t>((first + n) & mask);
        const int run = static_cast<int>(std::min<std::int64_t>(frames - n, size - static_cast<std::int64_t>(at)));
        float* l = left + at;
        float* r = right + at;
        const float* x = in + 2 * n;
        for (int k = 0; k < run; ++k) {
            l[k] = l[k + size] = x[2 * k];
            r[k] = r[k + size] = x[2 * k + 1];
        }
        n += run;
    }
    // The block's sample peak first: most blocks have no sample above the gate.
    float loudest = 0.0f;
    int k = 0;
#if defined(__SSE2__)
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
    // Four running maxima, so that the comparisons do not wait on one another.
    __m128 peaks4[4] = {_mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps()};
    for (; k + 16 <= 2 * frames; k += 16)
        for (int q = 0; q < 4; ++q)
            peaks4[q] = _mm_max_ps(_mm_and_ps(_mm_loadu_ps(in + k + 4 * q), magnitude), peaks4[q]);
    __m128 peak4 = _mm_max_ps(_mm_max_ps(peaks4[0], peaks4[1]), _mm_max_ps(peaks4[2], peaks4[3]));
    for (; k + 4 <= 2 * frames; k += 4) peak4 = _mm_max_ps(_mm_and_ps(_mm_loadu_ps(in + k), magnitude), peak4);
    peak4 = _mm_max_ps(peak4, _mm_shuffle_ps(peak4, peak4, _MM_SHUFFLE(1, 0, 3, 2)));
    peak4 = _mm_max_ps(peak4, _mm_shuffle_ps(peak4, peak4, _MM_SHUFFLE(2, 3, 0, 1)));
    loudest = _mm_cvtss_f32(peak4);
#endif
    for (; k < 2 * frames; ++k) loudest = std::max(loudest, std::fabs(in[k]));
    if (loudest > gate) {
        for (int n = 0; n < frames; ++n) {
            const std::int64_t m = first + n;
            const bool loud = std::max(std::fabs(in[2 * n]), std::fabs(in[2 * n + 1])) > gate;
            hotUntil = loud ? m + PeakTaps - 1 : hotUntil;
            hot[static_cast<std::size_t>(n)] = all || m <= hotUntil;
            anyHot = anyHot || hot[static_cast<std::size_t>(n)];
        }
    } else if (all || first <= hotUntil) {
        for (int n = 0; n < frames; ++n) {
            hot[static_cast<std::size_t>(n)] = all || first + n <= hotUntil;
            anyHot = anyHot || hot[static_cast<std::size_t>(n)];
        }
    } else {
        std::fill_n(hot.begin(), frames, false);
    }
    hotUntil_ = hotUntil;
    frame_ = first + frames;

    // The gain that sample j = m - 8 needs for the true peaks on both of its sides.
    std::array<float, BlockFrames> want;
    bool allOne = true;
    if (!anyHot && lastPeak_ == 0.0f) {
        std::fill_n(want.begin(), frames, 1.0f);
    } else {
        alignas(64) std::array<float, BlockFrames + 16> peaks;  // read only where measured
        const std::int64_t j0 = first - PeakTaps / 2;
        for (int n = 0; n < frames; n += 16) {
            bool needed = false;
            for (int k = n; k < std::min(frames, n + 16); ++k) needed = needed || hot[static_cast<std::size_t>(k)];
            if (!needed) continue;
            if (measureAll_ || !TruePeaks16(j0 + n, peaks.data() + n))
                for (int k = n; k < std::min(frames, n + 16); ++k)
                    peaks[static_cast<std::size_t>(k)] = TruePeakAt(j0 + k);
        }
        for (int n = 0; n < frames; ++n) {
            float w = 1.0f;
            if (hot[static_cast<std::size_t>(n)]) {
                const float peak = peaks[static_cast<std::size_t>(n)];
                const float worst = std::max(peak, lastPeak_);
                lastPeak_ = peak;
                if (worst > Threshold) w = Threshold / worst;
            } else {
                // Sample j is quiet, but the interval before it may not have been.
                if (lastPeak_ > Threshold) w = Threshold / lastPeak_;
                lastPeak_ = 0.0f;
            }
            want[static_cast<std::size_t>(n)] = w;
            allOne = allOne && w == 1.0f;
        }
    }

    const std::int64_t held = lookahead_ + 1;
    const auto from = static_cast<std::size_t>((first - latency()) & ringMask_);  // frames lie side by side
    if (allOne && heldBelowOne_ == 0 && !measureAll_) {
        // No gain dip under way and none wanted: every gain stays exactly 1, and the sliding
        // minimum is left as the frame-by-frame path leaves it, one wanted gain of 1.
        minHead_ = 0;
        minTail_ = 1;
        minIndex_[0] = frame_ - 1 - PeakTaps / 2;
        minValue_[0] = 1.0f;
        heldAt_ = static_cast<std::size_t>((static_cast<std::int64_t>(heldAt_) + frames) % held);
        for (int n = 0; n < frames; ++n) {
            out[2 * n] = left[from + static_cast<std::size_t>(n)];
            out[2 * n + 1] = right[from + static_cast<std::size_t>(n)];
        }
        return;
    }

    std::array<float, BlockFrames> gains;
    std::int64_t minHead = minHead_;
    std::int64_t minTail = minTail_;
    std::int64_t* minIndex = minIndex_.data();
    float* minValue = minValue_.data();
    float* heldGains = held_.data();
    std::size_t heldAt = heldAt_;
    double heldSum = heldSum_;
    int heldBelowOne = heldBelowOne_;
    float lastGain = lastGain_;
    const float release = release_;
    const std::int64_t lookahead = lookahead_;
    for (int n = 0; n < frames; ++n) {
        const std::int64_t j = first + n - PeakTaps / 2;
        const float w = want[static_cast<std::size_t>(n)];
        // Sliding minimum of the wanted gains of samples i .. j, i = j - lookahead.
        while (minTail > minHead && minValue[static_cast<std::size_t>((minTail - 1) & mask)] >= w) --minTail;
        minIndex[static_cast<std::size_t>(minTail & mask)] = j;
        minValue[static_cast<std::size_t>(minTail & mask)] = w;
        ++minTail;
        const std::int64_t i = j - lookahead;
        while (minIndex[static_cast<std::size_t>(minHead & mask)] < i) ++minHead;
        const float lowest = minValue[static_cast<std::size_t>(minHead & mask)];

        // Release towards 1, never above what the look-ahead asks for; the last hundredth of
        // a percent is a step nobody hears, and it makes the gain exactly 1 again.
        float released = 1.0f - (1.0f - lastGain) * release;
        if (released > 0.9999f) released = 1.0f;
        const float gain = std::min(lowest, released);
        lastGain = gain;

        // The average of the last lookahead + 1 released gains ramps into each dip.
        const float oldest = heldGains[heldAt];
        heldGains[heldAt] = gain;
        heldAt = heldAt + 1 == static_cast<std::size_t>(held) ? 0 : heldAt + 1;
        heldBelowOne += (gain < 1.0f ? 1 : 0) - (oldest < 1.0f ? 1 : 0);
        heldSum += static_cast<double>(gain) - oldest;
        float g = 1.0f;
        if (heldBelowOne == 0)
            heldSum = static_cast<double>(held);
        else
            g = static_cast<float>(heldSum / static_cast<double>(held));
        gains[static_cast<std::size_t>(n)] = g;
    }
    minHead_ = minHead;
    minTail_ = minTail;
    heldAt_ = heldAt;
    heldSum_ = heldSum;
    heldBelowOne_ = heldBelowOne;
    lastGain_ = lastGain;
    // A gain of exactly 1 leaves a sample as it is.
    for (int n = 0; n < frames; ++n) {
        out[2 * n] = left[from + static_cast<std::size_t>(n)] * gains[static_cast<std::size_t>(n)];
        out[2 * n + 1] = right[from + static_cast<std::size_t>(n)] * gains[static_cast<std::size_t>(n)];
    }
}

}  // namespace tav::sound
