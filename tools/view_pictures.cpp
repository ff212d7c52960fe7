// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures MUSIC, NUMBER and PAN: keyboard, grid, digits and lanes.
#include "view_pictures.h"

#include <cmath>
#include <string>

#include "lane_labels.h"
#include "pixel_font.h"
#include "track_palette.h"

namespace tav::tools {
namespace {

constexpr ViewColours kColours;
constexpr int kOctave = 144;  // 12 rows of 12 px, B at the top, C at the bottom
constexpr int kBlackKeyLength = 38;

struct KeyStyle {
    Rgb whiteLeft, whiteRight, whiteLine, blackLeft, blackRight, blackShine;
};
constexpr KeyStyle kPlainKeys = {Hex(0xC4C4BC), Hex(0xF5F4EE), Hex(0x86867F), Hex(0x0A0A0A), Hex(0x34343A), Hex(0x5A5A62)};
constexpr KeyStyle kPressedKeys = {Hex(0xD98B1C), Hex(0xFFD37C), Hex(0x8A5A14), Hex(0x6E3E00), Hex(0xC27A16), Hex(0xF0A440)};
constexpr KeyStyle kEchoKeys = {Hex(0xC9BF9E), Hex(0xF6EDCF), Hex(0x8E866C), Hex(0x2E2614), Hex(0x5C4A22), Hex(0x7E6A3C)};

int PitchClassOfRow(int row) { return 11 - (row % kOctave) / 12; }

// One octave of keys, 64 x 144, drawn like a real keyboard lying on its side: seven white
// keys of equal width across the octave and the five black keys on their own rows.
void DrawKeyboard(Canvas& c, int x0, const KeyStyle& s) {
    for (int y = 0; y < kOctave; ++y)
        for (int x = 0; x < 64; ++x) c.Set(x0 + x, y, Blend(s.whiteLeft, s.whiteRight, std::pow(x / 63.0, 0.7)));
    for (int k = 0; k < 7; ++k) {
        const int top = static_cast<int>(std::floor(kOctave - (k + 1) * kOctave / 7.0));
        c.Fill(x0, top < 0 ? 0 : top, x0 + 64, (top < 0 ? 0 : top) + 1, s.whiteLine);
    }
    c.Fill(x0 + 62, 0, x0 + 64, kOctave, Shade(s.whiteLine, 0.8));
    for (int pc = 0; pc < 12; ++pc) {
        if (!IsBlackKey(pc)) continue;
        const int top = 132 - 12 * pc;
        for (int y = top; y < top + 12; ++y) {
            for (int x = 0; x < kBlackKeyLength; ++x) {
                Rgb col = Blend(s.blackLeft, s.blackRight, std::pow(x / (kBlackKeyLength - 1.0), 2.0));
                if (y == top + 1 && x > 2) col = Blend(col, s.blackShine, 0.7);
                if (y == top || y == top + 11) col = Shade(col, 0.5);
                if (x >= kBlackKeyLength - 2) col = Shade(col, 0.75);
                c.Set(x0 + x, y, col);
            }
        }
    }
}

Rgb RowColour(int row) {
    if (row % kOctave == kOctave - 1) return kColours.octaveLine;
    if (row % 12 == 11) return kColours.rowLine;
    return IsBlackKey(PitchClassOfRow(row)) ? kColours.blackRow : kColours.whiteRow;
}

// A 16 x 144 grid tile whose first column is the step's line.
void DrawGridTile(Canvas& c, int x0, Rgb line) {
    for (int y = 0; y < kOctave; ++y) {
        c.Fill(x0, y, x0 + 16, y + 1, RowColour(y));
        c.Set(x0, y, Blend(RowColour(y), line, 0.9));
    }
}

// The 32 px glow that a held key throws into the grid: warm light fading to the row.
void DrawGlow(Canvas& c, int x0) {
    const Rgb glow = Hex(0xFFB347);
    for (int y = 0; y < kOctave; ++y) {
        const bool line = y % 12 == 11;
        for (int x = 0; x < 32; ++x) {
            const double a = line ? 0.0 : 0.55 * std::pow(1.0 - x / 32.0, 1.6);
            c.Set(x0 + x, y, Blend(RowColour(y), glow, a));
        }
    }
}

// A 16 x 160 lane tile: pan lane (rows 0..71), volume lane (72..143), select lane (144..159).
void DrawLaneTile(Canvas& c, int x0, Rgb line) {
    for (int y = 0; y < 160; ++y) {
        Rgb bg = y < 144 ? kColours.lane : kColours.selectLane;
        if (y == 35) bg = kColours.laneGuide;                        // pan centre
        if (y == 77 || y == 108 || y == 140) bg = Shade(kColours.laneGuide, 0.8);  // volume 252, 128, 0
        if (y == 71 || y == 143) bg = kColours.laneEdge;
        if (y >= 146 && y <= 158) bg = Hex(0x131518);                // select groove
        c.Fill(x0, y, x0 + 16, y + 1, bg);
        c.Set(x0, y, Blend(bg, line, 0.85));
    }
}

}  // namespace

Canvas MusicPicture() {
    Canvas c(272, 144);
    DrawKeyboard(c, 0, kPlainKeys);
    DrawGridTile(c, 64, kColours.measureLine);
    DrawGridTile(c, 80, kColours.beatLine);
    DrawGridTile(c, 96, kColours.stepLine);
    DrawKeyboard(c, 112, kPressedKeys);
    DrawGlow(c, 176);
    DrawKeyboard(c, 208, kEchoKeys);
    return c;
}

Canvas NumberPicture(const Canvas& music) {
    Canvas c(80, 24);
    for (int d = 0; d < 10; ++d) {
        const std::string digit(1, static_cast<char>('0' + d));
        DrawText(c, 8 * d + 2, 3, digit, kColours.labelText);
        // Octave labels sit on the C key at x 55; take the key's own pixels as background.
        c.Blit(music, 55, 132, 8, 12, 8 * d, 12);
        DrawText(c, 8 * d + 1, 15, digit, Hex(0x55555A));
    }
    return c;
}

Canvas PanPicture() {
    Canvas c(112, 160);
    DrawPanLabel(c, 0, 0, false);
    DrawVolumeLabel(c, 0, 72, false);
    DrawSelectLabel(c, 0, 144, false);
    DrawLaneTile(c, 64, kColours.measureLine);
    DrawLaneTile(c, 80, kColours.beatLine);
    DrawLaneTile(c, 96, kColours.stepLine);
    return c;
}

}  // namespace tav::tools
