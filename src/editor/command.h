// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's command numbers by name: what the menu items and the accelerator keys send, and
// what the command dispatch and the hint line look up. The numbers appear here only, or in the
// core's constants this enum names.
#pragma once

#include "edit/resolution.h"
#include "song/recent_files.h"
#include "song/undo_history.h"

namespace tav::editor {

// A key's command ("...Key") does what the menu item of the same name does, unless said.
enum Command : int {
    // File
    CommandNew = 40011,  // File > New
    CommandNewKey = 40266,  // Ctrl+Alt+I
    CommandOpen = 40007,  // File > Open
    CommandOpenKey = 40022,  // Ctrl+O
    CommandSave = 40016,  // File > Save
    CommandSaveKey = 40023,  // Ctrl+S
    CommandSaveAs = 40006,  // File > Save As
    CommandSaveAsKey = 40024,  // Ctrl+Shift+S
    CommandImportMidi = 40301,  // File > Import > Standard MIDI File
    CommandExportHeading = 40262,  // the inactive "Export" heading
    CommandExportMidi = 40259,  // File > MIDI File
    CommandExportMidiKey = 40264,  // Ctrl+Alt+M
    CommandExportWav = 40300,  // File > Audio File
    CommandRecentHeading = song::RecentFilesHeadingCommand,  // the inactive "Recent Files" heading
    CommandFirstRecent = song::FirstRecentCommand,  // the recent files, slots 0..9
    CommandLastRecent = song::FirstRecentCommand + song::RecentFileCount - 1,
    CommandFirstRecentKey = song::FirstRecentAccelerator,  // Ctrl+Shift+Home: recent slot 0
    CommandQuit = 40008,  // File > Quit
    CommandQuitKey = 40009,  // Ctrl+Q; also while the song plays, as the window's close button
    // Song Configuration
    CommandInstruments = 40005,  // Song Configuration > Instruments
    CommandInstrumentsKey = 40027,  // F1
    CommandSongProperties = 1002,  // Song Configuration > Song Properties
    CommandSongPropertiesKey = 40044,  // F2
    CommandDefaultPanVolume = 40020,  // Song Configuration > Default Pan/Volume
    CommandDefaultPanVolumeKey = 40045,  // F3
    CommandMemoryUsage = 40017,  // Song Configuration > Memory Usage
    // Edit
    CommandUndo = song::UndoCommandId,  // Edit > Undo
    CommandUndoKey = 40107,  // Ctrl+Z
    CommandRedo = song::RedoCommandId,  // Edit > Redo
    CommandRedoKey = 40109,  // Ctrl+Y
    CommandSelectAll = 40110,  // Edit > Select All
    CommandSelectAllKey = 40112,  // Ctrl+A
    CommandDeselect = 40111,  // Edit > Deselect
    CommandDeselectKey = 40113,  // Ctrl+D
    CommandCutEvents = 40117,  // Edit > Cut Events; also Ctrl+X
    CommandCopyEvents = 40116,  // Edit > Copy Events; also Ctrl+C
    CommandPasteEvents = 40120,  // Edit > Paste Events; also Ctrl+V
    CommandCopy = 40012,  // Edit > Copy
    CommandCopyKey = 40047,  // Ctrl+F2
    CommandMultiCopy = 40019,  // Edit > Multi-Copy
    CommandMultiCopyKey = 40048,  // Ctrl+F3
    CommandPan = 40013,  // Edit > Pan
    CommandPanKey = 40073,  // Ctrl+F4
    CommandVolume = 40015,  // Edit > Volume
    CommandVolumeKey = 40072,  // F4
    CommandTranspose = 40014,  // Edit > Transpose
    CommandTransposeKey = 40074,  // Shift+F4
    CommandDelete = 40010,  // Edit > Delete
    CommandDeleteKey = 40046,  // Ctrl+Delete
    CommandSwapTracks = 40257,  // Edit > Swap Tracks
    CommandSwapTracksKey = 40260,  // Ctrl+Shift+F4
    // Note Volume menus and their keys
    CommandExistingVolumeHeading = 40190,  // the inactive "Existing Notes Only" heading
    CommandFirstExistingVolume = 40191,  // Note Volume (1): the shapes on existing notes
    CommandLastExistingVolume = 40208,
    CommandAddVolumeHeading = 40210,  // the inactive "Add Volume Events" heading
    CommandFirstAddVolume = 40211,  // Note Volume (2): the shapes as new volume events
    CommandLastAddVolume = 40228,
    CommandClearVolumeEvents = 40230,  // Note Volume (2) > Clear Volume Events
    CommandClearVolumeEventsKey = 40240,  // Ctrl+0
    CommandFirstAddVolumeKey = 40241,  // Ctrl+1..Ctrl+9
    CommandLastAddVolumeKey = 40249,
    CommandFirstAddVolumeAltKey = 40270,  // Ctrl+Alt+0..Ctrl+Alt+9 (Ctrl+Alt+4..9 do nothing)
    CommandLastAddVolumeAltKey = 40279,
    CommandMenuBarBar = 40254,  // the grey "|" between the menus
    // Operations
    CommandPlayStop = 40099,  // Operations > Play / Stop: the player's Play, or Stop while playing
    CommandCurrentTrackHeading = 40145,  // the inactive "Current Track" heading
    CommandCurrentPanRight = 40049,  // Operations > Current Track > Pan Right
    CommandCurrentPanRightKey = 40096,  // Ctrl+Shift+R
    CommandCurrentPanLeft = 40050,  // Operations > Current Track > Pan Left
    CommandCurrentPanLeftKey = 40095,  // Ctrl+Shift+L
    CommandCurrentPanInvert = 40250,  // Operations > Current Track > Pan Invert
    CommandCurrentPanInvertKey = 40267,  // Ctrl+Alt+R
    CommandCurrentVolumeUp = 40051,  // Operations > Current Track > Volume Up
    CommandCurrentVolumeUpKey = 40066,  // F11
    CommandCurrentVolumeDown = 40057,  // Operations > Current Track > Volume Down
    CommandCurrentVolumeDownKey = 40067,  // F12
    CommandCurrentVolumeUpEighth = 40182,  // Operations > Current Track > Volume Up (12.5%)
    CommandCurrentVolumeUpEighthKey = 40183,  // Ctrl+Shift+F11
    CommandCurrentVolumeDownEighth = 40181,  // Operations > Current Track > Volume Down (12.5%)
    CommandCurrentVolumeDownEighthKey = 40184,  // Ctrl+Shift+F12
    CommandCurrentTransposeUp = 40053,  // Operations > Current Track > Transpose Up
    CommandCurrentTransposeUpKey = 40097,  // Ctrl+Shift+U
    CommandCurrentTransposeDown = 40054,  // Operations > Current Track > Transpose Down
    CommandCurrentTransposeDownKey = 40098,  // Ctrl+Shift+D
    CommandCurrentOctaveUp = 40055,  // Operations > Current Track > Transpose Up (Octave)
    CommandCurrentOctaveUpKey = 40186,  // Ctrl+Alt+U
    CommandCurrentOctaveDown = 40056,  // Operations > Current Track > Transpose Down (Octave)
    CommandCurrentOctaveDownKey = 40185,  // Ctrl+Alt+D
    CommandMelodyTracksHeading = 40146,  // the inactive "Melody Tracks" heading
    CommandMelodyPanRight = 40059,  // Operations > Melody Tracks > Pan Right
    CommandMelodyPanLeft = 40058,  // Operations > Melody Tracks > Pan Left
    CommandMelodyVolumeUp = 40060,  // Operations > Melody Tracks > Volume Up
    CommandMelodyVolumeUpKey = 40068,  // Shift+F11
    CommandMelodyVolumeDown = 40061,  // Operations > Melody Tracks > Volume Down
    CommandMelodyVolumeDownKey = 40069,  // Shift+F12
    CommandMelodyTransposeUp = 40062,  // Operations > Melody Tracks > Transpose Up
    CommandMelodyTransposeUpKey = 40141,  // Ctrl+Shift+H
    CommandMelodyTransposeDown = 40063,  // Operations > Melody Tracks > Transpose Down
    CommandMelodyTransposeDownKey = 40142,  // Ctrl+Shift+N
    CommandDrumTracksHeading = 40147,  // the inactive "Drum Tracks" heading
    CommandDrumVolumeUp = 40064,  // Operations > Drum Tracks > Volume Up
    CommandDrumVolumeUpKey = 40070,  // Ctrl+F11
    CommandDrumVolumeDown = 40065,  // Operations > Drum Tracks > Volume Down
    CommandDrumVolumeDownKey = 40071,  // Ctrl+F12
    CommandResolutionHeading = 40265,  // the inactive note of Change Resolution
    CommandIncreaseResolution2 = edit::CommandIncreaseResolution2,  // Change Resolution > Increase to 2x
    CommandIncreaseResolution3 = edit::CommandIncreaseResolution3,  // Change Resolution > Increase to 3x
    CommandResolutionBlank = 1,  // the empty item of Change Resolution
    CommandReduceResolution2 = edit::CommandReduceResolution2,  // Change Resolution > Reduce to 1/2x
    CommandReduceResolution3 = edit::CommandReduceResolution3,  // Change Resolution > Reduce to 1/3x
    // Preferences
    CommandPreferencesHeading = 40256,  // the inactive headings of the Preferences menu
    CommandZoomIn = 40282,  // Preferences > Zoom In
    CommandZoomInKey = 40284,  // F7
    CommandZoomOut = 40283,  // Preferences > Zoom Out
    CommandZoomOutKey = 40285,  // F8
    CommandExtendNoteHeads = 40286,  // Preferences > Extend Note Heads
    CommandShowAllTracks = 40121,  // Preferences > Show All Tracks
    CommandShowAllTracksKey = 40122,  // Ctrl+F9
    CommandSlideOverlappingNotes = 40251,  // Preferences > Slide Overlapping Notes
    CommandSlideOverlappingNotesKey = 40280,  // Shift+F9
    CommandSmoothScrolling = 40291,  // Preferences > Playback Smooth Scrolling
    CommandToggleEditToolbar = 40104,  // Preferences > Toggle Edit Toolbar
    CommandToggleEditToolbarKey = 40105,  // F9
    CommandConfirmUnsavedChanges = 40144,  // Preferences > Confirm Unsaved Changes
    CommandSnapToBeatGrid = 40114,  // Preferences > Snap Selection to Beat Grid
    CommandSnapToBeatGridKey = 40115,  // Ctrl+G
    CommandAlwaysCurrentTrack = 40118,  // Preferences > Always Select Current Track
    CommandAlwaysCurrentTrackKey = 40119,  // Ctrl+T
    CommandDragNoteToExtend = 40139,  // Preferences > Drag Note to Extend
    CommandDragNoteToExtendKey = 40140,  // Ctrl+Alt+F9 and Ctrl+Shift+F9 (the X server takes Ctrl+Alt+F9)
    CommandClickNoteToExtend = 40287,  // Preferences > Click Note to Extend
    CommandClickNoteToExtendKey = 40288,  // Ctrl+Alt+F10 and Ctrl+Shift+F10
    CommandKeyboardDuringPlayback = 40143,  // Preferences > Allow Keyboard During Playback
    CommandRebuildNoteMemory = 40103,  // Preferences > Memory > Rebuild Note Memory
    CommandStopAllNotes = 40138,  // Preferences > Memory > Stop All Notes
    CommandClearRecentFiles = song::ClearRecentFilesCommand,  // Preferences > Memory > Clear Recent Files
    CommandAutoPvi = 40255,  // Preferences > Auto Load/Save .pvi File
    CommandMetronome = 40289,  // Preferences > Metronome
    CommandThemes = 40290,  // Preferences > Themes
    // Help
    CommandHelp = 40100,  // Help > Help
    CommandHelpKey = 40268,  // Ctrl+Alt+H
    CommandAbout = 40018,  // Help > About
    // Keys without a menu item
    CommandFirstSelectTrack = 40028,  // keys 1..8 and Q..I: make a track current
    CommandLastSelectTrack = 40043,
    CommandFirstMuteTrack = 40075,  // Shift+1..8 and Shift+Q..I: the track window's mute boxes
    CommandLastMuteTrack = 40090,
    CommandPressAtPointer = 40025,  // key P: a left press at the pointer
    CommandErasePressAtPointer = 40026,  // key O: a right press at the pointer
    CommandPlayKey = 40101,  // Alt+Right: the player's Play
    CommandToStartKey = 40102,  // Alt+Left: the player's Start
    CommandToStartCtrlKey = 40123,  // Ctrl+Left: the player's Start
    CommandSpaceKey = 40136,  // Space: Play / Stop, unless a text box has the focus
    CommandFirstDuplicateCurrent = 40148,  // Num1..Num6 (every 4th): "+1".."+16", current track
    CommandFirstDuplicateShifted = 40149,  // Shift+Num1..Num6: nothing, every 4th number
    CommandFirstDuplicateAll = 40150,  // Ctrl+Num1..Num6 (every 4th): "+1".."+16", all tracks
    CommandFirstDuplicateCtrlShifted = 40151,  // Ctrl+Shift+Num1..Num6: nothing, every 4th number
    CommandCancelSelection = 40172,  // Num. (decimal point): drops the selection
    CommandSelectMeasures1 = 40173,  // Num7: the toolbar's "x1"
    CommandSelectMeasures2 = 40174,  // Num8: the toolbar's "x2"
    CommandSelectMeasures3 = 40175,  // Num9: the toolbar's "x3"
    CommandSelectMeasures4 = 40176,  // Num+: the toolbar's "x4"
    CommandClearMeasures = 40177,  // Delete: the toolbar's "Clear"
    CommandCancelSelectionKey = 40178,  // Esc: drops the selection
    CommandRemoveMeasures = 40179,  // Backspace: the toolbar's "Remove"
    CommandInsertMeasures = 40180,  // Insert: the toolbar's "Insert"
};

// The recent-file command of slot 0..9, and the toolbar's duplicate keys of button 0..5.
constexpr int RecentCommand(int slot) { return CommandFirstRecent + slot; }
constexpr int DuplicateKeyCommand(Command first, int button) { return first + 4 * button; }

}  // namespace tav::editor
