// SPDX-License-Identifier: GPL-3.0-or-later
// The undo ring of whole-song snapshots and the Undo and Redo commands.
#include "song/undo_history.h"

#include <mutex>
#include <string>

#include "song/document.h"
#include "song/host.h"

namespace tav::song {

UndoHistory::UndoHistory() : snapshots_(std::make_unique<SongBlock[]>(UndoSlotCount)) {}

int UndoHistory::Record(const SongBlock& song) {
    Slot(current_) = song;
    ++current_;
    newest_ = current_;
    if (current_ - 31 > oldest_) oldest_ = current_ - 31;
    // A new step always ends the redo branch, also when it follows an undo back to the start.
    const bool droppedRedo = canRedo_ != 0;
    canRedo_ = 0;
    if (canUndo_ == 0) {
        canUndo_ = 1;
        return 1;
    }
    return droppedRedo ? 2 : 0;
}

int UndoHistory::StepBack(SongBlock& song) {
    if (canUndo_ == 0) return 1;
    if (current_ == newest_) {
        // The song is newer than every snapshot: keep it so Redo can come back to it.
        Slot(current_) = song;
        newest_ = current_ + 1;
        if (current_ - 30 > oldest_) oldest_ = current_ - 30;
    }
    --current_;
    canRedo_ = 1;
    int result = 0;
    if (current_ <= oldest_) {
        current_ = oldest_;
        canUndo_ = 0;
        result = 2;
    }
    song = Slot(current_);
    return result;
}

int UndoHistory::StepForward(SongBlock& song) {
    if (canRedo_ == 0) return 1;
    ++current_;
    canUndo_ = 1;
    int result = 0;
    if (current_ >= newest_ - 1) {
        current_ = newest_ - 1;
        canRedo_ = 0;
        result = 2;
    }
    song = Slot(current_);
    return result;
}

bool UndoHistory::Drop() {
    --current_;
    newest_ = current_;
    if (current_ <= oldest_) {
        current_ = oldest_;
        canUndo_ = 0;
        return true;
    }
    return false;
}

void UndoHistory::Clear() {
    current_ = oldest_ = newest_ = 0;
    canUndo_ = canRedo_ = 0;
}

void RecordUndo(UndoHistory& history, const Song& song, Document& document, Host& host) {
    const int result = history.Record(song);
    if (result == 1 || result == 2) {
        host.EnableMenuItem(UndoCommandId, true);
        host.EnableMenuItem(RedoCommandId, false);
    }
    SetModified(document, true, host);
}

int Undo(UndoHistory& history, Song& song, Host& host) {
    int result;
    {
        std::lock_guard<std::mutex> guard(song.playGuard);
        result = history.StepBack(song);
    }
    if (result != 1) ApplyTrackSounds(song, host);
    return result;
}

int Redo(UndoHistory& history, Song& song, Host& host) {
    int result;
    {
        std::lock_guard<std::mutex> guard(song.playGuard);
        result = history.StepForward(song);
    }
    if (result != 1) ApplyTrackSounds(song, host);
    return result;
}

void DropUndo(UndoHistory& history, Host& host) {
    if (history.Drop()) {
        host.EnableMenuItem(UndoCommandId, false);
        host.EnableMenuItem(RedoCommandId, false);
    }
}

void ClearUndoHistory(UndoHistory& history, Host& host) {
    history.Clear();
    host.EnableMenuItem(UndoCommandId, false);
    host.EnableMenuItem(RedoCommandId, false);
}

void UndoCommand(UndoHistory& history, Song& song, Document& document, Host& host) {
    const int result = Undo(history, song, host);
    if (result == 1 || result == 2) host.EnableMenuItem(UndoCommandId, false);
    host.RebuildStrips(song.beatsPerMeasure, song.stepsPerBeat);
    host.RedrawView();
    // With nothing undone the items and the mark keep their state (a save stays unmarked).
    host.EnableMenuItem(RedoCommandId, history.canRedo());
    if (result != 1) SetModified(document, history.current() != 0 || history.oldest() != 0, host);
    host.SetControlText(ToolWindow::Track, 1004, std::to_string(song.wait));
}

void RedoCommand(UndoHistory& history, Song& song, Document& document, Host& host) {
    const int result = Redo(history, song, host);
    if (result == 1 || result == 2) host.EnableMenuItem(RedoCommandId, false);
    // Undo follows the history: a Redo with nothing to redo does not enable an empty Undo.
    host.EnableMenuItem(UndoCommandId, history.canUndo());
    host.RebuildStrips(song.beatsPerMeasure, song.stepsPerBeat);
    host.RedrawView();
    if (result == 0 || result == 2) SetModified(document, true, host);
    host.SetControlText(ToolWindow::Track, 1004, std::to_string(song.wait));
}

}  // namespace tav::song
