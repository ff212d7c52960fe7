// SPDX-License-Identifier: GPL-3.0-or-later
// Note memory: the per-track pool usage report and the rebuild that packs each pool in order.
#include "song/note_memory.h"

#include <memory>
#include <mutex>

#include "song/document.h"
#include "song/host.h"
#include "song/undo_history.h"

namespace tav::song {
namespace {

// Counts each track's pool records and packs the pools by copying every list to a scratch buffer
// in list order, then writing it back with fresh links. The command calls RecordUndo before it
// asks, so the step holds the state before packing. The rebuild holds playGuard just while the
// pools change, and afterwards resets playback, scroll position, player boxes and strips through
// the host.
constexpr int RebuildQuestionText = 27;
constexpr int UsageCaption = 41;
constexpr int RebuiltText = 28;
constexpr int CanceledText = 3;
constexpr int NoticeCaption = 36;

// Packs one track's list into records 0..n-1 using scratch (at least NoteCapacity records).
void PackTrack(Track& track, Note* scratch) {
    int n = 0;
    // The range test ends the walk at NoLink or a bad index, and the count ends a circular list
    // before scratch overflows.
    for (int r = track.first; r >= 0 && r < NoteCapacity && n < NoteCapacity; r = track.pool[r].next)
        scratch[n++] = track.pool[r];
    // An empty list leaves first and the whole pool as they were.
    if (n == 0) return;
    for (int j = 0; j < NoteCapacity; ++j) {
        Note& note = track.pool[j];
        if (j < n) {
            // A list 5, 2, 9 becomes records 0, 1, 2. Reading from scratch matters because record
            // 2 is overwritten here.
            note = scratch[j];
            note.prev = static_cast<std::int16_t>(j == 0 ? NoLink : j - 1);
            note.next = static_cast<std::int16_t>(j == n - 1 ? NoLink : j + 1);
        } else {
            note.length = 0;
        }
    }
    track.first = 0;
}

}  // namespace

std::array<PoolUsage, TrackCount> NoteMemoryUsage(const Song& song) {
    std::array<PoolUsage, TrackCount> usage{};
    for (int t = 0; t < TrackCount; ++t) usage[t] = CountPoolUsage(song, t);
    return usage;
}

void RebuildNoteMemory(Song& song, Host& host) {
    // One buffer serves all tracks in turn and is allocated before the lock is taken.
    auto scratch = std::make_unique<Note[]>(NoteCapacity);
    {
        std::lock_guard<std::mutex> guard(song.playGuard);
        for (Track& track : song.tracks) PackTrack(track, scratch.get());
    }
    host.Sound().SeekPlayback(0);
    host.SetScrollX(0);
    host.SetControlText(PlayerMeasure, "0");
    host.SetControlText(PlayerStep, "0");
    host.RebuildStrips(song.beatsPerMeasure, song.stepsPerBeat);
}

void RebuildNoteMemoryCommand(UndoHistory& history, Song& song, Document& document, Host& host) {
    RecordUndo(history, song, document, host);
    const MessageAnswer answer = host.ShowMessage(RebuildQuestionText, UsageCaption,
                                                  MessageOkCancel | MessageQuestion | MessageDefaultButton2);
    if (answer == AnswerOk) {
        RebuildNoteMemory(song, host);
        host.ShowMessage(RebuiltText, NoticeCaption, MessageOk);
    } else {
        host.ShowMessage(CanceledText, NoticeCaption, MessageOk);
    }
}

}  // namespace tav::song
