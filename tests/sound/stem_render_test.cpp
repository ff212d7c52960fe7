// SPDX-License-Identifier: GPL-3.0-or-later
// Stems rendered in parallel: each equals its own single render; a cancel or a failure leaves
// no file of the set.
#include "sound/stem_render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "sound/render_fixture.h"
#include "sound/song_fixture.h"
#include "sound/test_instruments.h"

namespace tav::sound {
namespace {

namespace fs = std::filesystem;

// Checks that a set of stems rendered together holds the same bytes as separate renders, and that
// the set is written whole or not at all. The fixture builds a short song in a folder of its own,
// with one job per track and one job of two tracks. The tests pass these jobs to RenderStems, then
// compare the files with those of WriteSongAudio or look at what the folder holds after a cancel
// or a failure. The fixture is built anew for each test, so a test may change jobs and options
// freely.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct StemFixture : test::SongRenderFixture {
    fs::path dir;
    std::vector<StemJob> jobs;

    void SetUp() override {
        dir = test::EmptyTestFolder("stems_");
        song->wait = 20;
        song->repeatStart = 0;
        song->repeatEnd = 64;
        options.sampleRate = 22050;
        options.tailMs = 100;
        for (int t = 8; t < 16; ++t) song->track(t).waveNumber = 0;
        // Every track plays, each its own rhythm; track 3 keeps the melody and drum 9 a pair.
        for (int t = 0; t < song::TrackCount; ++t) {
            // Track t starts at step t % 3 and repeats every 3 + t % 4 steps, so track 5 plays at
            // 2, 6, 10 and on. Its pan is 15 % 13 = 2; the remainder keeps pans within 0 to 12.
            for (int x = t % 3; x < 64; x += 3 + t % 4) test::AddEvent(*song, t, x, 2, 30 + 2 * t, 200, (t * 3) % 13);
            jobs.push_back({static_cast<std::uint16_t>(1u << t), (dir / ("stem" + std::to_string(t) + ".wav")).string()});
        }
        // This is the 17th job, and the progress totals in the tests below are worked out with
        // that 17.
        jobs.push_back({static_cast<std::uint16_t>(1u << 3 | 1u << 9), (dir / "pair.wav").string()});
    }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(StemFixture, EachStemEqualsItsOwnRender) {
    AudioFileOptions file;
    file.fade = {RenderFrameCount(*song, options) / 2, RenderFrameCount(*song, options) - 1000};
    // Starting at -1 lets a first report of 0 frames count as rising.
    std::int64_t last = -1;
    bool rising = true;
    const std::thread::id caller = std::this_thread::get_id();
    ASSERT_EQ(RenderStems(*song, data, options, file, jobs,
                          [&](std::int64_t done, std::int64_t total) {
                              // The callback changes plain locals without a lock, which is sound
                              // only while it runs on the calling thread.
                              EXPECT_EQ(std::this_thread::get_id(), caller);
                              EXPECT_EQ(total, RenderFrameCount(*song, options) * 17);
                              rising = rising && done >= last;
                              last = done;
                              return true;
                          },
                          4),
              AudioWriteResult::Done);
    EXPECT_TRUE(rising);
    EXPECT_EQ(last, RenderFrameCount(*song, options) * 17);
    for (const StemJob& job : jobs) {
        RenderOptions one = options;
        one.audibleTracks = job.audibleTracks;
        const std::string alone = (dir / "alone.wav").string();
        ASSERT_EQ(WriteSongAudio(*song, data, one, file, alone), AudioWriteResult::Done);
        const std::string stem = ReadAll(job.path);
        // ReadAll gives an empty string for a file that cannot be opened, so two absent files
        // would compare equal; more than the 44 header bytes means samples were written.
        EXPECT_GT(stem.size(), 44u);
        EXPECT_TRUE(stem == ReadAll(alone)) << job.path;
    }
}

TEST_F(StemFixture, NormalizedStemsShareTheGainOfTheFullMix) {
    AudioFileOptions file;
    file.bits = SampleBits::Float32;
    const std::optional<double> gain = MeasureNormalizeGain(*song, data, options, file, {});
    ASSERT_TRUE(gain.has_value());
    // With a gain close to 1 the comparison below would pass even if no gain were applied.
    ASSERT_GT(*gain, 1.5);  // a quiet song is raised
    // Only tracks 0 and 1 are left to render, but the gain expected of them is still the one
    // measured over the full mix.
    jobs.resize(2);
    file.normalize = true;
    ASSERT_EQ(RenderStems(*song, data, options, file, jobs), AudioWriteResult::Done);
    file.normalize = false;
    RenderOptions one = options;
    one.audibleTracks = jobs[1].audibleTracks;
    const std::string plain = (dir / "plain.wav").string();
    ASSERT_EQ(WriteSongAudio(*song, data, one, file, plain), AudioWriteResult::Done);
    // The float samples of the normalized stem are the plain stem's times the mix's gain.
    const std::string a = ReadAll(jobs[1].path), b = ReadAll(plain);
    ASSERT_EQ(a.size(), b.size());
    // A stereo frame of floats takes 8 bytes, so counting back from the end finds the first sample
    // whatever the header's length. The equal sizes checked above make the offset valid for both
    // files.
    const std::size_t header = a.size() - static_cast<std::size_t>(RenderFrameCount(*song, options)) * 8;
    double worst = 0;
    for (std::size_t i = header; i + 4 <= a.size(); i += 4) {
        float x = 0, y = 0;
        std::memcpy(&x, a.data() + i, 4);
        std::memcpy(&y, b.data() + i, 4);
        worst = std::max(worst, std::fabs(x - y * *gain));
    }
    EXPECT_LT(worst, 1e-5);
}

TEST_F(StemFixture, ACancelStopsEveryStemAndLeavesNoFile) {
    // The temporary stream closes at the end of this statement, so the old content is on disk
    // before the render starts.
    std::ofstream(jobs[0].path) << "old stem";
    std::atomic<int> calls{0};
    const std::int64_t total = RenderFrameCount(*song, options) * 17;
    EXPECT_EQ(RenderStems(*song, data, options, {}, jobs,
                          [&](std::int64_t done, std::int64_t) {
                              ++calls;
                              // Returning false asks for the cancel, here from the first report at
                              // or past a third of the total.
                              return done < total / 3;
                          }),
              AudioWriteResult::Cancelled);
    EXPECT_GT(calls.load(), 0);
    // The file that was there is kept; no stem and no temporary was left.
    EXPECT_EQ(ReadAll(jobs[0].path), "old stem");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(StemFixture, OneStemThatCannotBeWrittenTakesTheSetBack) {
    // The folder "missing" is never created, so this one job cannot open its file while the other
    // 16 could.
    jobs[5].path = (dir / "missing" / "stem.wav").string();
    EXPECT_EQ(RenderStems(*song, data, options, {}, jobs), AudioWriteResult::CannotWrite);
    EXPECT_TRUE(fs::is_empty(dir));
    const auto empty = test::MakeSong();
    // The jobs still hold the bad path, so NoEvents here also shows that an empty song is reported
    // ahead of a path that cannot be written.
    EXPECT_EQ(RenderStems(*empty, data, options, {}, jobs), AudioWriteResult::NoEvents);
    EXPECT_TRUE(fs::is_empty(dir));
}

}  // namespace
}  // namespace tav::sound
