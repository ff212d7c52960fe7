// SPDX-License-Identifier: GPL-3.0-or-later
// The mixer's interpolation loop against its plain definition, bit for bit.
#include "sound/interpolate.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace tav::sound {
namespace {

// Value and slope pairs of a rough waveform with large and small numbers.
std::vector<float> Points(int count) {
    std::vector<float> p;
    for (int i = 0; i < count; ++i) {
        p.push_back(static_cast<float>((i * 37) % 255 - 127) / 128.0f);
        p.push_back(static_cast<float>((i * 91) % 253 - 126) / 128.0f);
    }
    return p;
}

float Expected(const std::vector<float>& point, std::uint64_t position) {
    const std::size_t k = static_cast<std::size_t>(position >> 32);
    const float frac = static_cast<float>(static_cast<std::uint32_t>(position)) / 4294967296.0f;
    return point[2 * k] + point[2 * k + 1] * frac;
}

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(Interpolate, MatchesTheDefinitionForEveryRunLengthAndFraction) {
    struct Case {
        std::uint64_t position;
        std::uint64_t step;
    };
    // Fractions whose conversion rounds (above 2^24, up to rounding to a whole 1.0), the top
    // bit of the fraction set, steps below and above one sample, and a step with no fraction;
    // runs long enough for the wide paths (sixteen frames reaching up to 16 or 32 samples, or
    // more), each starting at a carry of the fraction.
    const Case cases[] = {
        {0, 0x60000000ull},
        {0xFFFFFFFFull, 0x1ull},
        {(3ull << 32) | 0xFFFFFF80ull, 0x00000021ull},
        {(5ull << 32) | 0x80000001ull, 0x7FFFFFFFull},
        {0x12345678ull, 0x1'2345'6789ull},
        {(2ull << 32) | 0x00FFFFFFull, 0x0100'0001ull},
        {7ull << 32, 1ull << 32},
        {0xFFFFFFFFull, 0xEEEE'EEEEull},
        {(1ull << 32) | 0xF0000000ull, 0x1'F000'0000ull},
        {0x80000000ull, 0x2'1000'0000ull},
    };
    for (const Case& c : cases) {
        for (int n = 0; n <= 41; ++n) {
            // Exactly the pairs reached and the slack, so that a read past them is caught.
            const std::uint64_t last = c.position + static_cast<std::uint64_t>(n > 0 ? n - 1 : 0) * c.step;
            const auto point = Points(static_cast<int>(last >> 32) + 1 + InterpolateSlack);
            std::vector<float> out(static_cast<std::size_t>(n) + 1, -9.0f);
            Interpolate(point.data(), c.position, c.step, n, out.data());
            for (int i = 0; i < n; ++i) {
                const float want = Expected(point, c.position + static_cast<std::uint64_t>(i) * c.step);
                EXPECT_TRUE(SameBits(out[static_cast<std::size_t>(i)], want))
                    << "position " << c.position << " step " << c.step << " n " << n << " i " << i;
            }
            EXPECT_EQ(out[static_cast<std::size_t>(n)], -9.0f) << "wrote past the run, n " << n;
        }
    }
}

TEST(Interpolate, AddScalesIntoBothSumsInOrder) {
    const auto point = Points(64);
    const std::uint64_t position = (1ull << 32) | 0xC0000000ull;
    const std::uint64_t step = 0x9000'0003ull;
    constexpr int N = 37;
    std::vector<float> left(N + 1), right(N + 1);
    for (int i = 0; i <= N; ++i) {
        left[static_cast<std::size_t>(i)] = 0.1f * static_cast<float>(i);
        right[static_cast<std::size_t>(i)] = -0.3f * static_cast<float>(i);
    }
    const auto left0 = left;
    const auto right0 = right;
    InterpolateAdd(point.data(), position, step, N, 0.37f, 0.011f, left.data(), right.data());
    for (int i = 0; i < N; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const float s = Expected(point, position + k * step);
        EXPECT_TRUE(SameBits(left[k], left0[k] + s * 0.37f)) << i;
        EXPECT_TRUE(SameBits(right[k], right0[k] + s * 0.011f)) << i;
    }
    EXPECT_EQ(left[N], left0[N]);
    EXPECT_EQ(right[N], right0[N]);
}

}  // namespace
}  // namespace tav::sound
