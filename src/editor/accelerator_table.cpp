// SPDX-License-Identifier: GPL-3.0-or-later
// Accelerator table 164 and the matching of keys against it.
#include "editor/accelerator_table.h"

#include "editor/command.h"

namespace tav::editor {
namespace {

// Maps a key and its exact set of modifiers to a command number. FindAccelerator scans the rows
// from the top and takes the first match, so a second row with the same key and modifiers would
// never be reached. Two rows may share a command, as the two shortcuts for
// CommandDragNoteToExtendKey do. The numeric pad is expressed as a modifier, AccelKeypad, which
// lets the digit 1 select a track on the main keys and duplicate on the pad. The command found is
// then what TextBoxKeepsKey and ActsOnKeyRepeat judge; neither of them looks at the key itself.
constexpr Accelerator table[] = {
    {Key1, AccelNone, CommandFirstSelectTrack},
    {Key2, AccelNone, CommandFirstSelectTrack + 1},
    {Key3, AccelNone, CommandFirstSelectTrack + 2},
    {Key4, AccelNone, CommandFirstSelectTrack + 3},
    {Key5, AccelNone, CommandFirstSelectTrack + 4},
    {Key6, AccelNone, CommandFirstSelectTrack + 5},
    {Key7, AccelNone, CommandFirstSelectTrack + 6},
    {Key8, AccelNone, CommandFirstSelectTrack + 7},
    {KeyQ, AccelNone, CommandFirstSelectTrack + 8},
    {KeyW, AccelNone, CommandFirstSelectTrack + 9},
    {KeyE, AccelNone, CommandFirstSelectTrack + 10},
    {KeyR, AccelNone, CommandFirstSelectTrack + 11},
    {KeyT, AccelNone, CommandFirstSelectTrack + 12},
    {KeyY, AccelNone, CommandFirstSelectTrack + 13},
    {KeyU, AccelNone, CommandFirstSelectTrack + 14},
    {KeyI, AccelNone, CommandLastSelectTrack},
    {Key1, AccelShift, CommandFirstMuteTrack},
    {Key2, AccelShift, CommandFirstMuteTrack + 1},
    {Key3, AccelShift, CommandFirstMuteTrack + 2},
    {Key4, AccelShift, CommandFirstMuteTrack + 3},
    {Key5, AccelShift, CommandFirstMuteTrack + 4},
    {Key6, AccelShift, CommandFirstMuteTrack + 5},
    {Key7, AccelShift, CommandFirstMuteTrack + 6},
    {Key8, AccelShift, CommandFirstMuteTrack + 7},
    {KeyQ, AccelShift, CommandFirstMuteTrack + 8},
    {KeyW, AccelShift, CommandFirstMuteTrack + 9},
    {KeyE, AccelShift, CommandFirstMuteTrack + 10},
    {KeyR, AccelShift, CommandFirstMuteTrack + 11},
    {KeyT, AccelShift, CommandFirstMuteTrack + 12},
    {KeyY, AccelShift, CommandFirstMuteTrack + 13},
    {KeyU, AccelShift, CommandFirstMuteTrack + 14},
    {KeyI, AccelShift, CommandLastMuteTrack},
    {KeyF1, AccelNone, CommandInstrumentsKey},
    {KeyF2, AccelNone, CommandSongPropertiesKey},
    {KeyF3, AccelNone, CommandDefaultPanVolumeKey},
    {KeyF4, AccelNone, CommandVolumeKey},
    {KeyF4, AccelCtrl, CommandPanKey},
    {KeyF4, AccelShift, CommandTransposeKey},
    {KeyF4, AccelCtrl | AccelShift, CommandSwapTracksKey},
    {KeyF2, AccelCtrl, CommandCopyKey},
    {KeyF3, AccelCtrl, CommandMultiCopyKey},
    {KeyDelete, AccelCtrl, CommandDeleteKey},
    {KeyO, AccelCtrl, CommandOpenKey},
    {KeyS, AccelCtrl, CommandSaveKey},
    {KeyS, AccelCtrl | AccelShift, CommandSaveAsKey},
    {KeyI, AccelCtrl | AccelAlt, CommandNewKey},
    {KeyM, AccelCtrl | AccelAlt, CommandExportMidiKey},
    {KeyH, AccelCtrl | AccelAlt, CommandHelpKey},
    {KeyZ, AccelCtrl, CommandUndoKey},
    {KeyY, AccelCtrl, CommandRedoKey},
    {KeyA, AccelCtrl, CommandSelectAllKey},
    {KeyD, AccelCtrl, CommandDeselectKey},
    {KeyG, AccelCtrl, CommandSnapToBeatGridKey},
    {KeyT, AccelCtrl, CommandAlwaysCurrentTrackKey},
    {KeyF7, AccelNone, CommandZoomInKey},
    {KeyF8, AccelNone, CommandZoomOutKey},
    {KeyF9, AccelNone, CommandToggleEditToolbarKey},
    {KeyF9, AccelCtrl, CommandShowAllTracksKey},
    {KeyF9, AccelShift, CommandSlideOverlappingNotesKey},
    {KeyF9, AccelCtrl | AccelAlt, CommandDragNoteToExtendKey},
    {KeyF10, AccelCtrl | AccelAlt, CommandClickNoteToExtendKey},
    // The X server takes Ctrl+Alt+F1..F12 as console switches; these two reach the program.
    {KeyF9, AccelCtrl | AccelShift, CommandDragNoteToExtendKey},
    {KeyF10, AccelCtrl | AccelShift, CommandClickNoteToExtendKey},
    {KeyF11, AccelNone, CommandCurrentVolumeUpKey},
    {KeyF12, AccelNone, CommandCurrentVolumeDownKey},
    {KeyF11, AccelShift, CommandMelodyVolumeUpKey},
    {KeyF12, AccelShift, CommandMelodyVolumeDownKey},
    {KeyF11, AccelCtrl, CommandDrumVolumeUpKey},
    {KeyF12, AccelCtrl, CommandDrumVolumeDownKey},
    {KeyF11, AccelCtrl | AccelShift, CommandCurrentVolumeUpEighthKey},
    {KeyF12, AccelCtrl | AccelShift, CommandCurrentVolumeDownEighthKey},
    {KeyR, AccelCtrl | AccelShift, CommandCurrentPanRightKey},
    {KeyL, AccelCtrl | AccelShift, CommandCurrentPanLeftKey},
    {KeyR, AccelCtrl | AccelAlt, CommandCurrentPanInvertKey},
    {KeyU, AccelCtrl | AccelShift, CommandCurrentTransposeUpKey},
    {KeyD, AccelCtrl | AccelShift, CommandCurrentTransposeDownKey},
    {KeyU, AccelCtrl | AccelAlt, CommandCurrentOctaveUpKey},
    {KeyD, AccelCtrl | AccelAlt, CommandCurrentOctaveDownKey},
    {KeyH, AccelCtrl | AccelShift, CommandMelodyTransposeUpKey},
    {KeyN, AccelCtrl | AccelShift, CommandMelodyTransposeDownKey},
    {Key0, AccelCtrl, CommandClearVolumeEventsKey},
    {Key1, AccelCtrl, CommandFirstAddVolumeKey},
    {Key2, AccelCtrl, CommandFirstAddVolumeKey + 1},
    {Key3, AccelCtrl, CommandFirstAddVolumeKey + 2},
    {Key4, AccelCtrl, CommandFirstAddVolumeKey + 3},
    {Key5, AccelCtrl, CommandFirstAddVolumeKey + 4},
    {Key6, AccelCtrl, CommandFirstAddVolumeKey + 5},
    {Key7, AccelCtrl, CommandFirstAddVolumeKey + 6},
    {Key8, AccelCtrl, CommandFirstAddVolumeKey + 7},
    {Key9, AccelCtrl, CommandLastAddVolumeKey},
    {Key0, AccelCtrl | AccelAlt, CommandFirstAddVolumeAltKey},
    {Key1, AccelCtrl | AccelAlt, CommandFirstAddVolumeAltKey + 1},
    {Key2, AccelCtrl | AccelAlt, CommandFirstAddVolumeAltKey + 2},
    {Key3, AccelCtrl | AccelAlt, CommandFirstAddVolumeAltKey + 3},
    {Key4, AccelCtrl | AccelAlt, CommandFirstAddVolumeAltKey + 4},
    {Key5, AccelCtrl | AccelAlt, CommandFirstAddVolumeAltKey + 5},
    {Key6, AccelCtrl | AccelAlt, CommandFirstAddVolumeAltKey + 6},
    {Key7, AccelCtrl | AccelAlt, CommandFirstAddVolumeAltKey + 7},
    {Key8, AccelCtrl | AccelAlt, CommandFirstAddVolumeAltKey + 8},
    {Key9, AccelCtrl | AccelAlt, CommandLastAddVolumeAltKey},
    {KeyP, AccelNone, CommandPressAtPointer},
    {KeyO, AccelNone, CommandErasePressAtPointer},
    {KeyRight, AccelAlt, CommandPlayKey},
    {KeyLeft, AccelAlt, CommandToStartKey},
    {KeyLeft, AccelCtrl, CommandToStartCtrlKey},
    {KeyHome, AccelCtrl | AccelShift, CommandFirstRecentKey},
    {Key1, AccelKeypad, CommandFirstDuplicateCurrent},
    {Key1, AccelKeypad | AccelShift, CommandFirstDuplicateShifted},
    {Key1, AccelKeypad | AccelCtrl, CommandFirstDuplicateAll},
    {Key1, AccelKeypad | AccelCtrl | AccelShift, CommandFirstDuplicateCtrlShifted},
    {Key2, AccelKeypad, DuplicateKeyCommand(CommandFirstDuplicateCurrent, 1)},
    {Key2, AccelKeypad | AccelShift, DuplicateKeyCommand(CommandFirstDuplicateShifted, 1)},
    {Key2, AccelKeypad | AccelCtrl, DuplicateKeyCommand(CommandFirstDuplicateAll, 1)},
    {Key2, AccelKeypad | AccelCtrl | AccelShift, DuplicateKeyCommand(CommandFirstDuplicateCtrlShifted, 1)},
    {Key3, AccelKeypad, DuplicateKeyCommand(CommandFirstDuplicateCurrent, 2)},
    {Key3, AccelKeypad | AccelShift, DuplicateKeyCommand(CommandFirstDuplicateShifted, 2)},
    {Key3, AccelKeypad | AccelCtrl, DuplicateKeyCommand(CommandFirstDuplicateAll, 2)},
    {Key3, AccelKeypad | AccelCtrl | AccelShift, DuplicateKeyCommand(CommandFirstDuplicateCtrlShifted, 2)},
    {Key4, AccelKeypad, DuplicateKeyCommand(CommandFirstDuplicateCurrent, 3)},
    {Key4, AccelKeypad | AccelShift, DuplicateKeyCommand(CommandFirstDuplicateShifted, 3)},
    {Key4, AccelKeypad | AccelCtrl, DuplicateKeyCommand(CommandFirstDuplicateAll, 3)},
    {Key4, AccelKeypad | AccelCtrl | AccelShift, DuplicateKeyCommand(CommandFirstDuplicateCtrlShifted, 3)},
    {Key5, AccelKeypad, DuplicateKeyCommand(CommandFirstDuplicateCurrent, 4)},
    {Key5, AccelKeypad | AccelShift, DuplicateKeyCommand(CommandFirstDuplicateShifted, 4)},
    {Key5, AccelKeypad | AccelCtrl, DuplicateKeyCommand(CommandFirstDuplicateAll, 4)},
    {Key5, AccelKeypad | AccelCtrl | AccelShift, DuplicateKeyCommand(CommandFirstDuplicateCtrlShifted, 4)},
    {Key6, AccelKeypad, DuplicateKeyCommand(CommandFirstDuplicateCurrent, 5)},
    {Key6, AccelKeypad | AccelShift, DuplicateKeyCommand(CommandFirstDuplicateShifted, 5)},
    {Key6, AccelKeypad | AccelCtrl, DuplicateKeyCommand(CommandFirstDuplicateAll, 5)},
    {Key6, AccelKeypad | AccelCtrl | AccelShift, DuplicateKeyCommand(CommandFirstDuplicateCtrlShifted, 5)},
    {Key7, AccelKeypad, CommandSelectMeasures1},
    {Key8, AccelKeypad, CommandSelectMeasures2},
    {Key9, AccelKeypad, CommandSelectMeasures3},
    {KeyPlus, AccelKeypad, CommandSelectMeasures4},
    {KeyPeriod, AccelKeypad, CommandCancelSelection},
    {KeyEscape, AccelNone, CommandCancelSelectionKey},
    {KeyDelete, AccelNone, CommandClearMeasures},
    {KeyBackspace, AccelNone, CommandRemoveMeasures},
    {KeyInsert, AccelNone, CommandInsertMeasures},
    {KeySpace, AccelNone, CommandSpaceKey},
    {KeyQ, AccelCtrl, CommandQuitKey},
    {KeyC, AccelCtrl, CommandCopyEvents},
    {KeyX, AccelCtrl, CommandCutEvents},
    {KeyV, AccelCtrl, CommandPasteEvents},
};

// Keys whose numeric-pad copy is a key of its own in the table.
bool KeypadDistinct(int key) {
    // A key listed here gets no fallback to its main-key row, even when the pad has no row for it.
    // Ctrl with keypad 0 therefore finds nothing instead of running CommandClearVolumeEventsKey,
    // and Shift with keypad 7 does not mute a track. Minus, asterisk and slash have no rows at
    // all, so on the pad they give no command. A new pad row for a key outside this list also
    // works, because exact rows are tried first, but its other modifier combinations would still
    // fall back to the main key.
    return (key >= Key0 && key <= Key9) || key == KeyPlus || key == KeyPeriod ||
           key == KeyMinus || key == KeyAsterisk || key == KeySlash;
}

}  // namespace

// The span views the constant array itself, so it stays valid for the whole run. It holds the
// literal rows only: a reader that lists shortcuts from it does not see the extra numeric-pad
// combinations that FindAccelerator accepts through its fallback.
std::span<const Accelerator> AcceleratorTable() { return table; }

// Returns the command for a key press, or 0 when no row fits, so 0 cannot serve as a command
// number in the table. The modifiers are compared as a whole, not tested bit by bit: Shift+F1 does
// not run the F1 command, and any additional bit the caller leaves in the value prevents a match.
int FindAccelerator(int key, unsigned modifiers) {
    // The exact search, keypad bit included, has to come before the fallback. For keypad 1 it
    // finds CommandFirstDuplicateCurrent. For keypad Delete it finds no row, so the search is
    // repeated without the keypad bit and gives CommandClearMeasures; with Ctrl held, the same
    // path gives CommandDeleteKey. The repeat goes one level deep at most, since the bit that
    // allows it is then cleared.
    for (const Accelerator& a : table)
        if (a.key == key && a.modifiers == modifiers) return a.command;
    // Arrows, Delete and the like on the numeric pad act as the main keys.
    if ((modifiers & AccelKeypad) && !KeypadDistinct(key)) return FindAccelerator(key, modifiers & ~AccelKeypad);
    // Reached when neither the exact row nor an allowed fallback exists, for example for Ctrl+Alt
    // with keypad 1: the digit is distinct on the pad, so the main-key row for Ctrl+Alt+1 is not
    // tried.
    return 0;
}

// Takes the command from FindAccelerator rather than the key, so the lookup must be done first. If
// a shortcut is moved to another key in the table, the answer follows the command without a change
// here.
bool TextBoxKeepsKey(int command) {
    // In the table these four commands belong to Space, Ctrl+C, Ctrl+X and Ctrl+V, keys that also
    // have a meaning while text is edited. Every other command gives false, including
    // CommandUndoKey and CommandSelectAllKey, so a new shortcut that a text box should keep must
    // be added to this list.
    return command == CommandSpaceKey || command == CommandCopyEvents || command == CommandCutEvents ||
           command == CommandPasteEvents;
}

// Holding Space would otherwise run its command again with each repeated key event. Other commands
// do repeat, so holding F7 keeps zooming in. The 0 that FindAccelerator returns for no match is
// not singled out here; the caller has to test for it separately.
bool ActsOnKeyRepeat(int command) { return command != CommandSpaceKey; }

}  // namespace tav::editor
