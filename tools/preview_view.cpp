// SPDX-License-Identifier: GPL-3.0-or-later
// Draws a piano-roll mock-up from a folder of view pictures, cutting the pieces by the view's
// fixed rectangles, plus copies as seen with the common colour-vision deficiencies. A check
// for picture and theme authors; it does not belong to the program.
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "canvas.h"
#include "file_output.h"
#include "image_files.h"

namespace {

using tav::tools::Canvas;
using tav::tools::Rgb;

// Builds still images of the piano roll from four loaded pictures and an invented song. A scene
// holds the song and the view settings, and Render paints it back to front: grid, notes, keyboard,
// then selection, numbers and labels. Because later layers hide earlier ones, the drawing order is
// part of the result. The main function renders four scenes and passes the first through Simulate
// three times for the colour-vision copies.
struct Pictures {
    Canvas music, note, number, pan;
};

std::optional<Canvas> Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return tav::tools::ReadBmp(bytes);
}

// Copies the rectangle left, top, right, bottom of `src` to (dx, dy).
void Copy(Canvas& dst, const Canvas& src, int l, int t, int r, int b, int dx, int dy) {
    // Right and bottom are exclusive: 16, 16, 32, 21 copies 16 x 5 pixels.
    dst.Blit(src, l, t, r - l, b - t, dx, dy);
}

// A 16-wide piece at width n: columns 0..1, then 2..n-3, then 14..15.
void Stretch(Canvas& dst, const Canvas& src, int l, int t, int h, int n, int dx, int dy) {
    if (n >= 16) {
        dst.Blit(src, l, t, 16, h, dx, dy);
        return;
    }
    dst.Blit(src, l, t, 2, h, dx, dy);
    // At n = 8 this takes four middle columns, between two at each end; at n = 4 the ends already
    // fill the width.
    if (n > 4) dst.Blit(src, l + 2, t, n - 4, h, dx + 2, dy);
    dst.Blit(src, l + 14, t, 2, h, dx + n - 2, dy);
}

void EventMark(Canvas& dst, const Canvas& note, int W, int x, int y) {
    if (W == 16) {
        Copy(dst, note, 16, 16, 32, 21, x, y);
        return;
    }
    // Narrow marks join the outer k columns of both halves, then lay the two-pixel pin over the
    // seam. For W = 8, k is 4 and the pin lands on x + 3 and x + 4.
    const int k = W / 2;
    dst.Blit(note, 16, 16, k, 5, x, y);
    dst.Blit(note, 32 - k, 16, k, 5, x + k, y);
    dst.Blit(note, 16 + 7, 16, 2, 5, x + k - 1, y);
}

struct Event {
    // x and length count steps, and the length includes the step under the head. An event with key
    // 255 draws no note but can still carry a volume or pan.
    int x, key, length, volume, pan;  // 255 = none
};

struct Scene {
    // w and h are the view size in pixels and W is the width of a step. scrollX counts steps and
    // scrollY counts key rows, so 30 puts key 65 in the top row.
    int w = 960, h = 600, W = 16, scrollX = 0, scrollY = 30;
    int beats = 4, steps = 4;
    int current = 2;
    bool drawDouble = true, slide = false, enlarge = true, alwaysCurrent = false, panLit = false, volumeLit = false;
    int selTrack = 2, selFrom = 20, selTo = 27;
    bool selAll = false;
    int repeatStart = 16, repeatEnd = 48;
    std::vector<int> held = {60};
    std::array<std::vector<Event>, 16> tracks;
    // Track numbers with the most recent first; DrawGroup walks the list backwards so that recent
    // tracks end up on top.
    std::array<int, 8> melodyRecency = {2, 0, 1, 3, 4, 5, 6, 7};
    std::array<int, 8> drumRecency = {8, 9, 10, 11, 12, 13, 14, 15};
};

bool IsBlack(int c) { return c == 1 || c == 3 || c == 6 || c == 8 || c == 10; }

void DrawTrack(Canvas& bb, const Pictures& p, const Scene& s, int t, bool dimmed) {
    const bool cur = t == s.current;
    int d = 0;
    // Sliding moves the other melody tracks 1 or 2 pixels up or down by pairs, so notes on the
    // same key and step don't hide each other completely.
    if (s.slide && t < 8 && !cur) d = (t < 2 ? 2 : t < 4 ? 1 : t < 6 ? -1 : -2);
    for (const Event& e : s.tracks[static_cast<std::size_t>(t)]) {
        const int x = (e.x - s.scrollX) * s.W + 64;
        // Stopping here relies on each track's events being in ascending x. Events left of the
        // view are not skipped, since their tails may reach into it.
        if (x > s.w) break;
        const int y = (95 - e.key - s.scrollY) * 12;
        if (e.key != 255 && y >= 0 && y < s.h - 162) {
            int hl, ht, tl, tt;
            if (dimmed) {
                const bool black = IsBlack(e.key % 12);
                // Dimmed notes lose their track hue and use a grey made for the row: key 66 gives
                // 6, a black key, so head 104 and tail 100.
                hl = 32; ht = black ? 104 : 88; tl = 32; tt = black ? 100 : 96;
            } else if (cur) {
                // Heads lie two to a row, while tails repeat for both groups of eight. Current
                // track 9 takes its head from (16, 144) and its tail from row 4.
                hl = 16 * (t % 2); ht = 112 + 8 * (t / 2); tl = 32; tt = 4 * (t % 8);
            } else {
                hl = 16 * (t % 2); ht = 48 + 8 * (t / 2); tl = 32; tt = 32 + 4 * (t % 8);
            }
            // Tails start at the second step and go down before the head, which may be wider than
            // one step and must cover them.
            for (int r = 1; r < e.length; ++r) Stretch(bb, p.note, tl, tt, 4, s.W, x + r * s.W, y + 3 + d);
            // With enlarge, a short step doesn't shrink the head more than the note's length
            // requires: at W = 4, length 3 gives 12 pixels and length 8 gives 16.
            const int n = s.enlarge ? std::min(e.length * s.W, 16) : s.W;
            Stretch(bb, p.note, hl, ht, 6, s.W == 16 ? 16 : n, x, y + 2 + d);
        }
        // Outside the key test, so events without a key, or with one scrolled out of sight, still
        // show their values.
        if (cur) {
            // Pan 6 starts at h - 127, which puts the middle of the mark on the lane's centre
            // line, row 35. Each pan unit moves it 5 pixels.
            if (e.pan != 255) EventMark(bb, p.note, s.W, x, s.h - 97 - 5 * e.pan);
            // Volume 128 puts the middle of the mark on lane row 108, its guide line. Dividing by
            // 4 gives four neighbouring values the same row.
            if (e.volume != 255) EventMark(bb, p.note, s.W, x, s.h - 22 - e.volume / 4);
        }
    }
}

void DrawGroup(Canvas& bb, const Pictures& p, const Scene& s, bool melody, bool dimmed) {
    const auto& order = melody ? s.melodyRecency : s.drumRecency;
    for (int j = 7; j >= 0; --j)
        if (order[static_cast<std::size_t>(j)] != s.current) DrawTrack(bb, p, s, order[static_cast<std::size_t>(j)], dimmed);
    // The edited track goes last, above its whole group; a dimmed group never contains it.
    if (!dimmed) DrawTrack(bb, p, s, s.current, false);
}

void Digit(Canvas& bb, const Pictures& p, int d, int row, int x, int y) {
    // Row 0 holds the measure digits and row 1 the octave digits, in cells of 8 x 12.
    Copy(bb, p.number, 8 * d, 12 * row, 8 * d + 8, 12 * row + 12, x, y);
}

Canvas Render(const Pictures& p, const Scene& s) {
    const int W = s.W, w = s.w, h = s.h, st = s.beats * s.steps;
    // The strips are a measure and a step wider than the view, so they still reach its right edge
    // when shifted left by a partly scrolled measure.
    Canvas grid((st + 1) * W + w, 144), lanes((st + 1) * W + w, 160);
    for (int i = 0; i <= w / W + st; ++i) {
        // Below 8 pixels per step, source column 97 skips the line in column 96, so only beats and
        // measures keep their lines.
        const int sx = i % st == 0 ? 64 : i % s.steps == 0 ? 80 : W >= 8 ? 96 : 97;
        grid.Blit(p.music, sx, 0, W, 144, i * W, 0);
        lanes.Blit(p.pan, sx, 0, W, 160, i * W, 0);
    }
    Canvas bb(w, h);
    // Only the remainder of the scroll shifts the tiles: scrollY 30 leaves 6 rows, so y0 is -72.
    const int x0 = 64 - (s.scrollX % st) * W, y0 = -(s.scrollY % 12) * 12;
    for (int n = 0; n < 8; ++n) bb.Blit(grid, 0, 0, w - x0, 144, x0, y0 + 144 * n);
    bb.Blit(lanes, 0, 0, w - x0, 160, x0, h - 160);
    for (int k : s.held) {
        const int c = k % 12;
        // Pressed key and glow together, laid down before the notes so that the glow stays beneath
        // them.
        Copy(bb, p.music, 112, 132 - 12 * c, 208, 144 - 12 * c, 0, (95 - k - s.scrollY) * 12);
    }
    const bool melodyEdited = s.current < 8;
    if (s.drawDouble) DrawGroup(bb, p, s, !melodyEdited, true);
    DrawGroup(bb, p, s, melodyEdited, false);
    // The keyboard follows the notes to hide whatever runs left of x = 64. It also covers the
    // pressed keys, which are therefore drawn again below.
    for (int n = 0; n < 8; ++n) Copy(bb, p.music, 0, 0, 64, 144, 0, y0 + 144 * n);
    for (int k : s.held) {
        const int c = k % 12;
        for (int n = 0; n < 8; ++n)
            Copy(bb, p.music, 208, 132 - 12 * c, 272, 144 - 12 * c, 0, (95 - c - s.scrollY) * 12 - 144 * n);
        // The echo loop also paints the held key's own octave, so the pressed key has to come
        // after it.
        Copy(bb, p.music, 112, 132 - 12 * c, 176, 144 - 12 * c, 0, (95 - k - s.scrollY) * 12);
    }
    if (s.selTrack >= 0) {
        const int xs = (s.selFrom - s.scrollX) * W + 64, xe = (s.selTo - s.scrollX) * W + 64, y = h - 13;
        // Row 176 has the accent pieces and row 192 the grey ones for a selection on another
        // track.
        const int set = (s.selAll || s.selTrack == s.current) ? 176 : 192;
        // x moves in whole steps from 64, as xs and xe do, so the equality tests can hit. A
        // selection that began left of the view simply shows middle pieces from the edge.
        for (int x = 64; x <= w + W; x += W) {
            if (x == xs) {
                if (x == xe) Stretch(bb, p.note, 32, 144, 11, W, x, y);
                else Stretch(bb, p.note, 0, set, 11, W, x, y);
            } else if (x > xs && x < xe) {
                // The absolute step keeps the all-tracks markers on the same steps while
                // scrolling: steps 2 to 9 get them at 4 and 8.
                const int step = (x - 64) / W + s.scrollX;
                if (s.selAll && step % 4 == 0) Stretch(bb, p.note, 32, 160, 11, W, x, y);
                else Stretch(bb, p.note, 16, set, 11, W, x, y);
            } else if (x == xe) {
                Stretch(bb, p.note, 32, set, 11, W, x, y);
            }
        }
    }
    auto numbers = [&](int y) {
        // A partly scrolled first measure lets one more measure start inside the view.
        const int count = (w / W) / st + (s.scrollX % st ? 1 : 0);
        for (int i = 0; i <= count; ++i) {
            const int m = s.scrollX / st + i;
            const int x = i * st * W - (s.scrollX % st) * W + 64;
            int off = 0;
            if (m >= 1000) {
                // Each digit is tested separately, so a number sliding under the keyboard loses
                // its digits one by one.
                if (x + 1 >= 64) Digit(bb, p, (m / 1000) % 10, 0, x + 1, y);
                off = 8;
            }
            // Leading zeros are kept: measure 7 reads 007. From 1000 on, these three move 8 pixels
            // right behind the thousands digit.
            const int digits[3] = {(m / 100) % 10, (m / 10) % 10, m % 10};
            for (int k = 0; k < 3; ++k)
                if (x + 1 + 8 * k + off >= 64) Digit(bb, p, digits[k], 0, x + 1 + 8 * k + off, y);
        }
    };
    numbers(0);
    if (h > 550) numbers(h - 172);
    for (int n = 0; n < 8; ++n) Digit(bb, p, n, 1, 55, (95 - 12 * n - s.scrollY) * 12);
    // The repeat marks sit directly above the lower number row, or take its place when a low view
    // has none.
    const int ry = h > 550 ? h - 184 : h - 172;
    if ((s.repeatStart - s.scrollX) * W + 64 >= 64) Copy(bb, p.note, 0, 32, 16, 44, (s.repeatStart - s.scrollX) * W + 64, ry);
    if ((s.repeatEnd - s.scrollX) * W + 64 >= 64) Copy(bb, p.note, 16, 32, 32, 44, (s.repeatEnd - s.scrollX) * W + 64, ry);
    // The label panel covers the keyboard and any value marks left of x = 64; lit labels then
    // replace their own part of it.
    Copy(bb, p.pan, 0, 0, 64, 160, 0, h - 160);
    if (s.alwaysCurrent) Copy(bb, p.note, 0, 208, 64, 224, 0, h - 16);
    if (s.panLit) Copy(bb, p.note, 0, 224, 64, 296, 0, h - 160);
    if (s.volumeLit) Copy(bb, p.note, 0, 296, 64, 368, 0, h - 88);
    return bb;
}

// A small song: a melody, bass, chords and pads on the melody tracks; a beat on the drums.
void FillSong(Scene& s) {
    auto add = [&](int t, int x, int key, int len, int vol = 255, int pan = 255) {
        s.tracks[static_cast<std::size_t>(t)].push_back({x, key, len, vol, pan});
    };
    const int melody[] = {60, 62, 64, 67, 65, 64, 62, 60, 59, 60, 62, 55};
    for (int i = 0; i < 12; ++i) add(0, 2 + 5 * i, melody[i], 4, 200 - 8 * i, 6 + (i % 3) - 1);
    for (int i = 0; i < 14; ++i) add(1, 4 * i, 36 + (i % 4 == 3 ? 7 : 0), 3, 180);
    for (int i = 0; i < 7; ++i) {
        add(2, 8 * i, 52 + (i % 2) * 2, 8, 160 + 10 * i, 4 + i);
        // A value without a note, halfway through each eight-step note, shows volume changing
        // while the note sounds.
        s.tracks[2].push_back({8 * i + 4, 255, 0, 100 + 10 * i, 255});
    }
    for (int i = 0; i < 7; ++i) add(3, 8 * i + 1, 55 + (i % 3), 7);
    for (int i = 0; i < 4; ++i) add(4, 16 * i, 48 - i, 15);
    for (int i = 0; i < 10; ++i) add(5, 6 * i + 3, 69 - (i % 4), 2);
    for (int i = 0; i < 8; ++i) add(6, 7 * i, 43 + (i % 5), 5);
    for (int i = 0; i < 5; ++i) add(7, 12 * i + 6, 57 + i, 3);
    // Since d + 3 leaves remainder 1 when divided by d + 2, drum d strikes at every (d + 2)th i:
    // drum 0 at steps 0, 8, 16 and so on.
    for (int d = 0; d < 8; ++d)
        for (int i = 0; i < 16; ++i)
            if ((i * (d + 3)) % (d + 2) == 0) add(8 + d, 4 * i + d % 4, 44 + 2 * d + (i % 2), 1);
}

// Colour-vision simulation: linear-light 3 x 3 matrices of a published model, full severity.
Canvas Simulate(const Canvas& c, const std::array<double, 9>& m) {
    auto lin = [](std::uint8_t v) { const double x = v / 255.0; return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4); };
    auto enc = [](double x) {
        // Negative matrix entries can push a channel outside 0 to 1, which would not fit the byte.
        x = std::fmin(1.0, std::fmax(0.0, x));
        const double v = x <= 0.0031308 ? 12.92 * x : 1.055 * std::pow(x, 1 / 2.4) - 0.055;
        return static_cast<std::uint8_t>(std::lround(v * 255.0));
    };
    Canvas out(c.Width(), c.Height());
    for (int y = 0; y < c.Height(); ++y) {
        for (int x = 0; x < c.Width(); ++x) {
            const Rgb p = c.At(x, y);
            const double r = lin(p.r), g = lin(p.g), b = lin(p.b);
            // Channels are mixed in linear light, one matrix row for each output channel. The rows
            // used here add up to about 1, so greys stay grey.
            out.Set(x, y, Rgb{enc(m[0] * r + m[1] * g + m[2] * b), enc(m[3] * r + m[4] * g + m[5] * b), enc(m[6] * r + m[7] * g + m[8] * b)});
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tav::tools;
    if (argc != 3) {
        std::fprintf(stderr, "usage: preview_view PICTURE_FOLDER OUTPUT_FOLDER\n");
        return 2;
    }
    const std::string in = argv[1], out = argv[2];
    auto music = Load(in + "/MUSIC.bmp"), note = Load(in + "/NOTE.bmp"), number = Load(in + "/NUMBER.bmp"), pan = Load(in + "/PAN.bmp");
    // MakeFolder stands last, so no output folder is created unless all four pictures loaded.
    if (!music || !note || !number || !pan || !MakeFolder(out)) {
        std::fprintf(stderr, "cannot read the four view pictures from %s\n", in.c_str());
        return 1;
    }
    const Pictures p{*music, *note, *number, *pan};
    Scene melody;
    FillSong(melody);
    Scene drums = melody;
    // Track 9 is a drum, so the melody group turns dimmed and the selection on track 2 turns grey.
    drums.current = 9;
    drums.selTrack = 2;
    drums.drawDouble = true;
    drums.alwaysCurrent = true;
    drums.panLit = true;
    Scene narrow = melody;
    narrow.W = 4;
    narrow.selAll = true;
    narrow.selFrom = 2;
    narrow.selTo = 9;
    narrow.slide = true;
    narrow.volumeLit = true;
    narrow.held = {60, 67};
    // Copied after narrow is complete, so its selection, slide and held keys carry over.
    Scene mid = narrow;
    mid.W = 8;
    mid.enlarge = false;
    bool ok = true;
    const Canvas main = Render(p, melody);
    ok = WriteFileBytes(out + "/view_melody.bmp", BmpFile(main)) && ok;
    ok = WriteFileBytes(out + "/view_drums.bmp", BmpFile(Render(p, drums))) && ok;
    ok = WriteFileBytes(out + "/view_zoom4.bmp", BmpFile(Render(p, narrow))) && ok;
    ok = WriteFileBytes(out + "/view_zoom8.bmp", BmpFile(Render(p, mid))) && ok;
    ok = WriteFileBytes(out + "/view_protan.bmp", BmpFile(Simulate(main, {0.152286, 1.052583, -0.204868, 0.114503, 0.786281, 0.099216, -0.003882, -0.048116, 1.051998}))) && ok;
    ok = WriteFileBytes(out + "/view_deutan.bmp", BmpFile(Simulate(main, {0.367322, 0.860646, -0.227968, 0.280085, 0.672501, 0.047413, -0.011820, 0.042940, 0.968881}))) && ok;
    ok = WriteFileBytes(out + "/view_tritan.bmp", BmpFile(Simulate(main, {1.255528, -0.076749, -0.178779, -0.078411, 0.930809, 0.147602, 0.004733, 0.691367, 0.303900}))) && ok;
    return ok ? 0 : 1;
}
