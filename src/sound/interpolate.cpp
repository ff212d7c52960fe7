// SPDX-License-Identifier: GPL-3.0-or-later
// The mixer's interpolation loop, four frames at a time where the processor has SSE2.
#include "sound/interpolate.h"

#if defined(__x86_64__)
#include <immintrin.h>
#define TAV_INTERPOLATE_AVX512 1
#elif defined(__SSE2__)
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
#if defined(TAV_INTERPOLATE_AVX512)
    __attribute__((target("avx512f"))) void Wide(int i, __m512 s) const { _mm512_storeu_ps(out + i, s); }
#endif
    Store From(int i) const { return {out + i}; }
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
#if defined(TAV_INTERPOLATE_AVX512)
    __attribute__((target("avx512f"))) void Wide(int i, __m512 s) const {
        _mm512_storeu_ps(left + i, _mm512_add_ps(_mm512_loadu_ps(left + i), _mm512_mul_ps(s, _mm512_set1_ps(gainLeft))));
        _mm512_storeu_ps(right + i,
                         _mm512_add_ps(_mm512_loadu_ps(right + i), _mm512_mul_ps(s, _mm512_set1_ps(gainRight))));
    }
#endif
    AddStereo From(int i) const { return {gainLeft, gainRight, left + i, right + i}; }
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

#if defined(TAV_INTERPOLATE_AVX512)
// Sixteen frames at a time where the processor has AVX-512: the positions' fractions and
// integer parts in two registers of 32-bit lanes (the fraction's carry moves the integer
// part); the 16 or 32 value and slope pairs from the first frame's on, loaded as they lie
// and picked out by permutes. The same operations in the same order as above (this
// file is built without contracting a multiply and an add into one), so the same bits.
constexpr int WideFrames = 16;

template <bool FourRegisters, class Sink>
__attribute__((target("avx512f"))) int InterpolateWide(const float* point, std::uint64_t position,
                                                       std::uint64_t step, int n, const Sink& given) {
    const Sink sink = given;  // a copy the stores cannot alias, so its pointers stay in registers
    alignas(64) std::uint32_t low[WideFrames];
    alignas(64) std::uint32_t rel[WideFrames];
    for (int i = 0; i < WideFrames; ++i) {
        const std::uint64_t p = (position & 0xFFFFFFFFu) + static_cast<std::uint64_t>(i) * step;
        low[i] = static_cast<std::uint32_t>(p);
        rel[i] = static_cast<std::uint32_t>(p >> 32);
    }
    __m512i frac = _mm512_load_si512(low);
    // Sample index of each frame minus that of the iteration's first frame.
    __m512i offset = _mm512_load_si512(rel);
    const std::uint64_t advance = step * WideFrames;
    const __m512i advanceLow = _mm512_set1_epi32(static_cast<int>(static_cast<std::uint32_t>(advance)));
    const __m512i one = _mm512_set1_epi32(1);
    const __m512 scale = _mm512_set1_ps(FracScale);
    int i = 0;
    for (; i + WideFrames <= n; i += WideFrames) {
        // 16 or 32 pairs from the first frame's: within the pairs reached and the slack.
        const float* base = point + 2 * static_cast<std::size_t>(position >> 32);
        const __m512i at = _mm512_add_epi32(offset, offset);
        const __m512i atSlope = _mm512_add_epi32(at, one);
        const __m512 w0 = _mm512_loadu_ps(base);
        const __m512 w1 = _mm512_loadu_ps(base + 16);
        __m512 value = _mm512_permutex2var_ps(w0, at, w1);
        __m512 slope = _mm512_permutex2var_ps(w0, atSlope, w1);
        if constexpr (FourRegisters) {
            const __m512 w2 = _mm512_loadu_ps(base + 32);
            const __m512 w3 = _mm512_loadu_ps(base + 48);
            const __mmask16 far = _mm512_cmpge_epu32_mask(at, _mm512_set1_epi32(32));
            value = _mm512_mask_blend_ps(far, value, _mm512_permutex2var_ps(w2, at, w3));
            slope = _mm512_mask_blend_ps(far, slope, _mm512_permutex2var_ps(w2, atSlope, w3));
        }
        const __m512 f = _mm512_mul_ps(_mm512_cvtepu32_ps(frac), scale);
        sink.Wide(i, _mm512_add_ps(value, _mm512_mul_ps(slope, f)));
        // Advance sixteen frames: the new fractions, and the offsets from the new first frame.
        const std::uint64_t next = position + advance;
        const auto moved = static_cast<int>(static_cast<std::uint32_t>((next >> 32) - (position >> 32)));
        const __m512i fracNext = _mm512_add_epi32(frac, advanceLow);
        const __mmask16 carry = _mm512_cmplt_epu32_mask(fracNext, frac);
        frac = fracNext;
        // offset + (advance >> 32) + carry - moved, with moved = that of the first lane.
        const __m512i shift = _mm512_set1_epi32(static_cast<int>(static_cast<std::uint32_t>(advance >> 32)) - moved);
        offset = _mm512_mask_add_epi32(_mm512_add_epi32(offset, shift), carry, _mm512_add_epi32(offset, shift), one);
        position = next;
    }
    return i;
}
#endif

template <class Sink>
void InterpolateAny(const float* point, std::uint64_t position, std::uint64_t step, int n, const Sink& sink) {
    int done = 0;
#if defined(TAV_INTERPOLATE_AVX512)
    // The pairs sixteen frames reach: at most 16 or 32, for two or four registers.
    const std::uint64_t span = ((step * (WideFrames - 1)) >> 32) + 2;
    if (n >= WideFrames && span <= 32 && __builtin_cpu_supports("avx512f"))
        done = span <= 16 ? InterpolateWide<false>(point, position, step, n, sink)
                          : InterpolateWide<true>(point, position, step, n, sink);
#endif
    InterpolateRun(point, position + static_cast<std::uint64_t>(done) * step, step, n - done, sink.From(done));
}
}  // namespace

void Interpolate(const float* point, std::uint64_t position, std::uint64_t step, int n, float* out) {
    InterpolateAny(point, position, step, n, Store{out});
}

void InterpolateAdd(const float* point, std::uint64_t position, std::uint64_t step, int n, float gainLeft,
                    float gainRight, float* left, float* right) {
    InterpolateAny(point, position, step, n, AddStereo{gainLeft, gainRight, left, right});
}

}  // namespace tav::sound
