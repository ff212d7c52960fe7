// SPDX-License-Identifier: GPL-3.0-or-later
// The control numbers of the three tool windows, one enum per window (the core writes some of them).
#pragma once

namespace tav::song {

// Tool windows whose controls the core writes.
enum class ToolWindow { Player, Track, EditBar };

// Controls of the player window. Its button numbers are also the commands that press them.
enum PlayerControl : int {
    PlayerPlay = 1002,
    PlayerStop = 1003,
    PlayerStep = 1005,     // the step within the measure
    PlayerMeasure = 1006,  // the measure
    PlayerStart = 1017,
    PlayerPageLeft = 1041,
    PlayerPageRight = 1044,
    PlayerLineLeft = 1214,
    PlayerLineRight = 1215,
    PlayerEnd = 1216,
};

// Controls of the track window.
enum TrackControl : int {
    TrackWaitBox = 1004,  // the song's wait
    TrackNameBox = 1005,  // the current track's name
    TrackFirstButton = 1014,  // the buttons of tracks 1..8 are 1014..1021, of Q..I 1023..1030
    TrackSecondRowButton = 1023,
    // The mute boxes of tracks 1..4; those of tracks 5..16 are 1031..1042.
    TrackMute1 = 1009,
    TrackMute2 = 1043,
    TrackMute3 = 1013,
    TrackMute4 = 1022,
    TrackMute5 = 1031,
    TrackSolo = 1076,
    TrackMelodyMute = 1077,
    TrackDrumMute = 1078,
    TrackZoomIn = 1079,
    TrackZoomOut = 1080,
    TrackAllMute = 1081,
    TrackInstruments = 1083,     // "Tr"
    TrackSongProperties = 1084,  // "Wait"
};

// Controls of the edit toolbar.
enum ToolbarControl : int {
    ToolbarCurrentPlus1 = 1053,  // "+1" current track
    ToolbarCurrentPlus2 = 1056,  // "+2".."+16" current track: 1056..1060
    ToolbarAllPlus1 = 1061,      // "+1".."+16" all tracks: 1061..1066
    ToolbarDuplicate1 = 1067,    // "x1".."x4": 1067..1070
    ToolbarClear = 1072,
    ToolbarHide = 1073,
    ToolbarStatus = 1074,
    ToolbarInsert = 1075,
    ToolbarRemove = 1076,
    ToolbarIndicatorCurrent = 1082,
    ToolbarIndicatorGrid = 1083,
    ToolbarIndicatorDrag = 1084,
    ToolbarHint = 1117,  // the hint and zoom line
};

}  // namespace tav::song
