// SPDX-License-Identifier: GPL-3.0-or-later
// What one redraw of the piano roll reads: the song, the view, the marks and the preferences
// the picture depends on. The painter in the ui layer turns it into pixels.
#pragma once
#include <array>
#include <cstdint>

#include "editor/track_recency.h"
#include "editor/view_state.h"
#include "song/song.h"

namespace tav::editor {

// The preferences the picture depends on.
struct RenderFlags {
    bool drawDouble = true;       // Show All Tracks: the other group dimmed behind
    bool slideOverlap = true;     // melody tracks drawn a few px apart
    bool noteEnlarge = true;      // short notes keep a wider head at small zoom
    bool alwaysCurrent = false;   // the select lane says Current
};

// The range selection as the picture shows it; track < 0 means none.
struct SelectionMarks {
    int track = -256;
    int from = 0;  // inclusive steps
    int to = 0;
    bool allTracks = false;
};

// Everything one redraw reads.
struct RenderInputs {
    const song::Song* song = nullptr;
    const ViewState* view = nullptr;
    const TrackRecency* recency = nullptr;
    const std::array<std::uint8_t, 256>* heldKeys = nullptr;  // by key number; may be null
    RenderFlags flags;
    SelectionMarks selection;
    bool panLabelLit = false;
    bool volumeLabelLit = false;
};

}  // namespace tav::editor
