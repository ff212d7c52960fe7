// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the clipboard forms of an event clip: the binary round trip, refused inputs, the text.
#include "edit/event_clip_codec.h"

#include <gtest/gtest.h>

#include <random>

namespace tav::edit {
namespace {

constexpr std::uint8_t NV = song::NoValue;

EventClip SampleClip() {
    EventClip clip;
    clip.span = 32;
    // An event lists offset, length, key, volume and pan. The values reach the limits a valid clip
    // allows: offset 31 in a span of 32, length 255, key 95, pan 12, track 15 and a track without
    // events.
    clip.tracks = {{0, {{0, 4, 36, 200, 6}, {5, 1, NV, 90, NV}, {31, 255, 95, 254, 12}}},
                   {1, {}},
                   {15, {{7, 1, NV, NV, 0}}}};
    return clip;
}

std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<std::uint8_t> out;
    for (int v : values) out.push_back(static_cast<std::uint8_t>(v));
    return out;
}

TEST(EventClipCodec, RoundTripsAndHasTheDocumentedLayout) {
    const EventClip clip = SampleClip();
    const std::vector<std::uint8_t> bytes = EncodeClip(clip);
    const auto back = DecodeClip(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, clip);
    // Header, then the first track's header and first event.
    const auto head = Bytes({'T', 'v', 'E', 'v', 1, 0, 32, 0, 0, 0, 3, 0, 3, 0, 0, 0, 0, 0, 4, 36, 200, 6});
    EXPECT_TRUE(std::equal(head.begin(), head.end(), bytes.begin()));
    // 11 header bytes, 3 for each of three tracks and 8 for each of four events give 52. The empty
    // track still costs its 3 bytes.
    EXPECT_EQ(bytes.size(), 11u + 3 * 3 + 4 * 8);

    EventClip one;
    one.oneTrack = true;
    // The largest span a signed 32-bit value holds, with an event on its last offset, one less
    // than the span.
    one.span = 2147483647;
    one.tracks = {{9, {{2147483646, 1, 10, NV, NV}}}};
    const auto oneBack = DecodeClip(EncodeClip(one));
    ASSERT_TRUE(oneBack);
    EXPECT_EQ(*oneBack, one);
}

TEST(EventClipCodec, RefusesBrokenInput) {
    const std::vector<std::uint8_t> good = EncodeClip(SampleClip());
    // Each case changes the good bytes; every one must be refused.
    struct Case {
        const char* what;
        std::size_t at;  // byte to set (SIZE_MAX: none)
        int value;
        std::size_t keep;  // bytes kept (SIZE_MAX: all)
    };
    constexpr std::size_t All = SIZE_MAX;
    // Byte 14, after the clip's header and the first track's. Three events of 8 bytes put the next
    // track's header at 38, and as that track is empty, the last one's header is at 41.
    const std::size_t ev0 = 11 + 3;  // first event of track 0
    const std::size_t t1 = ev0 + 3 * 8;  // track 1's header
    // Offsets assume the layout of SampleClip, so a change there must be carried over here. The
    // count at bytes 12 and 13 has its low byte first: setting byte 13 to 0x10 gives 0x1003, or
    // 4099 events. Setting byte ev0 + 8 to 0 makes the second offset equal to the first, so equal
    // offsets are refused too.
    const Case cases[] = {
        {"empty", All, 0, 0},
        {"header only", All, 0, 11},
        {"cut inside an event", All, 0, good.size() - 3},
        {"one byte missing", All, 0, good.size() - 1},
        {"magic", 0, 't', All},
        {"version 2", 4, 2, All},
        {"unknown flag", 5, 2, All},
        {"span 0", 6, 0, All},
        {"negative span", 9, 0x80, All},
        {"no tracks", 10, 0, All},
        {"17 tracks", 10, 17, All},
        {"more tracks than given", 10, 4, All},
        {"track 16", t1 + 3 + 0, 16, All},
        {"track number repeated", t1, 0, All},
        {"event count beyond the pool", 13, 0x10, All},
        {"event count beyond the input", 12, 200, All},
        {"offset beyond the span", ev0, 32, All},
        {"negative offset", ev0 + 3, 0xFF, All},
        {"offsets not increasing", ev0 + 8, 0, All},
        {"length 0", ev0 + 4, 0, All},
        {"key 96", ev0 + 5, 96, All},
        {"key 254", ev0 + 5, 254, All},
        {"pan 13", ev0 + 7, 13, All},
        {"pan 254", ev0 + 7, 254, All},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bad = good;
        if (c.at != All) bad[c.at] = static_cast<std::uint8_t>(c.value);
        if (c.keep != All) bad.resize(c.keep);
        EXPECT_FALSE(DecodeClip(bad)) << c.what;
    }
    std::vector<std::uint8_t> longer = good;
    longer.push_back(0);
    EXPECT_FALSE(DecodeClip(longer)) << "a byte left over";

    // A one-track clip with two tracks.
    std::vector<std::uint8_t> twoForOne = good;
    // Byte 5 holds the flags, and the value 1 marks a one-track clip. The sample still lists three
    // tracks, so flag and count contradict each other.
    twoForOne[5] = 1;
    EXPECT_FALSE(DecodeClip(twoForOne));
    // Volume 255 (no value) and 254 are accepted, as are key and pan NoValue.
    std::vector<std::uint8_t> none = good;
    // Key, volume and pan are all without a value in the same event, and the clip still decodes.
    none[ev0 + 5] = NV;
    none[ev0 + 6] = NV;
    none[ev0 + 7] = NV;
    EXPECT_TRUE(DecodeClip(none));
}

TEST(EventClipCodec, RandomBytesNeverCrashAndOnlyValidClipsPass) {
    // A fixed seed gives the same sequence on every run, so a failure can be reproduced.
    std::mt19937 random(12);
    const std::vector<std::uint8_t> good = EncodeClip(SampleClip());
    int accepted = 0;
    for (int round = 0; round < 20000; ++round) {
        std::vector<std::uint8_t> bytes;
        if (round % 2 == 0) {
            // Garbage of any length.
            bytes.resize(random() % 80);
            for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
        } else {
            // The good clip with a few bytes changed or cut short.
            bytes = good;
            // The limit is drawn again before every pass, so between one and three bytes are
            // written, and the same byte may be hit twice.
            for (int k = 0; k < 1 + static_cast<int>(random() % 3); ++k)
                bytes[random() % bytes.size()] = static_cast<std::uint8_t>(random());
            if (random() % 4 == 0) bytes.resize(random() % bytes.size());
        }
        const auto clip = DecodeClip(bytes);
        if (!clip) continue;
        ++accepted;
        EXPECT_TRUE(IsValidClip(*clip));
        // Encoding must give back the exact input, so a clip has only one binary form and the
        // decoder may not accept bytes whose content it drops.
        EXPECT_EQ(EncodeClip(*clip), bytes);
    }
    // Without this the two checks above could pass by never running.
    EXPECT_GT(accepted, 0) << "some changed values are still valid";
}

TEST(EventClipCodec, TextListsOneLinePerEvent) {
    // Tracks appear by their letter (index 15 is I), steps are offsets in the clip, and key stands
    // before length, the reverse of the event's own order. A missing value is a dash, but a length
    // of 255 is a real number. The empty track writes no line.
    EXPECT_EQ(ClipText(SampleClip()),
              "track step key length volume pan\n"
              "1 0 36 4 200 6\n"
              "1 5 - 1 90 -\n"
              "1 31 95 255 254 12\n"
              "I 7 - 1 - 0\n");
}

}  // namespace
}  // namespace tav::edit
