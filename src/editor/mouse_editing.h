// SPDX-License-Identifier: GPL-3.0-or-later
// The piano roll's mouse editing: the areas under the pointer and the six press, move and release handlers.
#pragma once

#include "edit/note_edit.h"
#include "edit/selection.h"

namespace tav::song {
class Host;
}

namespace tav::editor {

struct ViewState;
struct Workspace;

// A gesture field that holds nothing.
inline constexpr int Unset = -99999;

// What one mouse gesture remembers between its press, its moves and its release.
struct EditGesture {
    // The previous left press right of the key column: its step and key, pan or volume; for a
    // press in the select lane or between the bands, the raw x and y.
    int lastStep = Unset;
    int lastValue = Unset;
    // The last point of a volume-lane stroke (drawing with the left, erasing with the right button).
    int strokeStep = Unset;
    int strokeValue = Unset;
    // Raw x of a select-lane press; while set, a selection drag is in progress.
    int selectStartX = Unset;
    // The step of that press, the anchor the drag selects from.
    int selectAnchor = Unset;
    // Start step of the note being lengthened by drag-to-extend.
    int extendAnchor = Unset;
    // The key sounding because of a press in the key column.
    int previewKey = Unset;
};

// The parts of the piano roll a pointer position can fall on.
enum class MouseArea {
    Outside,      // left of the window, or below it in the key column
    PianoKeys,    // key column, beside the note rows
    PanLabel,     // key column, beside the pan lane
    VolumeLabel,  // key column, beside the volume lane
    SelectLabel,  // key column, beside the select lane
    Notes,
    PanLane,
    VolumeLane,
    SelectLane,
    Gap,  // right of the key column, between the bands (or above or below them)
};

// The area at client position (x, y) in px.
MouseArea AreaAt(const ViewState& view, int x, int y);
// Values under the pointer (divisions truncate toward zero): the step for any x, the key row
// for any y (negative: no key), pan 0..12 in the pan lane, volume 4..252 in the volume lane.
int PointerStep(const ViewState& view, int x);
int PointerKey(const ViewState& view, int y);
int PointerPan(const ViewState& view, int y);
int PointerVolume(const ViewState& view, int y);

// The pointer and the keys at the moment of one mouse message.
struct PointerState {
    int x = 0;  // client px of the piano roll
    int y = 0;
    bool shift = false;  // Shift and Ctrl in the press's key flags
    bool ctrl = false;
    bool leftDown = false;  // buttons held, for moves
    bool rightDown = false;
    bool tabDown = false;                   // Tab is held: presses act on the select lane
    int snapKeys = edit::SnapKeysNone;      // Alt or the menu key held, read at a left press
};

// What the handlers ask of the main window beyond the Host. UI thread.
class PianoRollWindow {
public:
    virtual ~PianoRollWindow() = default;
    // Redraws the select lane into the picture and repaints it.
    virtual void RedrawSelectionRow() = 0;
    // Makes track t (0..15) current, as the track window's buttons do.
    virtual void SelectTrack(int track) = 0;
};

// The six handlers with the state they share. One per main window. UI thread.
// Every edit redraws through host.RedrawView(); the presses and moves do nothing while the
// song plays; every edit follows the undo rules: a note-area left press records a snapshot and
// drops it when nothing was placed, a lane left press records one unless it repeats the
// previous press position, every right press records one and drops it only when the
// note-area or pan-lane removal found nothing, and moves and releases record none.
class MouseEditor {
public:
    MouseEditor(Workspace& workspace, song::Host& host, PianoRollWindow& window);

    // Left button pressed (also key P, with shift and ctrl false).
    void OnLeftPress(const PointerState& p);
    // Right button pressed (also key O).
    void OnRightPress(const PointerState& p);
    // Middle button pressed: selects the note under the pointer, or drops the selection.
    void OnMiddlePress(const PointerState& p);
    // Pointer moved, with or without buttons held.
    void OnMouseMove(const PointerState& p);
    // Left button released (acts also while the song plays).
    void OnLeftRelease(const PointerState& p);
    // Right button released.
    void OnRightRelease(const PointerState& p);

    const EditGesture& gesture() const { return gesture_; }
    // The length the last drag-to-extend reached, given to a click on a note's start when
    // "Click Note to Extend" is off.
    const edit::LastDragLength& lastDragLength() const { return lastDragLength_; }
    // Alt (1) or the menu key (2) as read at the last left press; 0 after a right release.
    int snapKeys() const { return snapKeys_; }

private:
    bool Playing() const;
    edit::SnapMode Snap() const;
    // The step of a note-area press, moved back to the note's start when it falls on a head
    // drawn wider than one step.
    int HeadAdjusted(int step) const;
    void Redraw();
    void RedrawSelectionRow();
    void ShowIndicators();
    void EndSelectionDrag();
    void DropSelection();

    Workspace& ws_;
    song::Host& host_;
    PianoRollWindow& window_;
    EditGesture gesture_;
    edit::LastDragLength lastDragLength_;
    int snapKeys_ = edit::SnapKeysNone;
};

}  // namespace tav::editor
