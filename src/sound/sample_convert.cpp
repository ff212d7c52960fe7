// SPDX-License-Identifier: GPL-3.0-or-later
// Float to integer sample conversion, four samples at a time where the processor has SSE2.
#include "sound/sample_convert.h"

#include <cmath>

#include <algorithm>
#include <cstdint>

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tav::sound {

namespace {

// The scalar form: clamp, scale, round to nearest with ties to even (the default rounding
// mode, as the vector conversion does).
inline std::int32_t Scaled(float v, float scale) {
    v = v > 1.0f ? 1.0f : v;
    v = v < -1.0f ? -1.0f : v;
    return static_cast<std::int32_t>(std::lrint(v * scale));
}

#if defined(__SSE2__)
// The vector form for the four samples at s: the same clamp, scale and rounding.
inline __m128i ScaledFour(const float* s, __m128 scale) {
    const __m128 clamped = _mm_min_ps(_mm_max_ps(_mm_loadu_ps(s), _mm_set1_ps(-1.0f)), _mm_set1_ps(1.0f));
    return _mm_cvtps_epi32(_mm_mul_ps(clamped, scale));
}
#endif

}  // namespace

void ApplyGain(std::span<float> samples, GainRamp gain) {
    const std::size_t frames = samples.size() / 2;
    float* s = samples.data();
    for (std::size_t f = 0; f < frames; ++f) {
        const float g = gain.start + static_cast<float>(f) * gain.step;
        s[2 * f] *= g;
        s[2 * f + 1] *= g;
    }
}

namespace {
#if defined(__x86_64__)
// Sixteen samples a step with 256-bit registers: the same clamp, scale and rounding as the
// four-sample form, so the same integers. Returns how many samples it converted (from 0 on).
__attribute__((target("avx2"))) std::size_t Int16Avx2(const float* s, std::size_t n, std::int16_t* out) {
    const __m256 scale = _mm256_set1_ps(32767.0f);
    const auto scaled = [&](const float* at) __attribute__((target("avx2"))) {
        const __m256 clamped = _mm256_min_ps(_mm256_max_ps(_mm256_loadu_ps(at), _mm256_set1_ps(-1.0f)),
                                             _mm256_set1_ps(1.0f));
        return _mm256_cvtps_epi32(_mm256_mul_ps(clamped, scale));
    };
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m256i a = scaled(s + i);
        const __m256i b = scaled(s + i + 8);
        // The pack works within each 128-bit half; the permute puts the halves in order.
        const __m256i packed = _mm256_permute4x64_epi64(_mm256_packs_epi32(a, b), 0xD8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), packed);
    }
    return i;
}
#endif

void Int16Scalar(const float* s, std::size_t n, std::int16_t* out) {
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::int16_t>(Scaled(s[i], 32767.0f));
}
}  // namespace

void FloatToInt16(std::span<const float> in, std::int16_t* out) {
    const float* s = in.data();
    const std::size_t n = in.size();
    std::size_t i = 0;
#if defined(__x86_64__)
    if (__builtin_cpu_supports("avx2")) i = Int16Avx2(s, n, out);
#endif
#if defined(__SSE2__)
    const __m128 scale = _mm_set1_ps(32767.0f);
    for (; i + 8 <= n; i += 8) {
        const __m128i packed = _mm_packs_epi32(ScaledFour(s + i, scale), ScaledFour(s + i + 4, scale));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), packed);
    }
#endif
    Int16Scalar(s + i, n - i, out + i);
}

void FloatToInt24(std::span<const float> in, std::int32_t* out) {
    const float* s = in.data();
    const std::size_t n = in.size();
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128 scale = _mm_set1_ps(8388607.0f);
    for (; i + 4 <= n; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_slli_epi32(ScaledFour(s + i, scale), 8));
#endif
    for (; i < n; ++i) out[i] = Scaled(s[i], 8388607.0f) * 256;
}

}  // namespace tav::sound
