// SPDX-License-Identifier: GPL-3.0-or-later
// Creation of an editor's workspace and the inputs of a redraw.
#include "editor/workspace.h"


namespace tav::editor {

Workspace::Workspace()
    : song(std::make_unique<song::Song>()), history(std::make_unique<song::UndoHistory>()), engine(silentEngine_) {}

Workspace::Workspace(EnginePort& port, std::unique_ptr<song::Song> played)
    : song(played ? std::move(played) : std::make_unique<song::Song>()),
      history(std::make_unique<song::UndoHistory>()),
      engine(port) {}

Workspace::~Workspace() = default;

bool Workspace::Playing() const { return engine.Playing(); }

void Workspace::HandOverPlaybackPreferences() {
    sound::PlaybackPreferences prefs;
    prefs.metronome = preferences.metronome != 0;
    prefs.smoothScroll = preferences.smoothScroll != 0;
    prefs.noteWidth = view.noteWidth;
    engine.SetPlaybackPreferences(prefs);
}

RenderInputs Workspace::MakeRenderInputs() const {
    RenderInputs in;
    in.song = song.get();
    in.view = &view;
    in.recency = &recency;
    in.heldKeys = &heldKeys;
    in.flags.drawDouble = preferences.drawDouble != 0;
    in.flags.slideOverlap = preferences.slideOverlapNoteMode != 0;
    in.flags.noteEnlarge = preferences.noteEnlarge != 0;
    in.flags.alwaysCurrent = preferences.alwaysCurrent != 0;
    in.selection = {selection.track, selection.from, selection.to, selection.allTracks != 0};
    in.panLabelLit = panLabelLit;
    in.volumeLabelLit = volumeLabelLit;
    return in;
}

}  // namespace tav::editor
