// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the piano roll into its back buffer from the view pictures and two background strips.
#pragma once
#include <QImage>
#include <array>
#include <cstdint>

#include "editor/render_inputs.h"
#include "ui/view_pictures.h"

namespace tav::ui {

// Owns the back buffer and the strips. UI thread only.
class PianoRollRenderer {
public:
    // Makes the back buffer at least w x h px (it only grows).
    void EnsureBackBuffer(int w, int h);
    const QImage& BackBuffer() const { return backBuffer_; }
    const QImage& GridStrip() const { return gridStrip_; }

    // Rebuilds GridStrip and LaneStrip for a measure of beats x steps, the zoom and the
    // client width. False when beats x steps is 0 or the strip cannot be made.
    bool RebuildStrips(const ViewBitmaps& pictures, int beatsPerMeasure, int stepsPerBeat,
                       int noteWidth, int clientWidth);
    // Redraws the whole client area of the back buffer. Does nothing while a redraw runs.
    void RedrawView(const ViewBitmaps& pictures, const editor::RenderInputs& in);
    // Redraws the select lane and the selection bar only.
    void RedrawSelectionRow(const ViewBitmaps& pictures, const editor::RenderInputs& in);

private:
    QImage backBuffer_;
    QImage gridStrip_;
    QImage laneStrip_;
    // The strips hold beats only, their measure lines drawn by each redraw (a measure too wide).
    bool beatStrips_ = false;
    bool busy_ = false;
};

}  // namespace tav::ui
