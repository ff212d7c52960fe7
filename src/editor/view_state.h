// SPDX-License-Identifier: GPL-3.0-or-later
// The piano roll's geometry and scroll state, and the arithmetic of scrolling and zoom.
#pragma once

namespace tav::editor {

inline constexpr int KeyColumnWidth = 64;   // px of the keyboard column left of the notes
inline constexpr int RowHeight = 12;        // px of one key row
inline constexpr int OctaveHeight = 144;    // px of twelve rows
inline constexpr int KeyCount = 96;
inline constexpr int MinNoteWidth = 4;
inline constexpr int MaxNoteWidth = 16;
inline constexpr int DefaultMaxScrollX = 15984;  // 999 measures of 4 x 4 steps
inline constexpr int DefaultScrollY = 33;
inline constexpr int DefaultVerticalRange = 60;
inline constexpr int LaneAreaHeight = 160;            // px of the three lanes at the bottom
inline constexpr int KeyRangeHeight = KeyCount * RowHeight;  // px of all 96 key rows

// Scroll codes, as the scroll bars and the player's buttons send them.
enum ScrollCode : int {
    ScrollLineBack = 0,     // left / up
    ScrollLineForward = 1,  // right / down
    ScrollPageBack = 2,
    ScrollPageForward = 3,
    ScrollThumbPosition = 4,
    ScrollThumbTrack = 5,
    ScrollEnd = 8,
};

// Directions of ScrollByArrowKey.
enum ArrowDirection : int { ArrowUp = 0, ArrowDown = 1, ArrowLeft = 2, ArrowRight = 3 };

// Where the view looks and how large it is. Positions in steps and key rows, sizes in px.
struct ViewState {
    int scrollX = 0;        // step at the left edge of the note area
    int scrollY = DefaultScrollY;  // the top row shows key 95 - scrollY
    int maxScrollX = DefaultMaxScrollX;
    int maxScrollY = DefaultVerticalRange;
    int verticalRangeMax = DefaultVerticalRange;  // what the vertical bar offers
    int noteWidth = MaxNoteWidth;                 // px per step, 4..16
    int clientWidth = 0;
    int clientHeight = 0;
    // y of the top key row's top when the window is taller than all key rows and the lanes:
    // the rows then sit directly above the lanes and the band above them stays empty.
    int keysTop = 0;
};

// The scroll operations change only the state; the caller updates the thumbs, the player's
// position display, the play position and the picture. UI thread.
// stepsPerMeasure: beats per measure x steps per beat (0 is treated as 1).
void ScrollHorizontal(ViewState& view, int code, int thumb, int stepsPerMeasure);
void ScrollVertical(ViewState& view, int code, int thumb);
void ScrollByArrowKey(ViewState& view, int direction);
// delta: the wheel's signed turn (negative = towards the user); modified: Shift, Ctrl or a
// mouse button held. One step of 4 per call.
void ScrollByWheel(ViewState& view, int delta, bool modified);
// scrollX = p, lowered to maxScrollX (no lower bound).
void SetScrollX(ViewState& view, int p);
// maxScrollX = m, scrollX lowered to m.
void SetHorizontalExtent(ViewState& view, int m);
// From the client height h in px: maxScrollY = 100 - (h - 158) / 12; h <= 0 only resets the
// vertical bar's range to 60. When every key row fits above the lanes, nothing is left to
// scroll: maxScrollY and the range are 0, scrollY is 0 and keysTop places the rows.
void UpdateVerticalExtent(ViewState& view, int h);

// Geometry of the client area (h = clientHeight, divisions truncate toward zero).
int StepLeft(const ViewState& view, int step);  // x of a step's column
int KeyTop(const ViewState& view, int key);     // y of a key's row
int StepAt(const ViewState& view, int x);       // for x >= 64
int KeyAt(const ViewState& view, int y);        // negative: no key (also above the rows)
int PanAt(int clientHeight, int y);             // pan lane, h - 156 <= y < h - 90
int VolumeAt(int clientHeight, int y);          // volume lane, h - 83 <= y < h - 20
int PanMarkTop(int clientHeight, int pan);
int VolumeMarkTop(int clientHeight, int volume);

// NoteWidth as read from the settings: clamped to 4..16, odd values kept.
int ClampNoteWidth(int width);
int ZoomedIn(int width);   // width + 2, at most 16
int ZoomedOut(int width);  // width - 2, at least 4
// The zoom shown in the edit toolbar ("[25%]" .. "[100%]"); nullptr for an odd width.
const char* ZoomLabel(int width);

}  // namespace tav::editor
