// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the piano roll into its back buffer from the view pictures and two background strips.
#pragma once
#include <QImage>
#include <QRect>
#include <algorithm>
#include <array>
#include <cstdint>

#include "editor/render_inputs.h"
#include "ui/scroll_repaint.h"
#include "ui/view_pictures.h"

namespace tav::ui {

// Owns the back buffer and the strips. UI thread only.
class PianoRollRenderer {
public:
    // Makes the back buffer at least w x h px (it only grows).
    void EnsureBackBuffer(int w, int h);
    // The back buffer: right of the keyboard column its columns form a ring turned by Ring()
    // (see SplitRing); 0 after every whole redraw.
    const QImage& BackBuffer() const { return backBuffer_; }
    int Ring() const { return ring_; }
    // The top-left w x h px of the picture with the ring unrolled.
    QImage ClientPicture(int w, int h) const;
    const QImage& GridStrip() const { return gridStrip_; }

    // Rebuilds GridStrip and LaneStrip for a measure of beats x steps, the zoom and the
    // client width. False when beats x steps is 0 or the strip cannot be made.
    bool RebuildStrips(const ViewBitmaps& pictures, int beatsPerMeasure, int stepsPerBeat,
                       int noteWidth, int clientWidth);
    // Redraws the whole client area of the back buffer. Does nothing while a redraw runs.
    void RedrawView(const ViewBitmaps& pictures, const editor::RenderInputs& in);
    // The picture after a change of scrollX alone: the ring is turned so that what is drawn
    // moves along, and only what it does not serve is painted (the uncovered columns, and near
    // the keyboard's edge the rows of what is drawn at fixed places and of the notes reaching
    // in from the left), with the same result as RedrawView. Anything else changed since the last redraw (or a scroll by the width)
    // redraws the whole area.
    // Edits of the song must go through RedrawView: the notes are not compared.
    ScrollRepaint RedrawScrolled(const ViewBitmaps& pictures, const editor::RenderInputs& in);
    // Redraws the select lane and the selection bar only.
    void RedrawSelectionRow(const ViewBitmaps& pictures, const editor::RenderInputs& in);

private:
    // The inputs the back buffer shows, all but the notes.
    struct DrawnState {
        bool valid = false;
        const song::Song* song = nullptr;
        int scrollX = 0, scrollY = 0, keysTop = 0, noteWidth = 0, width = 0, height = 0;
        int beats = 0, steps = 0, currentTrack = 0, repeatStart = 0, repeatEnd = 0;
        bool drawDouble = false, slideOverlap = false, noteEnlarge = false, alwaysCurrent = false;
        int selectionTrack = 0, selectionFrom = 0, selectionTo = 0;
        bool selectionAllTracks = false, panLabelLit = false, volumeLabelLit = false;
        std::array<std::uint8_t, editor::KeyCount> held{};
        std::array<int, 8> melody{}, drums{};
        bool operator==(const DrawnState&) const = default;
    };
    static DrawnState Describe(const editor::RenderInputs& in);
    // Draws everything of the client area that falls inside clip.
    void Paint(const ViewBitmaps& pictures, const editor::RenderInputs& in, const QRect& clip);
    // The same for a clip within one piece of the ring, shift px from where it is kept.
    void PaintPart(const ViewBitmaps& pictures, const editor::RenderInputs& in, const QRect& clip, int shift);
    int RingWidth() const { return std::max(backBuffer_.width() - editor::KeyColumnWidth, 1); }

    QImage backBuffer_;
    DrawnState drawn_;
    int ring_ = 0;
    // Per track an event at or before the first one at or after the smaller scrollX of the last
    // scroll in list order (that first one, or the track's last event when none is at or after
    // it), so that a scroll walks only the events it passes. Valid from a scroll to the next
    // whole redraw.
    void MoveCursors(const editor::RenderInputs& in, int sx);
    // Adds the places that differ between the picture drawn at oldScrollX, moved along, and a
    // redraw at the view's scrollX: what is drawn at fixed places across the keyboard's edge,
    // and the notes reaching in from the left that only one of the two draws.
    void AddLeftEdgeChanges(const editor::RenderInputs& in, int oldScrollX, int shift, ScrollRepaint& r) const;
    std::array<int, song::TrackCount> cursors_{};
    bool cursorsValid_ = false;
    QImage gridStrip_;
    QImage laneStrip_;
    // The strips hold beats only, their measure lines drawn by each redraw (a measure too wide).
    bool beatStrips_ = false;
    bool busy_ = false;
};

}  // namespace tav::ui
