// SPDX-License-Identifier: GPL-3.0-or-later
// The undo ring of whole-song snapshots and the Undo and Redo commands.
#pragma once
#include <cstdint>
#include <memory>

#include "song/song.h"

namespace tav::song {

class Host;
struct Document;

inline constexpr int UndoSlotCount = 32;
// Menu commands of the two items (the accelerators' 40107 and 40109 dispatch to these).
inline constexpr int UndoCommandId = 40106;
inline constexpr int RedoCommandId = 40108;

// 32 snapshots of the song's settings and pools in a ring, allocated once when the history is
// created (about 25 MB); recording and restoring never allocate. It lives in the workspace
// beside the song rather than inside it. History index i is kept in slot i mod 32.
// UI thread only.
class UndoHistory {
public:
    UndoHistory();
    UndoHistory(const UndoHistory&) = delete;
    UndoHistory& operator=(const UndoHistory&) = delete;

    // The history step of RecordUndo: stores song as index current and ends any redo branch.
    // Returns 1 when Undo just became possible, else 2 when a redo branch was dropped, else 0.
    int Record(const SongBlock& song);
    // Steps back and restores the snapshot into song (settings and pools only).
    // 1: nothing done; 2: restored and no further undo; 0: restored, more remain.
    int StepBack(SongBlock& song);
    // Steps forward likewise; same results. Does nothing (1) when nothing can be redone, so
    // a key that reaches Redo while its item is grey changes nothing.
    int StepForward(SongBlock& song);
    // Forgets the step just recorded. Returns true when nothing is left to undo.
    bool Drop();
    // Empties the history (the slots keep their bytes; nothing reads them until rewritten).
    void Clear();

    bool canUndo() const { return canUndo_ != 0; }
    bool canRedo() const { return canRedo_ != 0; }
    std::int32_t current() const { return current_; }
    std::int32_t oldest() const { return oldest_; }
    std::int32_t newest() const { return newest_; }

private:
    SongBlock& Slot(std::int32_t index) { return snapshots_[static_cast<std::size_t>(index % UndoSlotCount)]; }

    std::unique_ptr<SongBlock[]> snapshots_;
    std::uint8_t canUndo_ = 0;
    std::uint8_t canRedo_ = 0;
    std::int32_t current_ = 0;
    std::int32_t oldest_ = 0;
    std::int32_t newest_ = 0;
};

// Called by every editing command right before it changes the song: records a snapshot,
// enables Undo and greys Redo when that changed, and marks the document modified.
void RecordUndo(UndoHistory& history, const Song& song, Document& document, Host& host);
// The history steps of the two commands; results as StepBack/StepForward. A restored
// snapshot is followed by ApplyTrackSounds. Holds song.playGuard while copying.
int Undo(UndoHistory& history, Song& song, Host& host);
int Redo(UndoHistory& history, Song& song, Host& host);
// Called by a mouse edit that recorded a step and then changed nothing. The modified mark
// stays as RecordUndo set it.
void DropUndo(UndoHistory& history, Host& host);
// Called before a new or loaded song replaces the old one; greys Undo and Redo.
void ClearUndoHistory(UndoHistory& history, Host& host);

// The Undo command (40106, 40107): steps back, updates both menu items, rebuilds the grid
// strips, redraws, sets the modified mark (clear exactly when back at the first snapshot)
// and shows the restored wait in the track window's box 1004.
void UndoCommand(UndoHistory& history, Song& song, Document& document, Host& host);
// The Redo command (40108, 40109).
void RedoCommand(UndoHistory& history, Song& song, Document& document, Host& host);

}  // namespace tav::song
