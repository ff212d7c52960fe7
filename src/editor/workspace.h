// SPDX-License-Identifier: GPL-3.0-or-later
// The process-wide objects of one editor run, created by main and passed down.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "edit/selection.h"
#include "editor/engine_port.h"
#include "editor/render_inputs.h"
#include "editor/track_recency.h"
#include "editor/view_state.h"
#include "editor/wav_export.h"
#include "song/document.h"
#include "song/preferences.h"
#include "song/random.h"
#include "song/recent_files.h"
#include "song/settings.h"
#include "song/song.h"
#include "song/undo_history.h"
#include "sound/midi_export.h"

namespace tav::editor {

// The instruments dialog's settings that last for the run.
struct InstrumentsMemory {
    int previewKey = 36;  // 0..95
    int layout = 0;       // 0, 1 or 2: which row of lists is tall
};

// One editor's state. A test may make as many as it likes.
struct Workspace {
    // Without an engine: the silent port stands in.
    Workspace();
    // On `engine`, which must outlive the workspace; `song` is the one the engine plays (a new
    // song when null).
    explicit Workspace(EnginePort& engine, std::unique_ptr<song::Song> song = nullptr);
    ~Workspace();
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    std::unique_ptr<song::Song> song;
    std::unique_ptr<song::UndoHistory> history;
    song::Document document;
    song::Preferences preferences;
    // The settings as read at start-up (window places, zoom, theme, export defaults).
    song::Settings settings;
    // Where the settings file is written at quit; empty: nowhere (tests).
    std::string settingsPath;
    song::RecentFiles recent;
    edit::Selection selection;
    edit::StatusLine status;
    ViewState view;
    TrackRecency recency;
    // 1 while a key of the playing keyboard holds that key number, by key number.
    std::array<std::uint8_t, 256> heldKeys{};
    bool panLabelLit = false;
    bool volumeLabelLit = false;
    // Folder of the executable ending in '/', and the chosen theme folder (empty: built-in).
    std::string programFolder;
    std::string currentThemePath;
    bool toolbarVisible = true;
    // The program's one random generator (the random pan and volume, the MIDI programs).
    song::RandomGenerator random;
    // The MIDI export options; taken from settings when they are read and written back into
    // settings after each export dialog, so the settings file keeps them at exit.
    sound::MidiExportSettings midiExport = sound::MidiExportSettingsFrom(settings.midiExport);
    // The audio export's choices, kept like the MIDI export's: from settings when they are
    // read, back into settings after each export.
    WavExportOptions wavExport = WavExportOptionsFrom(settings.audioExport);
    InstrumentsMemory instruments;
    // The UI thread's way to the sound engine; never null.
    EnginePort& engine;

    // True while the song plays.
    bool Playing() const;
    // Hands the preferences the ticks read (metronome, smooth scroll, zoom) to the engine's own
    // copy; call whenever one of them changes.
    void HandOverPlaybackPreferences();
    // The inputs of one redraw.
    RenderInputs MakeRenderInputs() const;

private:
    SilentEnginePort silentEngine_;
};

}  // namespace tav::editor
