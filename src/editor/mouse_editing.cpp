// SPDX-License-Identifier: GPL-3.0-or-later
// The six mouse handlers of the piano roll: placing, lengthening and erasing notes, lane drawing, selecting, auditioning.
#include "editor/mouse_editing.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <utility>

#include "editor/view_state.h"
#include "editor/workspace.h"
#include "song/host.h"
#include "song/song.h"
#include "song/undo_history.h"

namespace tav::editor {
namespace {

// Heights of the bands, counted up from the bottom edge of the client area (h).
constexpr int NotesBottom = 160;      // note rows: 0 <= y < h - 160
constexpr int PanTop = 156;           // pan lane: h - 156 <= y < h - 90
constexpr int PanBottom = 90;
constexpr int VolumeTop = 83;         // volume lane: h - 83 <= y < h - 20
constexpr int VolumeBottom = 20;
constexpr int SelectTop = 13;         // select lane: h - 13 <= y <= h - 2
constexpr int SelectLast = 2;
constexpr int VolumeLabelTop = 88;    // key column labels: pan h-160.., volume h-88.., select h-16..
constexpr int SelectLabelTop = 16;
// With Tab held a press acts here, in the middle of the select lane.
constexpr int TabPressRise = 8;

// A key from the key column as an 8-bit key number, as the previews take it.
int KeyByte(int key) { return static_cast<std::uint8_t>(key); }

}  // namespace

MouseArea AreaAt(const ViewState& view, int x, int y) {
    const int h = view.clientHeight;
    if (x < 0) return MouseArea::Outside;
    if (x < KeyColumnWidth) {
        if (y < 0 || y >= h) return MouseArea::Outside;
        if (y < h - NotesBottom) return MouseArea::PianoKeys;
        if (y < h - VolumeLabelTop) return MouseArea::PanLabel;
        if (y < h - SelectLabelTop) return MouseArea::VolumeLabel;
        return MouseArea::SelectLabel;
    }
    if (y >= 0 && y < h - NotesBottom) return MouseArea::Notes;
    if (y >= h - PanTop && y < h - PanBottom) return MouseArea::PanLane;
    if (y >= h - VolumeTop && y < h - VolumeBottom) return MouseArea::VolumeLane;
    if (y >= h - SelectTop && y <= h - SelectLast) return MouseArea::SelectLane;
    return MouseArea::Gap;
}

int PointerStep(const ViewState& view, int x) { return StepAt(view, x); }
int PointerKey(const ViewState& view, int y) { return KeyAt(view, y); }
int PointerPan(const ViewState& view, int y) { return PanAt(view.clientHeight, y); }
int PointerVolume(const ViewState& view, int y) { return VolumeAt(view.clientHeight, y); }

MouseEditor::MouseEditor(Workspace& workspace, song::Host& host, PianoRollWindow& window)
    : ws_(workspace), host_(host), window_(window) {}

bool MouseEditor::Playing() const { return ws_.Playing(); }

edit::SnapMode MouseEditor::Snap() const {
    return edit::GetSnapMode(ws_.preferences.gridMode != 0, snapKeys_);
}

int MouseEditor::HeadAdjusted(int step) const {
    const int width = ws_.view.noteWidth;
    if (width == MaxNoteWidth || width <= 0) return step;
    const int o = song::NoteHeadOffset(*ws_.song, step, MaxNoteWidth / width);
    return o > 0 ? step - o : step;
}

void MouseEditor::Redraw() { host_.RedrawView(); }

void MouseEditor::RedrawSelectionRow() {
    window_.RedrawSelectionRow();
}

void MouseEditor::ShowIndicators() {
    const song::Preferences& p = ws_.preferences;
    host_.ShowIndicators(p.alwaysCurrent, p.gridMode, p.dragMode);
}

void MouseEditor::EndSelectionDrag() {
    gesture_.selectStartX = Unset;
    gesture_.selectAnchor = Unset;
}

void MouseEditor::DropSelection() {
    ws_.selection.track = edit::NoSelection;
    Redraw();
    edit::SetStatusText(ws_.status, host_, "");
    EndSelectionDrag();
    ShowIndicators();
}

void MouseEditor::OnLeftPress(const PointerState& p) {
    if (Playing()) return;
    EditGesture& g = gesture_;
    g.extendAnchor = Unset;
    g.strokeStep = Unset;
    // An audition whose release never came (key P over the key column) ends here rather than
    // sounding on with no gesture left to stop it.
    if (g.previewKey != Unset) {
        edit::StopKeyPreview(*ws_.song, host_, ws_.heldKeys, g.previewKey);
        Redraw();
    }
    g.previewKey = Unset;
    snapKeys_ = p.snapKeys;

    const ViewState& view = ws_.view;
    const int h = view.clientHeight;
    const int x = p.x;
    int y = p.y;
    if (p.tabDown && y < h - SelectLabelTop) y = h - TabPressRise;

    song::Song& song = *ws_.song;
    const MouseArea area = AreaAt(view, x, y);
    const int step = PointerStep(view, x);
    int value = 0;
    switch (area) {
    case MouseArea::Outside:
        return;
    case MouseArea::PianoKeys: {
        const int key = KeyByte(PointerKey(view, y));
        g.previewKey = key;
        edit::StartKeyPreview(song, host_, ws_.heldKeys, key);
        Redraw();
        return;
    }
    case MouseArea::SelectLabel:
        ws_.preferences.SetAlwaysCurrent(-1, host_);
        Redraw();
        return;
    case MouseArea::PanLabel:
        ws_.panLabelLit = !ws_.panLabelLit;
        Redraw();
        return;
    case MouseArea::VolumeLabel:
        ws_.volumeLabelLit = !ws_.volumeLabelLit;
        Redraw();
        return;
    case MouseArea::Notes: {
        value = PointerKey(view, y);
        if (value < 0) break;
        song::RecordUndo(*ws_.history, song, ws_.document, host_);
        // The press acts on the note's start; the cell pressed is what a drag moves away from.
        const int at = HeadAdjusted(step);
        if (ws_.preferences.dragMode != 0 && !song::IsDrumTrack(song.currentTrack))
            g.extendAnchor = at;
        const bool stretch = ws_.preferences.enablePressNoteStretch != 0;
        if (edit::PutNote(song, host_, at, value, stretch, lastDragLength_) == 0)
            song::DropUndo(*ws_.history, host_);
        Redraw();
        EndSelectionDrag();
        break;
    }
    case MouseArea::PanLane:
        value = PointerPan(view, y);
        if (step != g.lastStep || value != g.lastValue)
            song::RecordUndo(*ws_.history, song, ws_.document, host_);
        edit::PutPanEvent(song, step, value);
        Redraw();
        EndSelectionDrag();
        break;
    case MouseArea::VolumeLane:
        value = PointerVolume(view, y);
        if (step != g.lastStep || value != g.lastValue)
            song::RecordUndo(*ws_.history, song, ws_.document, host_);
        edit::PutVolumeEvent(song, step, value);
        g.strokeStep = step;
        g.strokeValue = value;
        Redraw();
        EndSelectionDrag();
        break;
    case MouseArea::SelectLane:
        if (p.shift && ws_.selection.Exists()) {
            edit::ExtendSelection(ws_.selection, song, Snap(), step);
        } else {
            edit::NewSelection(ws_.selection, song, Snap(), step, p.ctrl);
            g.selectStartX = x;
            g.selectAnchor = step;
        }
        Redraw();
        ShowIndicators();
        break;
    case MouseArea::Gap:
        break;
    }

    // Presses right of the key column are remembered, so a lane press that repeats the last
    // one adds no undo step; the select lane and the gaps keep the raw position.
    if (area == MouseArea::SelectLane || area == MouseArea::Gap) {
        g.lastStep = x;
        g.lastValue = y;
    } else {
        g.lastStep = step;
        g.lastValue = value;
    }
}

void MouseEditor::OnRightPress(const PointerState& p) {
    if (Playing()) return;
    EditGesture& g = gesture_;
    // An erasing stroke starts only at a press in the volume lane. The end of an earlier left
    // stroke must not become its start: a right drag that enters the lane from elsewhere would
    // erase every step back to that old point.
    g.strokeStep = Unset;
    g.strokeValue = Unset;
    const ViewState& view = ws_.view;
    const int h = view.clientHeight;
    const int x = p.x;
    const int y = p.tabDown ? h - TabPressRise : p.y;

    song::Song& song = *ws_.song;
    // Every right press is an undo step of its own; only a removal that finds nothing drops it.
    song::RecordUndo(*ws_.history, song, ws_.document, host_);
    const int step = PointerStep(view, x);
    switch (AreaAt(view, x, y)) {
    case MouseArea::Notes: {
        const int key = PointerKey(view, y);
        const int at = HeadAdjusted(step);
        const bool stretch = ws_.preferences.enablePressNoteStretch != 0;
        if (song::RemoveOrShortenNote(song, at, key, stretch) == 0) {
            song::DropUndo(*ws_.history, host_);
            // A right press on another track's note makes that track current instead.
            const int t = song::FindTrackWithNoteAt(song, at, key, song.currentTrack);
            if (t >= 0 && t != song.currentTrack) window_.SelectTrack(t);
        }
        Redraw();
        break;
    }
    case MouseArea::PanLane:
        if (song::RemoveEventAt(song, step) == 0) song::DropUndo(*ws_.history, host_);
        Redraw();
        EndSelectionDrag();
        break;
    case MouseArea::VolumeLane:
        // The start of an erasing stroke; the moves erase.
        g.strokeStep = step;
        g.strokeValue = PointerVolume(view, y);
        Redraw();
        EndSelectionDrag();
        break;
    case MouseArea::SelectLane:
        DropSelection();
        break;
    default:
        break;
    }
}

void MouseEditor::OnMiddlePress(const PointerState& p) {
    if (Playing()) return;
    const ViewState& view = ws_.view;
    if (AreaAt(view, p.x, p.y) != MouseArea::Notes) return;
    const song::Song& song = *ws_.song;
    const int step = PointerStep(view, p.x);
    const int key = PointerKey(view, p.y);
    int from = 0;
    int to = 0;
    int t = song::FindTrackWithNoteAt(song, step, key, song.currentTrack);
    if (t >= 0)
        t = song::FindNoteSpanAt(song, step, key, t, from, to);
    else
        t = song::FindNoteSpanAt(song, step, key, song.currentTrack, from, to);
    if (t < 0) {
        DropSelection();
        return;
    }
    edit::Selection& sel = ws_.selection;
    sel.track = t;
    sel.from = from;
    sel.to = to;
    sel.allTracks = p.ctrl ? 1 : 0;
    edit::ShowSelectionStatus(sel, ws_.status, host_, false);
    RedrawSelectionRow();
    Redraw();
}

void MouseEditor::OnMouseMove(const PointerState& p) {
    if (Playing()) return;
    EditGesture& g = gesture_;
    const ViewState& view = ws_.view;
    song::Song& song = *ws_.song;
    const int step = PointerStep(view, p.x);
    const MouseArea area = AreaAt(view, p.x, p.y);

    if (g.selectStartX != Unset) {
        if (p.leftDown) {
            edit::DragSelection(ws_.selection, song, Snap(), g.selectAnchor, step);
            RedrawSelectionRow();
        }
        return;
    }

    if (p.leftDown) {
        // Key audition follows the rows, also when the pointer leaves the key column.
        if (g.previewKey != Unset && p.x >= 0 && p.y >= 0 && p.y < view.clientHeight - NotesBottom) {
            const int key = KeyByte(PointerKey(view, p.y));
            if (key != g.previewKey) {
                edit::StopKeyPreview(song, host_, ws_.heldKeys, g.previewKey);
                edit::StartKeyPreview(song, host_, ws_.heldKeys, key);
                Redraw();
            }
            g.previewKey = key;
        }
        // Drag-to-extend: the note pressed grows to the step under the pointer. Only the cell
        // the press was on, or another row of the same step, leaves it alone.
        if (g.extendAnchor != Unset && step != g.lastStep) {
            const int end = std::max(step, g.extendAnchor);
            const int n = end - g.extendAnchor + 1;
            if (edit::SetNoteLength(song, g.extendAnchor, n) == 1) {
                Redraw();
                lastDragLength_.Set(n);
            }
        }
        // Dragging over the pan lane changes existing events only.
        if (area == MouseArea::PanLane && edit::SetEventPan(song, step, PointerPan(view, p.y)) == 1)
            Redraw();
        if (area == MouseArea::VolumeLane && g.strokeStep != Unset) {
            const int volume = PointerVolume(view, p.y);
            const int changed = edit::DrawVolumeStroke(song, g.strokeStep, g.strokeValue, step, volume);
            g.strokeStep = step;
            g.strokeValue = volume;
            if (changed) Redraw();
        }
        return;
    }

    // Right-button drag over the volume lane erases every event it crosses, notes included.
    if (p.rightDown && area == MouseArea::VolumeLane && g.strokeStep != Unset) {
        const int d = step >= g.strokeStep ? 1 : -1;
        bool removed = false;
        for (int s = g.strokeStep;; s += d) {
            if (song::RemoveEventAt(song, s)) removed = true;
            if (s == step) break;
        }
        g.strokeStep = step;
        g.strokeValue = PointerVolume(view, p.y);
        if (removed) Redraw();
    }
    // A drag-to-extend whose release was never reported ends here.
    if (g.extendAnchor != Unset) {
        edit::TrimOverlaps(song, song.currentTrack);
        g.extendAnchor = Unset;
        Redraw();
    }
}

void MouseEditor::OnLeftRelease(const PointerState&) {
    EditGesture& g = gesture_;
    song::Song& song = *ws_.song;
    if (g.extendAnchor != Unset) {
        // Playback may have started while the button was held; the tick reads these lengths.
        {
            const std::lock_guard<std::mutex> lock(song.playGuard);
            edit::TrimOverlaps(song, song.currentTrack);
        }
        g.extendAnchor = Unset;
        Redraw();
    }
    if (g.previewKey != Unset) {
        edit::StopKeyPreview(song, host_, ws_.heldKeys, g.previewKey);
        Redraw();
        g.previewKey = Unset;
    }
    if (g.selectStartX != Unset) {
        edit::ShowSelectionStatus(ws_.selection, ws_.status, host_, false);
        EndSelectionDrag();
        Redraw();
        ShowIndicators();
        g.strokeStep = Unset;
        g.strokeValue = Unset;
    }
}

void MouseEditor::OnRightRelease(const PointerState&) {
    gesture_.strokeStep = Unset;
    gesture_.strokeValue = Unset;
    Redraw();
    ShowIndicators();
    snapKeys_ = edit::SnapKeysNone;
}

}  // namespace tav::editor
