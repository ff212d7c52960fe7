// SPDX-License-Identifier: GPL-3.0-or-later
// The process-wide objects of one editor run, created by main and passed down (no Qt).
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "song/song.h"
#include "ui/piano_roll_renderer.h"
#include "ui/track_recency.h"
#include "ui/view_state.h"

namespace tav::ui {

// The file the song belongs to and whether it has unsaved changes.
struct DocumentState {
    std::string songPath = "Untitled";
    bool songModified = false;
    bool songUntitled = true;
};

// One editor's state. A test may make as many as it likes.
// Slots still to be filled as their parts land: the undo history, the sequencer and sound
// engine, the preferences and settings file, the range selection, the recent files.
struct Workspace {
    Workspace();

    std::unique_ptr<song::Song> song;
    ViewState view;
    TrackRecency recency;
    // 1 while a key of the playing keyboard holds that key number, by key number.
    std::array<std::uint8_t, 256> heldKeys{};
    // View preferences the picture reads (Show All Tracks, Slide Overlapping Notes, Extend
    // Note Heads, Always Select Current Track).
    RenderFlags viewFlags;
    // The range selection as drawn.
    SelectionMarks selection;
    bool panLabelLit = false;
    bool volumeLabelLit = false;
    DocumentState document;
    // Set while the song plays; the sequencer owns it once it exists.
    bool playing = false;
    // Folder of the executable ending in '/', and the chosen theme folder (empty: built-in).
    std::string programFolder;
    std::string currentThemePath;
    bool toolbarVisible = true;

    // The inputs of one redraw.
    RenderInputs MakeRenderInputs() const;
};

// "*" when modified, the file name part of the path, then " - Tavrelo 3".
std::string WindowTitle(const DocumentState& document);

}  // namespace tav::ui
