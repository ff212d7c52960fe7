// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the instruments dialog's Save: frequency boxes, the notice and the stored instruments.
#include "edit/instrument_fields.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "support/recording_host.h"

namespace tav::edit {
namespace {

// Follows an instruments save through its two stages: box texts are read into numbers with an
// out-of-bounds flag, then the result is applied to a song. The first test feeds single texts to
// the reader; the second sends one working copy through ReadInstrumentFields and ApplyInstruments
// and checks the stored tracks and the calls the host recorded.
TEST(Instruments, FrequencyFields) {
    // Value and flag are separate results: 99 and 1950 keep their value although flagged, while
    // 70000 and -1 both come back as 65535.
    const std::vector<std::tuple<const char*, int, bool>> cases{
        {"1000", 1000, false}, {"1950", 1950, true}, {"70000", 65535, true}, {"100", 100, false},
        {"99", 99, true},      {"-1", 65535, true},  {"1234567", 65535, true}, {"", 0, true}};
    for (const auto& [text, value, outside] : cases) {
        const FrequencyReading r = ReadFrequencyField(text);
        EXPECT_EQ(r.frequency, value) << text;
        EXPECT_EQ(r.outside, outside) << text;
    }
}

TEST(Instruments, SaveReadsTheBoxesAndStoresTheWorkingCopy) {
    song::SongInfo working;
    working.trackInfo[2].waveNumber = 42;
    working.trackInfo[9].waveNumber = 7;
    working.trackInfo[15].waveNumber = 60;  // beyond the 42 drums
    std::array<std::string_view, 8> boxes{"1000", "1950", "1000", "1000", "1000", "1000", "1000", "70000"};
    std::array<bool, 8> pipi{};
    pipi[4] = true;
    const InstrumentSaveResult r = ReadInstrumentFields(boxes, pipi, working);
    // Two boxes are out of bounds (1950 and 70000), yet there is one notice, and r.info still
    // carries both readings.
    EXPECT_EQ(r.notice.text, 44);
    EXPECT_EQ(r.info.trackInfo[1].frequency, 1950);
    EXPECT_EQ(r.info.trackInfo[7].frequency, 65535);

    auto song = std::make_unique<song::Song>();
    test::RecordingHost host;
    ApplyInstruments(*song, r.info, host);
    EXPECT_EQ(song->track(2).waveNumber, 42);
    EXPECT_EQ(song->track(9).waveNumber, 7);
    // Track 15 held 60, which is no valid drum, so 0 is stored; the 42 on track 2 stays because
    // that is a melody track.
    EXPECT_EQ(song->track(15).waveNumber, 0);
    EXPECT_EQ(song->track(4).pipi, 1);
    EXPECT_EQ(song->track(7).frequency, 65535);
    EXPECT_TRUE(host.Called("wave 4 0 1"));
    EXPECT_TRUE(host.Called("wave 2 42 0"));

    // The working copy still has 60 on track 15, so the missing notice shows that this number does
    // not raise one.
    std::array<std::string_view, 8> fine{"1000", "1000", "1000", "1000", "1000", "1000", "1000", "1000"};
    EXPECT_FALSE(ReadInstrumentFields(fine, pipi, working).notice.Failed());
}

}  // namespace
}  // namespace tav::edit
