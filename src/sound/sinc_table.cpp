// SPDX-License-Identifier: GPL-3.0-or-later
// Building the windowed-sinc kernels, and the band-limited interpolation loop that uses them.
#include "sound/sinc_table.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <type_traits>

#if defined(__x86_64__)
#include <immintrin.h>
#define TAV_SINC_AVX2 1
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tav::sound {

namespace {
// The -6 dB point of the kernels, as a fraction of the lower Nyquist rate, and the Kaiser
// window's shape: together about 60 dB of stopband from 0.54 of the lower rate on. Buffers
// that play faster than the output have content right above its Nyquist rate (their own
// top harmonics), so their kernels cut a little lower.
constexpr double Cutoff = 0.85;
constexpr double FasterCutoff = 0.80;
constexpr double Beta = 6.0;

double BesselI0(double x) {
    double sum = 1.0;
    double term = 1.0;
    for (int k = 1; k < 40; ++k) {
        term *= (x / (2.0 * k)) * (x / (2.0 * k));
        sum += term;
    }
    return sum;
}

double Sinc(double x) { return x == 0.0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x); }
}  // namespace

const SincTable& SincTable::Shared() {
    static const SincTable table;
    return table;
}

SincTable::SincTable() {
    std::array<int, Kernels> halves{};
    std::size_t total = 0;
    for (int k = 0; k < Kernels; ++k) {
        const double speed = std::pow(2.0, k / 8.0);
        int half = static_cast<int>(std::ceil(ZeroCrossings * speed - 1e-9));
        half = std::min(MaxReach, (half + 3) / 4 * 4);  // taps a multiple of 8
        halves[static_cast<std::size_t>(k)] = half;
        total += static_cast<std::size_t>(Phases + 1) * 2 * static_cast<std::size_t>(2 * half);
        // Steps up to speed x 2^32 use this kernel; the last kernel serves every faster one.
        maxStep_[static_cast<std::size_t>(k)] =
            k == Kernels - 1 ? UINT64_MAX : static_cast<std::uint64_t>(std::floor(speed * 4294967296.0));
    }
    storage_.assign(total, 0.0f);
    const double i0Beta = BesselI0(Beta);
    std::size_t at = 0;
    for (int k = 0; k < Kernels; ++k) {
        const int half = halves[static_cast<std::size_t>(k)];
        const int taps = 2 * half;
        const double fc = 0.5 * (k == 0 ? Cutoff : FasterCutoff) / std::pow(2.0, k / 8.0);  // cycles per data sample
        // Values at each phase, each row scaled to a gain of exactly 1 for a constant.
        std::vector<double> values(static_cast<std::size_t>((Phases + 1) * taps));
        for (int p = 0; p <= Phases; ++p) {
            const double phase = static_cast<double>(p) / Phases;
            double sum = 0;
            for (int j = 0; j < taps; ++j) {
                const double d = j - (half - 1) - phase;
                const double r = d / half;
                const double w = r * r < 1.0 ? BesselI0(Beta * std::sqrt(1.0 - r * r)) / i0Beta : 0.0;
                const double h = 2.0 * fc * Sinc(2.0 * fc * d) * w;
                values[static_cast<std::size_t>(p * taps + j)] = h;
                sum += h;
            }
            for (int j = 0; j < taps; ++j) values[static_cast<std::size_t>(p * taps + j)] /= sum;
        }
        float* rows = storage_.data() + at;
        for (int p = 0; p <= Phases; ++p) {
            const int next = std::min(p + 1, Phases);
            for (int j = 0; j < taps; ++j) {
                const double v = values[static_cast<std::size_t>(p * taps + j)];
                const double n = values[static_cast<std::size_t>(next * taps + j)];
                rows[2 * p * taps + j] = static_cast<float>(v);
                rows[2 * p * taps + taps + j] = static_cast<float>(n - v);
            }
        }
        kernels_[static_cast<std::size_t>(k)] = SincKernel{taps, half, rows};
        at += static_cast<std::size_t>(Phases + 1) * 2 * static_cast<std::size_t>(taps);
    }
}

const SincKernel& SincTable::ForStep(std::uint64_t step) const {
    int k = 0;
    while (step > maxStep_[static_cast<std::size_t>(k)]) ++k;
    return kernels_[static_cast<std::size_t>(k)];
}

namespace {
constexpr int FracBits = 32 - SincTable::PhaseBits;
constexpr std::uint32_t FracMask = (1u << FracBits) - 1u;
constexpr float FracScale = 1.0f / static_cast<float>(1u << FracBits);

// FixedTaps, when not 0, is kernel.taps known at compile time: the shortest kernels, which
// most voices use, then run without a loop over the taps.
template <int FixedTaps>
void SincLoopPortable(const float* data, const SincKernel& kernel, std::uint64_t position, std::uint64_t step, int n,
                      float gainLeft, float gainRight, float* left, float* right) {
    const int taps = FixedTaps != 0 ? FixedTaps : kernel.taps;
    for (int i = 0; i < n; ++i) {
        const auto frac = static_cast<std::uint32_t>(position);
        const float* row = kernel.rows + static_cast<std::size_t>(2 * taps) * (frac >> FracBits);
        const float g = static_cast<float>(frac & FracMask) * FracScale;
        const float* x = data + static_cast<std::ptrdiff_t>(position >> 32) - kernel.half + 1;
#if defined(__SSE2__)
        const __m128 gg = _mm_set1_ps(g);
        // Two sums of four lanes each, so that the additions do not wait on one another.
        __m128 even = _mm_setzero_ps();
        __m128 odd = _mm_setzero_ps();
        for (int j = 0; j < taps; j += 8) {
            const __m128 c0 = _mm_add_ps(_mm_loadu_ps(row + j), _mm_mul_ps(gg, _mm_loadu_ps(row + taps + j)));
            const __m128 c1 = _mm_add_ps(_mm_loadu_ps(row + j + 4), _mm_mul_ps(gg, _mm_loadu_ps(row + taps + j + 4)));
            even = _mm_add_ps(even, _mm_mul_ps(c0, _mm_loadu_ps(x + j)));
            odd = _mm_add_ps(odd, _mm_mul_ps(c1, _mm_loadu_ps(x + j + 4)));
        }
        __m128 acc = _mm_add_ps(even, odd);
        acc = _mm_add_ps(acc, _mm_shuffle_ps(acc, acc, _MM_SHUFFLE(1, 0, 3, 2)));
        acc = _mm_add_ss(acc, _mm_shuffle_ps(acc, acc, _MM_SHUFFLE(2, 3, 0, 1)));
        const float s = _mm_cvtss_f32(acc);
#else
        float lanes[4] = {0, 0, 0, 0};
        for (int j = 0; j < taps; j += 4)
            for (int l = 0; l < 4; ++l) lanes[l] += (row[j + l] + g * row[taps + j + l]) * x[j + l];
        const float s = (lanes[0] + lanes[2]) + (lanes[1] + lanes[3]);
#endif
        left[i] += s * gainLeft;
        right[i] += s * gainRight;
        position += step;
    }
}

#if defined(TAV_SINC_AVX2)
// The same with eight taps at a time and fused multiply-adds, where the processor has them.
template <int FixedTaps>
__attribute__((target("avx2,fma"))) void SincLoopAvx2(const float* data, const SincKernel& kernel,
                                                       std::uint64_t position, std::uint64_t step, int n,
                                                       float gainLeft, float gainRight, float* left, float* right) {
    const int taps = FixedTaps != 0 ? FixedTaps : kernel.taps;
    for (int i = 0; i < n; ++i) {
        const auto frac = static_cast<std::uint32_t>(position);
        const float* row = kernel.rows + static_cast<std::size_t>(2 * taps) * (frac >> FracBits);
        const __m256 g = _mm256_set1_ps(static_cast<float>(frac & FracMask) * FracScale);
        const float* x = data + static_cast<std::ptrdiff_t>(position >> 32) - kernel.half + 1;
        __m256 acc = _mm256_mul_ps(_mm256_fmadd_ps(g, _mm256_loadu_ps(row + taps), _mm256_loadu_ps(row)),
                                   _mm256_loadu_ps(x));
        for (int j = 8; j < taps; j += 8) {
            const __m256 c = _mm256_fmadd_ps(g, _mm256_loadu_ps(row + taps + j), _mm256_loadu_ps(row + j));
            acc = _mm256_fmadd_ps(c, _mm256_loadu_ps(x + j), acc);
        }
        __m128 q = _mm_add_ps(_mm256_castps256_ps128(acc), _mm256_extractf128_ps(acc, 1));
        q = _mm_add_ps(q, _mm_movehl_ps(q, q));
        q = _mm_add_ss(q, _mm_movehdup_ps(q));
        const float s = _mm_cvtss_f32(q);
        left[i] += s * gainLeft;
        right[i] += s * gainRight;
        position += step;
    }
}
#endif

// Calls loop with the kernel's tap count as a compile-time constant where it is one of the
// common counts, so that the inner loop unrolls, else with 0 (the loop then reads the count).
template <typename Loop>
void WithFixedTaps(int taps, Loop loop) {
    if (taps == 16)
        loop(std::integral_constant<int, 16>{});
    else if (taps == 24)
        loop(std::integral_constant<int, 24>{});
    else
        loop(std::integral_constant<int, 0>{});
}
}  // namespace

void SincInterpolateAdd(const float* data, const SincKernel& kernel, std::uint64_t position, std::uint64_t step,
                        int n, float gainLeft, float gainRight, float* left, float* right) {
#if defined(TAV_SINC_AVX2)
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) {
        WithFixedTaps(kernel.taps, [&](auto taps) {
            SincLoopAvx2<decltype(taps)::value>(data, kernel, position, step, n, gainLeft, gainRight, left, right);
        });
        return;
    }
#endif
    WithFixedTaps(kernel.taps, [&](auto taps) {
        SincLoopPortable<decltype(taps)::value>(data, kernel, position, step, n, gainLeft, gainRight, left, right);
    });
}

}  // namespace tav::sound
