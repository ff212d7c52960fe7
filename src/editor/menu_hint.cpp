// SPDX-License-Identifier: GPL-3.0-or-later
// Which text the hint line shows for each menu item.
#include "editor/menu_hint.h"

#include "editor/command.h"

namespace tav::editor {

// Turns a menu command into a hint kind and a number, leaving the caller to fetch the text or
// path. Save and the recent files are answered first because their hints depend on the song or
// slot; the other commands are looked up in a fixed table.
MenuHint MenuHintFor(int command) {
    struct Row {
        int command;
        int text;
    };
    // Searched from the top, so row order is free as long as no command appears twice.
    static constexpr Row rows[] = {
        {CommandSongProperties, 84},  {CommandInstruments, 83}, {CommandSaveAs, 81}, {CommandQuit, 82}, {CommandMemoryUsage, 88}, {CommandAbout, 103},
        {CommandDefaultPanVolume, 85}, {CommandHelp, 102}, {CommandRebuildNoteMemory, 98}, {CommandSnapToBeatGrid, 94}, {CommandAlwaysCurrentTrack, 95}, {CommandShowAllTracks, 89},
        {CommandClearRecentFiles, 100}, {CommandStopAllNotes, 99}, {CommandDragNoteToExtend, 96}, {CommandKeyboardDuringPlayback, 97}, {CommandExistingVolumeHeading, 86}, {CommandAddVolumeHeading, 87},
        {CommandSlideOverlappingNotes, 90}, {CommandAutoPvi, 101}, {CommandExportMidi, 79}, {CommandResolutionHeading, 78}, {CommandZoomIn, 91}, {CommandZoomOut, 92},
        {CommandClickNoteToExtend, 93},
    };
    if (command == CommandSave) return {HintKind::SongPath, 0};
    // Both ends belong to the range; CommandFirstRecent + 3 gives slot 3.
    if (command >= CommandFirstRecent && command <= CommandLastRecent) return {HintKind::RecentFile, command - CommandFirstRecent};
    for (const Row& r : rows)
        if (r.command == command) return {HintKind::Text, r.text};
    // A command without a row gets the default hint, Empty with number 0.
    return {};
}

}  // namespace tav::editor
