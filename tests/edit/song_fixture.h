// SPDX-License-Identifier: GPL-3.0-or-later
// A GoogleTest fixture holding a new song whose track lists are checked after every test.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "event_list_helpers.h"

namespace tav::test {

class SongTest : public ::testing::Test {
protected:
    std::unique_ptr<song::Song> song = MakeSong();
    void TearDown() override { EXPECT_EQ(CheckInvariants(*song), ""); }
};

}  // namespace tav::test
