// SPDX-License-Identifier: GPL-3.0-or-later
// The built-in resources: lookup, and every file's format, size and layout.
#include "builtin_resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "song/drum_names.h"

namespace {

using tav::res::Blob;
using tav::res::FindResource;

// Looks up the built-in resources by name and checks their raw bytes at fixed offsets: the
// waveform bank, the drum and system sounds, and the pictures. Le reads little-endian fields, Be32
// the big-endian ones of PNG, and Tag compares four-letter marks. Le and Be32 do not check the
// blob's size, so their callers compare it with the header's length first. Pictures pass through
// Decode, which turns a BMP into rows from the top down, and the layout tests then compare pixels,
// rectangles and brightness in the result.
std::uint32_t Le(const Blob& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint32_t>(b.data[at + static_cast<std::size_t>(i)]) << (8 * i);
    return v;
}
// PNG stores its integers with the highest byte first, the reverse of RIFF and BMP: the bytes 0,
// 0, 0, 64 give 64.
std::uint32_t Be32(const Blob& b, std::size_t at) {
    return (static_cast<std::uint32_t>(b.data[at]) << 24) | (static_cast<std::uint32_t>(b.data[at + 1]) << 16) |
           (static_cast<std::uint32_t>(b.data[at + 2]) << 8) | b.data[at + 3];
}
// The size is tested before the bytes are compared, so an empty or short blob gives false instead
// of a read past its end.
bool Tag(const Blob& b, std::size_t at, const char* tag) {
    return b.size >= at + 4 && std::equal(tag, tag + 4, b.data + at);
}

// The PCM format block: tag 1, mono, 22050 Hz, 22050 bytes/s, align 1, 8 bits.
void ExpectPcm8Mono22050(const Blob& b, std::size_t at, const std::string& name) {
    EXPECT_EQ(Le(b, at, 2), 1u) << name;
    EXPECT_EQ(Le(b, at + 2, 2), 1u) << name;
    EXPECT_EQ(Le(b, at + 4, 4), 22050u) << name;
    // Bytes per second are the sample rate times the block align, 22050 * 1, so this field repeats
    // the rate.
    EXPECT_EQ(Le(b, at + 8, 4), 22050u) << name;
    EXPECT_EQ(Le(b, at + 12, 2), 1u) << name;
    EXPECT_EQ(Le(b, at + 14, 2), 8u) << name;
}

// --- Lookup ------------------------------------------------------------------------------

TEST(ResourceLookup, IgnoresCaseAndRefusesUnknownNames) {
    const Blob upper = FindResource("BASS01");
    ASSERT_FALSE(upper.empty());
    // The data pointers are compared, not the contents: each spelling must lead to the same stored
    // bytes.
    EXPECT_EQ(FindResource("bass01").data, upper.data);
    EXPECT_EQ(FindResource("Bass01").data, upper.data);
    EXPECT_EQ(FindResource("b_track_q").data, FindResource("B_TRACK_Q").data);
    // Near misses of real names: cut short, one character too long, with an extension, with a
    // leading blank. Only a whole name matches, and nothing is trimmed from it.
    for (const char* missing : {"", "BASS", "BASS011", "WAVE100.bin", "NOSUCH", " BASS01"})
        EXPECT_TRUE(FindResource(missing).empty()) << '"' << missing << '"';
    EXPECT_TRUE(FindResource(std::string(500, 'A')).empty());
}

TEST(ResourceLookup, NamesAreSortedUniqueAndFindable) {
    ASSERT_GT(tav::res::ResourceCount(), 0u);
    for (std::size_t i = 0; i < tav::res::ResourceCount(); ++i) {
        const std::string_view name = tav::res::ResourceNameAt(i);
        EXPECT_FALSE(FindResource(name).empty()) << name;
        if (i > 0) {
            // Strictly less, so one comparison of neighbours shows both the order and that no name
            // occurs twice.
            EXPECT_LT(tav::res::ResourceNameAt(i - 1), name);
        }
    }
    // The count itself is the first index past the end and must give an empty name.
    EXPECT_TRUE(tav::res::ResourceNameAt(tav::res::ResourceCount()).empty());
}

// --- Waveform bank -----------------------------------------------------------------------

TEST(WaveBank, HoldsOneHundredLoopableFullRangeCycles) {
    const Blob bank = FindResource("WAVE100");
    // 100 waveforms of 256 bytes with no header, 25600 in all. The assertion stops the test before
    // the reads below could leave the blob.
    ASSERT_EQ(bank.size, 25600u);
    std::set<std::vector<std::int8_t>> distinct;
    for (int n = 0; n < 100; ++n) {
        std::vector<std::int8_t> w(256);
        // The bank holds signed samples, so the byte 255 is -1 and silence is 0. The WAVE files
        // below are unsigned, with silence at 128.
        for (int i = 0; i < 256; ++i) w[static_cast<std::size_t>(i)] = static_cast<std::int8_t>(bank.data[256 * n + i]);
        int sum = 0, peak = 0;
        for (int v : w) {
            sum += v;
            peak = std::max(peak, std::abs(v));
        }
        // The sum may reach 768 either way, which is an average offset of 3 per sample.
        EXPECT_LE(std::abs(sum), 3 * 256) << "waveform " << n << " has a DC offset";
        EXPECT_GE(peak, 120) << "waveform " << n << " is too quiet";
        // The loop joins itself smoothly, or with a step no larger than the wave's own (a
        // pulse starts on its edge).
        int largestStep = 12;
        // Only the 255 steps inside the cycle count; the joint from w[255] back to w[0] is what
        // they are compared with. A smooth wave whose steps stay below 12 may still jump by 12 at
        // the joint.
        for (std::size_t i = 0; i + 1 < w.size(); ++i) largestStep = std::max(largestStep, std::abs(w[i + 1] - w[i]));
        EXPECT_LE(std::abs(w[255] - w[0]), largestStep) << "waveform " << n << " clicks at its loop point";
        distinct.insert(w);
    }
    // The set drops equal waveforms, so a single duplicate would leave 99.
    EXPECT_EQ(distinct.size(), 100u);
}

// --- Drums -------------------------------------------------------------------------------

TEST(DrumSamples, EveryDrumHasTheFixedOffsetLayout) {
    std::size_t shortest = SIZE_MAX, longest = 0;
    std::string shortestName, longestName;
    for (std::string_view drum : tav::song::DrumNameTable) {
        const std::string name(drum);
        const Blob b = FindResource(name);
        // The header takes 58 bytes: 12 for RIFF and WAVE, 8 + 18 for the format, 8 + 4 for fact
        // and 8 for the data chunk's own header. The fixed offsets below rest on this.
        ASSERT_GE(b.size, 58u) << name;
        EXPECT_TRUE(Tag(b, 0, "RIFF") && Tag(b, 8, "WAVE") && Tag(b, 12, "fmt ")) << name;
        // The format block is 16 bytes plus a 2-byte count of extra bytes, which sits at 20 + 16 =
        // 36.
        EXPECT_EQ(Le(b, 16, 4), 18u) << name;
        ExpectPcm8Mono22050(b, 20, name);
        EXPECT_EQ(Le(b, 36, 2), 0u) << name << ": no extra format bytes";
        EXPECT_TRUE(Tag(b, 38, "fact")) << name;
        EXPECT_EQ(Le(b, 42, 4), 4u) << name;
        EXPECT_TRUE(Tag(b, 50, "data")) << name;
        const std::uint32_t length = Le(b, 54, 4);
        EXPECT_EQ(Le(b, 46, 4), length) << name << ": fact holds the sample count";
        // RIFF pads a chunk of odd length with one byte that its length field leaves out: 645
        // samples would give 58 + 645 + 1 = 704 bytes.
        EXPECT_EQ(b.size, 58u + length + (length & 1)) << name;
        // The RIFF size leaves out its own 8 bytes of tag and length, so a file of 704 bytes
        // stores 696.
        EXPECT_EQ(Le(b, 4, 4), b.size - 8) << name;
        // With strict comparisons, the first of two equally long drums in table order keeps the
        // name.
        if (length < shortest) { shortest = length; shortestName = name; }
        if (length > longest) { longest = length; longestName = name; }
        // Audible, and ending in silence so a cut-off never clicks.
        int peak = 0;
        // Loudness is the distance from 128, the silent value of unsigned 8-bit samples; a sample
        // of 38 or 218 is just enough for the 90 below.
        for (std::uint32_t i = 0; i < length; ++i) peak = std::max(peak, std::abs(b.data[58 + i] - 128));
        EXPECT_GE(peak, 90) << name;
        EXPECT_LE(std::abs(b.data[58 + length - 1] - 128), 1) << name;
    }
    // The extremes are pinned together with their names, so a drum that changes length or trades
    // places with another shows up here.
    EXPECT_EQ(shortest, 644u);
    EXPECT_EQ(shortestName, "Quick01");
    EXPECT_EQ(longest, 48132u);
    EXPECT_EQ(longestName, "Crash02");
}

TEST(DrumSamples, FiveDrumsLastExactlyOneSecond) {
    for (const char* name : {"Bass01", "Snare01", "Tom01", "HiClose", "HiOpen"}) {
        const Blob b = FindResource(name);
        ASSERT_GE(b.size, 58u) << name;
        // One byte is one sample, so 22050 bytes at 22050 samples per second last one second.
        EXPECT_EQ(Le(b, 54, 4), 22050u) << name;
    }
}

// --- Clicks and the about box's sound ---------------------------------------------------------------------

TEST(SystemSounds, ClicksArePlainRiffWaves) {
    struct Case { const char* name; std::uint32_t length; };
    for (const Case c : {Case{"METRO01", 1460}, Case{"METRO02", 1797}}) {
        const Blob b = FindResource(c.name);
        // This header is 44 bytes, since it has neither the extra format count nor the fact chunk:
        // 12 + 8 + 16 + 8.
        ASSERT_GE(b.size, 44u) << c.name;
        EXPECT_TRUE(Tag(b, 0, "RIFF") && Tag(b, 8, "WAVE") && Tag(b, 12, "fmt ")) << c.name;
        EXPECT_EQ(Le(b, 16, 4), 16u) << c.name;
        ExpectPcm8Mono22050(b, 20, c.name);
        EXPECT_TRUE(Tag(b, 36, "data")) << c.name;
        const std::uint32_t length = Le(b, 40, 4);
        EXPECT_EQ(length, c.length) << c.name;
        // METRO02 has an odd length, so it takes the padding byte: 44 + 1797 + 1 = 1842.
        EXPECT_EQ(b.size, 44u + length + (length & 1)) << c.name;
        EXPECT_EQ(Le(b, 4, 4), b.size - 8) << c.name;
    }
    const Blob a = FindResource("METRO01"), b = FindResource("METRO02");
    // Compares samples only, from byte 44 on, and stops after 1460, the length of the shorter
    // click, to stay inside both.
    EXPECT_FALSE(std::equal(a.data + 44, a.data + 44 + 1460, b.data + 44)) << "the two clicks must differ";
}

// The about box plays the resource CAT, which is also the drum "Cat": one drum-layout file,
// long enough to be a whole meow.
TEST(SystemSounds, AboutSoundIsTheCatDrum) {
    const Blob cat = FindResource("CAT");
    ASSERT_GE(cat.size, 58u);
    EXPECT_EQ(cat.data, FindResource("Cat").data);
    EXPECT_TRUE(Tag(cat, 50, "data"));
    EXPECT_GE(Le(cat, 54, 4), 11025u) << "at least half a second";
}

// --- Pictures ----------------------------------------------------------------------------

struct Rgb {
    int r = 0, g = 0, b = 0;
    // The weights add up to 10, so the result stays within 0 to 255: white gives 255, pure green
    // 153.
    int Luma() const { return (r * 3 + g * 6 + b) / 10; }
    bool operator==(const Rgb&) const = default;
};

// A decoded 24-bit bottom-up BMP; width 0 when the file is not one.
struct Picture {
    int width = 0, height = 0;
    std::vector<Rgb> px;
    // Rows run from the top and there is no range check. A refused file leaves px empty, so the
    // layout tests assert the width before they read a pixel.
    Rgb At(int x, int y) const { return px[static_cast<std::size_t>(y * width + x)]; }
    // Only exact black counts as empty; a pixel of 1, 0, 0 is already ink.
    bool Black(int x, int y) const { return At(x, y) == Rgb{}; }
};

// Accepts only uncompressed 24-bit files with a 40-byte info header and exactly the expected size.
// The width is set after the last check, so each refusal returns the empty picture.
Picture Decode(const Blob& b) {
    Picture p;
    if (b.size < 54 || b.data[0] != 'B' || b.data[1] != 'M' || Le(b, 14, 4) != 40 || Le(b, 28, 2) != 24 ||
        Le(b, 30, 4) != 0)
        return p;
    const int w = static_cast<int>(Le(b, 18, 4)), h = static_cast<int>(Le(b, 22, 4));
    // BMP rows are padded to a multiple of four bytes: 31 pixels take 93 bytes, stored as 96, and
    // 14 pixels take 42, stored as 44.
    const std::size_t stride = (static_cast<std::size_t>(w) * 3 + 3) & ~std::size_t{3};
    const std::size_t offset = Le(b, 10, 4);
    // The signs are tested first, because a negative width would make the stride meaningless. A
    // negative height, BMP's mark for top-down rows, is refused too.
    if (w <= 0 || h <= 0 || offset + stride * static_cast<std::size_t>(h) != b.size) return p;
    p.width = w;
    p.height = h;
    p.px.resize(static_cast<std::size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The file's first row is the bottom one, so with 24 rows y = 0 reads stored row 23.
            const unsigned char* q = b.data + offset + stride * static_cast<std::size_t>(h - 1 - y) + 3 * static_cast<std::size_t>(x);
            // A BMP pixel is stored as blue, green, red.
            p.px[static_cast<std::size_t>(y * w + x)] = {q[2], q[1], q[0]};
        }
    return p;
}

TEST(Pictures, EveryBitmapIsA24BitBmpOfItsSize) {
    struct Case { std::string name; int w, h; };
    std::vector<Case> cases = {{"MUSIC", 272, 144}, {"NOTE", 64, 384}, {"NUMBER", 80, 24}, {"PAN", 112, 160},
                               {"B_HEAD", 24, 24}, {"B_LEFT", 24, 24}, {"B_LEFTSTEP", 24, 24}, {"B_RIGHTSTEP", 24, 24},
                               {"B_RIGHT", 24, 24}, {"B_END", 24, 24}, {"B_PLAY", 40, 24}, {"B_STOP", 40, 24},
                               {"B_SOLO", 31, 17}, {"B_LOUPE_PLUS", 24, 24}, {"B_LOUPE_MINUS", 24, 24}};
    for (char t : std::string("12345678QWERTYUI")) cases.push_back({std::string("B_TRACK_") + t, 14, 21});
    for (const Case& c : cases) {
        // A missing or unreadable file decodes to 0 by 0, so it fails under its own name and the
        // other cases still run.
        const Picture p = Decode(FindResource(c.name));
        EXPECT_EQ(p.width, c.w) << c.name;
        EXPECT_EQ(p.height, c.h) << c.name;
    }
}

TEST(Pictures, IconAndCursorArePngWithAlpha) {
    struct Case { const char* name; std::uint32_t size; };
    for (const Case c : {Case{"ICON", 64}, Case{"CURSOR", 32}}) {
        const Blob b = FindResource(c.name);
        // The 8-byte signature and the whole IHDR chunk, 8 + 13 + 4 bytes, make 33.
        ASSERT_GE(b.size, 33u) << c.name;
        // Compared apart from Tag, which takes plain char: where char is signed, 0x89 would be
        // negative there and never equal the unsigned byte.
        EXPECT_EQ(b.data[0], 0x89) << c.name;
        EXPECT_TRUE(Tag(b, 1, "PNG\r") && Tag(b, 12, "IHDR")) << c.name;
        EXPECT_EQ(Be32(b, 16), c.size) << c.name;
        EXPECT_EQ(Be32(b, 20), c.size) << c.name;
        EXPECT_EQ(b.data[25], 6) << c.name << ": RGBA";
    }
    EXPECT_GE(tav::res::CursorHotSpotX, 0);
    EXPECT_LT(tav::res::CursorHotSpotX, 32);
    EXPECT_LT(tav::res::CursorHotSpotY, 32);
}

// Each piece the view cuts from NOTE has content, and nothing lies outside the pieces.
TEST(PictureLayout, NotePiecesSitInTheirRectangles) {
    const Picture note = Decode(FindResource("NOTE"));
    ASSERT_EQ(note.width, 64);
    struct Rect { int l, t, r, b; };
    // Left and top are inside a rectangle, right and bottom are not. {32, 96, 48, 100} and {32,
    // 100, 48, 104} therefore touch without sharing a row.
    std::vector<Rect> pieces = {
        {32, 88, 48, 94}, {32, 96, 48, 100}, {32, 104, 48, 110}, {32, 100, 48, 104},  // dimmed
        {16, 16, 32, 21},                                                             // event mark
        {0, 32, 16, 44}, {16, 32, 32, 44},                                            // repeat marks
        {0, 176, 16, 187}, {16, 176, 32, 187}, {32, 176, 48, 187},                    // selection
        {0, 192, 16, 203}, {16, 192, 32, 203}, {32, 192, 48, 203},
        {32, 144, 48, 155}, {32, 160, 48, 171},                                       // single, all tracks
        {0, 208, 64, 224}, {0, 224, 64, 296}, {0, 296, 64, 368},                      // labels
    };
    // Two stacks of eight strips, each 4 pixels high: rows 0 to 31 and rows 32 to 63.
    for (int t = 0; t < 8; ++t) {
        pieces.push_back({32, 4 * t, 48, 4 * t + 4});
        pieces.push_back({32, 32 + 4 * t, 48, 36 + 4 * t});
    }
    // Sixteen heads in two columns, even tracks on the left, each 6 high in steps of 8. For t = 5
    // that is column 1, row 2: {16, 128, 32, 134}, and {16, 64, 32, 70} in the second set.
    for (int t = 0; t < 16; ++t) {
        pieces.push_back({16 * (t % 2), 112 + 8 * (t / 2), 16 * (t % 2) + 16, 118 + 8 * (t / 2)});
        pieces.push_back({16 * (t % 2), 48 + 8 * (t / 2), 16 * (t % 2) + 16, 54 + 8 * (t / 2)});
    }
    for (const Rect& r : pieces) {
        int ink = 0;
        for (int y = r.t; y < r.b; ++y)
            for (int x = r.l; x < r.r; ++x) ink += note.Black(x, y) ? 0 : 1;
        // At least a quarter of the area must be ink, such as 24 of the 96 pixels of a head.
        EXPECT_GE(ink, (r.r - r.l) * (r.b - r.t) / 4) << "piece at " << r.l << "," << r.t << " is nearly empty";
    }
    for (int y = 0; y < note.height; ++y)
        for (int x = 0; x < note.width; ++x) {
            const bool inPiece = std::any_of(pieces.begin(), pieces.end(),
                                             [&](const Rect& r) { return x >= r.l && x < r.r && y >= r.t && y < r.b; });
            if (!inPiece) {
                EXPECT_TRUE(note.Black(x, y)) << "stray pixel at " << x << "," << y;
            }
        }
}

// Every track's head differs from every other's, as current and as other track, and the
// current one stands out from the other-track one.
TEST(PictureLayout, SixteenTrackHeadsAreDistinct) {
    const Picture note = Decode(FindResource("NOTE"));
    ASSERT_EQ(note.width, 64);
    // Copies one 16 by 6 head; top selects the set, 112 for the current track and 48 for another
    // track.
    auto head = [&](int t, int top) {
        std::vector<Rgb> px;
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 16; ++x) px.push_back(note.At(16 * (t % 2) + x, top + 8 * (t / 2) + y));
        return px;
    };
    auto luma = [](const std::vector<Rgb>& px) { int s = 0; for (const Rgb& p : px) s += p.Luma(); return s; };
    std::set<std::vector<std::tuple<int, int, int>>> seen;
    for (int t = 0; t < 16; ++t) {
        for (int top : {112, 48}) {
            std::vector<std::tuple<int, int, int>> key;
            // The set needs an order, which Rgb lacks because it defines equality only, so each
            // pixel becomes a tuple.
            for (const Rgb& p : head(t, top)) key.emplace_back(p.r, p.g, p.b);
            seen.insert(key);
        }
        // The current head must be more than one and a half times as bright: against a sum of 1000
        // it needs over 1500.
        EXPECT_GT(luma(head(t, 112)), luma(head(t, 48)) * 3 / 2) << "track " << t;
    }
    // Both sets go into one collection of 16 * 2 heads, so a current head equal to any other-track
    // head fails as well.
    EXPECT_EQ(seen.size(), 32u);
}

TEST(PictureLayout, MusicKeyboardAndGridRowsFollowThePitchClasses) {
    const Picture m = Decode(FindResource("MUSIC"));
    ASSERT_EQ(m.width, 272);
    auto black = [](int c) { return c == 1 || c == 3 || c == 6 || c == 8 || c == 10; };
    for (int c = 0; c < 12; ++c) {
        const int y = 136 - 12 * c;  // inside the row of pitch class c, clear of key edges
        // The left edges of three drawings of the keyboard: plain, first highlight and second
        // highlight.
        for (int keyboard : {0, 112, 208}) {
            if (black(c)) {
                EXPECT_LT(m.At(keyboard + 12, y).Luma(), 120) << "black key " << c << " at " << keyboard;
            } else {
                EXPECT_GT(m.At(keyboard + 12, y).Luma(), 150) << "white key " << c << " at " << keyboard;
            }
            // Further right than the black keys reach, so this spot is light in all twelve rows.
            EXPECT_GT(m.At(keyboard + 56, y).Luma(), 150) << "key front " << c << " at " << keyboard;
        }
        // The reference is the row of pitch class 0, taken at x = 104 inside the plain tile and
        // away from its line at x = 96.
        const int white = m.At(104, 138).Luma();
        if (black(c)) {
            EXPECT_LT(m.At(104, y).Luma(), white) << "grid row " << c;
        }
        // The first highlight differs from the plain key and from the second highlight.
        EXPECT_FALSE(m.At(112 + 12, y) == m.At(12, y)) << c;
        EXPECT_FALSE(m.At(112 + 12, y) == m.At(208 + 12, y)) << c;
    }
}

// The three tiles of a grid or lane differ only in their first column (the step's line),
// which is brightest at a measure and faintest at a plain step.
void ExpectTiles(const Picture& p, int height, const char* name) {
    for (int y = 0; y < height; ++y) {
        // Column 0 is left out because it holds the line. The tiles are 16 wide and begin at 64
        // for a measure, 80 for the middle kind and 96 for a plain step.
        for (int x = 1; x < 16; ++x) {
            EXPECT_EQ(p.At(64 + x, y), p.At(96 + x, y)) << name << " " << x << "," << y;
            EXPECT_EQ(p.At(80 + x, y), p.At(96 + x, y)) << name << " " << x << "," << y;
        }
        EXPECT_GT(p.At(64, y).Luma(), p.At(80, y).Luma()) << name << " row " << y;
        // The middle line may be as faint as the plain one, while the measure's line above must be
        // strictly brighter.
        EXPECT_GE(p.At(80, y).Luma(), p.At(96, y).Luma()) << name << " row " << y;
    }
}

TEST(PictureLayout, GridAndLaneTilesDifferOnlyInTheirLine) {
    const Picture m = Decode(FindResource("MUSIC")), pan = Decode(FindResource("PAN"));
    ASSERT_EQ(m.width, 272);
    ASSERT_EQ(pan.width, 112);
    ExpectTiles(m, 144, "MUSIC");
    ExpectTiles(pan, 160, "PAN");
}

TEST(PictureLayout, NumberRowsHoldTenDistinctDigits) {
    const Picture n = Decode(FindResource("NUMBER"));
    ASSERT_EQ(n.width, 80);
    for (int row = 0; row < 2; ++row) {
        // A new set for each row: the digits must differ within a row, but both rows may draw the
        // same shapes. Digit 7 of row 1 starts at 56, 12.
        std::set<std::vector<int>> digits;
        for (int d = 0; d < 10; ++d) {
            std::vector<int> cell;
            for (int y = 0; y < 12; ++y)
                for (int x = 0; x < 8; ++x) cell.push_back(n.At(8 * d + x, 12 * row + y).Luma());
            digits.insert(cell);
        }
        EXPECT_EQ(digits.size(), 10u) << "row " << row;
    }
}

}  // namespace
