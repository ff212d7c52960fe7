// SPDX-License-Identifier: GPL-3.0-or-later
// What the offline-render tests share: a song, the test instruments and render options, the
// whole render in one block, and a folder of the running test's own for the files written.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "sound/song_fixture.h"
#include "sound/song_render.h"
#include "sound/test_instruments.h"

namespace tav::test {

struct SongRenderFixture : ::testing::Test {
    TestInstruments data;
    std::unique_ptr<song::Song> song = MakeSong();
    sound::RenderOptions options;

    // The song rendered with the options, every interleaved sample of it; the render must succeed.
    std::vector<float> Render() {
        std::vector<float> all;
        EXPECT_TRUE(sound::RenderSong(*song, data, options, [&](std::span<const float> f) {
            all.insert(all.end(), f.begin(), f.end());
            return true;
        }));
        return all;
    }
};

// An empty folder named after the running test and this process (test runs of several builds
// may share the temporary directory); the caller removes it.
inline std::filesystem::path EmptyTestFolder(const std::string& prefix) {
    const auto dir = std::filesystem::path(::testing::TempDir()) /
                     (prefix + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                      std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace tav::test
