// SPDX-License-Identifier: GPL-3.0-or-later
// The mixer's interpolation loop, four frames at a time where the processor has SSE2.
#include "sound/interpolate.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tav::sound {

namespace {
constexpr float FracScale = 1.0f / 4294967296.0f;

// Writes each sample as Interpolate does.
struct Store {
    float* out;
    void operator()(int i, float s) const { out[i] = s; }
#if defined(__SSE2__)
    void operator()(int i, __m128 s) const { _mm_storeu_ps(out + i, s); }
#endif
};

// Adds each sample into two planar sums, as InterpolateAdd does.
struct AddStereo {
    float gainLeft;
    float gainRight;
    float* left;
    float* right;
    void operator()(int i, float s) const {
        left[i] += s * gainLeft;
        right[i] += s * gainRight;
    }
#if defined(__SSE2__)
    void operator()(int i, __m128 s) const {
        _mm_storeu_ps(left + i, _mm_add_ps(_mm_loadu_ps(left + i), _mm_mul_ps(s, _mm_set1_ps(gainLeft))));
        _mm_storeu_ps(right + i, _mm_add_ps(_mm_loadu_ps(right + i), _mm_mul_ps(s, _mm_set1_ps(gainRight))));
    }
#endif
};

template <class Sink>
void InterpolateScalar(const float* point, std::uint64_t position, std::uint64_t step, int from, int n,
                       const Sink& sink) {
    for (int i = from; i < n; ++i) {
        const float* p = point + 2 * static_cast<std::size_t>(position >> 32);
        const float frac = static_cast<float>(static_cast<std::uint32_t>(position)) * FracScale;
        sink(i, p[0] + p[1] * frac);
        position += step;
    }
}

#if defined(__SSE2__)
template <class Sink>
void InterpolateRun(const float* point, std::uint64_t position, std::uint64_t step, int n, const Sink& sink) {
    const auto lane = [](std::uint64_t v) { return static_cast<long long>(v); };
    const auto pair = [point](std::uint64_t pos) {
        return reinterpret_cast<const __m64*>(point + 2 * static_cast<std::size_t>(pos >> 32));
    };
    // Four positions in two registers of two 64-bit lanes each, for the fractions; the
    // scalar position finds the samples.
    __m128i p01 = _mm_set_epi64x(lane(position + step), lane(position));
    __m128i p23 = _mm_set_epi64x(lane(position + 3 * step), lane(position + 2 * step));
    const __m128i step4 = _mm_set1_epi64x(lane(4 * step));
    const __m128i low16 = _mm_set1_epi32(0xFFFF);
    const __m128 scale16 = _mm_set1_ps(65536.0f);
    const __m128 scale = _mm_set1_ps(FracScale);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i low = _mm_castps_si128(
            _mm_shuffle_ps(_mm_castsi128_ps(p01), _mm_castsi128_ps(p23), _MM_SHUFFLE(2, 0, 2, 0)));
        // The unsigned fraction as two exact 16-bit halves: their sum is its one rounding.
        const __m128 fh = _mm_cvtepi32_ps(_mm_srli_epi32(low, 16));
        const __m128 fl = _mm_cvtepi32_ps(_mm_and_si128(low, low16));
        const __m128 frac = _mm_mul_ps(_mm_add_ps(_mm_mul_ps(fh, scale16), fl), scale);
        // Value and slope of four samples: two pairs per register, then split.
        const __m128 q01 = _mm_loadh_pi(_mm_loadl_pi(_mm_setzero_ps(), pair(position)), pair(position + step));
        const __m128 q23 =
            _mm_loadh_pi(_mm_loadl_pi(_mm_setzero_ps(), pair(position + 2 * step)), pair(position + 3 * step));
        const __m128 value = _mm_shuffle_ps(q01, q23, _MM_SHUFFLE(2, 0, 2, 0));
        const __m128 slope = _mm_shuffle_ps(q01, q23, _MM_SHUFFLE(3, 1, 3, 1));
        sink(i, _mm_add_ps(value, _mm_mul_ps(slope, frac)));
        p01 = _mm_add_epi64(p01, step4);
        p23 = _mm_add_epi64(p23, step4);
        position += 4 * step;
    }
    InterpolateScalar(point, position, step, i, n, sink);
}
#else
template <class Sink>
void InterpolateRun(const float* point, std::uint64_t position, std::uint64_t step, int n, const Sink& sink) {
    InterpolateScalar(point, position, step, 0, n, sink);
}
#endif
}  // namespace

void Interpolate(const float* point, std::uint64_t position, std::uint64_t step, int n, float* out) {
    InterpolateRun(point, position, step, n, Store{out});
}

void InterpolateAdd(const float* point, std::uint64_t position, std::uint64_t step, int n, float gainLeft,
                    float gainRight, float* left, float* right) {
    InterpolateRun(point, position, step, n, AddStereo{gainLeft, gainRight, left, right});
}

}  // namespace tav::sound
