// SPDX-License-Identifier: GPL-3.0-or-later
// Pan and volume units and their gains.
#include "sound/sound_units.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tav::sound {

TEST(SoundUnits, ChannelPanAndVolumeValues) {
    const std::pair<int, int> pans[] = {{6, 0}, {0, -2560}, {12, 2560}, {5, -410}, {7, 410}, {1, -2130}};
    for (auto [pan, want] : pans) EXPECT_EQ(ChannelPan(pan), want) << "pan " << pan;
    EXPECT_EQ(ChannelVolume(0), -2040);
    EXPECT_EQ(ChannelVolume(254), -8);
    EXPECT_EQ(ChannelVolume(160), PreviewVolume);
}

TEST(SoundUnits, PanAttenuatesOnlyTheOppositeSide) {
    // -2560 hundredths of a decibel: the right side drops by 25.6 dB, the left stays.
    const StereoGain left = GainOf(0, ChannelPan(0));
    EXPECT_FLOAT_EQ(left.left, 1.0f);
    EXPECT_NEAR(left.right, std::pow(10.0, -25.6 / 20.0), 1e-6);
    const StereoGain right = GainOf(-600, 300);
    EXPECT_NEAR(right.right, std::pow(10.0, -6.0 / 20.0), 1e-6);
    EXPECT_NEAR(right.left, std::pow(10.0, -9.0 / 20.0), 1e-6);
    // Out-of-range units are limited, never amplify.
    EXPECT_FLOAT_EQ(GainOf(500, 0).left, 1.0f);
    EXPECT_NEAR(GainOf(-20000, 0).left, 1e-5, 1e-9);
}

}  // namespace tav::sound
