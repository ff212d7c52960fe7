// SPDX-License-Identifier: GPL-3.0-or-later
// Scroll, geometry and zoom arithmetic of the piano roll.
#include "editor/view_state.h"

#include <algorithm>

namespace tav::editor {

void ScrollHorizontal(ViewState& view, int code, int thumb, int stepsPerMeasure) {
    const int s = std::max(stepsPerMeasure, 1);
    int x = view.scrollX;
    switch (code) {
    case ScrollLineBack: x = std::max(x - 1, 0); break;
    case ScrollLineForward: x = std::min(x + 1, view.maxScrollX); break;
    case ScrollPageBack: {
        const int r = x % s;
        x = std::max(r > 0 ? x - r : x - s, 0);
        break;
    }
    case ScrollPageForward: x = std::min((x / s + 1) * s, view.maxScrollX); break;
    case ScrollThumbPosition:
    case ScrollThumbTrack: x = thumb; break;
    default: break;
    }
    view.scrollX = x;
}

void ScrollVertical(ViewState& view, int code, int thumb) {
    int y = view.scrollY;
    switch (code) {
    case ScrollLineBack: y = std::max(y - 1, 0); break;
    case ScrollLineForward: y = std::min(y + 1, view.maxScrollY); break;
    case ScrollPageBack: y = std::max(y - 12, 0); break;
    case ScrollPageForward: y = std::min(y + 12, view.maxScrollY); break;
    case ScrollThumbPosition:
    case ScrollThumbTrack: y = thumb; break;
    default: break;
    }
    view.scrollY = y;
}

void ScrollByArrowKey(ViewState& view, int direction) {
    switch (direction) {
    case ArrowUp: --view.scrollY; break;
    case ArrowDown: ++view.scrollY; break;
    case ArrowLeft: --view.scrollX; break;
    case ArrowRight: ++view.scrollX; break;
    default: break;
    }
    view.scrollX = std::clamp(view.scrollX, 0, std::max(view.maxScrollX, 0));
    view.scrollY = std::clamp(view.scrollY, 0, std::max(view.maxScrollY, 0));
}

void ScrollByWheel(ViewState& view, int delta, bool modified) {
    if (delta < 0) {
        if (modified)
            view.scrollX = std::min(view.scrollX + 4, view.maxScrollX);
        else
            view.scrollY = std::min(view.scrollY + 4, view.maxScrollY);
    } else {
        if (modified)
            view.scrollX = std::max(view.scrollX - 4, 0);
        else
            view.scrollY = std::max(view.scrollY - 4, 0);
    }
}

void SetScrollX(ViewState& view, int p) { view.scrollX = std::min(p, view.maxScrollX); }

void SetHorizontalExtent(ViewState& view, int m) {
    view.maxScrollX = m;
    view.scrollX = std::min(view.scrollX, m);
}

void UpdateVerticalExtent(ViewState& view, int h) {
    if (h > 0) {
        const int band = h - LaneAreaHeight - KeyRangeHeight;
        view.keysTop = std::max(band, 0);
        view.maxScrollY = band >= 0 ? 0 : 100 - (h - 158) / 12;
        if (band >= 0) view.scrollY = 0;
        view.verticalRangeMax = view.maxScrollY;
    } else {
        view.verticalRangeMax = DefaultVerticalRange;
    }
}

int StepLeft(const ViewState& view, int step) {
    return (step - view.scrollX) * view.noteWidth + KeyColumnWidth;
}

int KeyTop(const ViewState& view, int key) {
    return view.keysTop + (95 - key - view.scrollY) * RowHeight;
}

int StepAt(const ViewState& view, int x) {
    return (x - KeyColumnWidth) / std::max(view.noteWidth, 1) + view.scrollX;
}

int KeyAt(const ViewState& view, int y) {
    if (y < view.keysTop) return -1;
    return 95 - (y - view.keysTop) / RowHeight - view.scrollY;
}

int PanAt(int clientHeight, int y) { return (clientHeight - y - 92) / 5; }

int VolumeAt(int clientHeight, int y) { return 4 * (clientHeight - y) - 80; }

int PanMarkTop(int clientHeight, int pan) { return clientHeight - 97 - 5 * pan; }

int VolumeMarkTop(int clientHeight, int volume) { return clientHeight - 22 - volume / 4; }

int ClampNoteWidth(int width) { return std::clamp(width, MinNoteWidth, MaxNoteWidth); }

int ZoomedIn(int width) { return std::min(width + 2, MaxNoteWidth); }

int ZoomedOut(int width) { return std::max(width - 2, MinNoteWidth); }

const char* ZoomLabel(int width) {
    switch (width) {
    case 4: return "[25%]";
    case 6: return "[37.5%]";
    case 8: return "[50%]";
    case 10: return "[62.5%]";
    case 12: return "[75%]";
    case 14: return "[87.5%]";
    case 16: return "[100%]";
    default: return nullptr;
    }
}

}  // namespace tav::editor
