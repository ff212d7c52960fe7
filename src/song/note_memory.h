// SPDX-License-Identifier: GPL-3.0-or-later
// Note memory: the per-track pool usage report and the rebuild that packs each pool in order.
#pragma once
#include <array>

#include "song/song.h"

namespace tav::song {

class Host;
class UndoHistory;
struct Document;

// The memory-usage dialog's read-only boxes, in track order 0..15.
inline constexpr std::array<int, TrackCount> UsedBoxes = {1004, 1012, 1013, 1014, 1015, 1016, 1017, 1018,
                                                          1043, 1044, 1045, 1046, 1047, 1048, 1049, 1050};
inline constexpr std::array<int, TrackCount> FreeBoxes = {1063, 1071, 1072, 1073, 1074, 1075, 1076, 1077,
                                                          1051, 1052, 1053, 1054, 1055, 1056, 1057, 1058};

// Used and free records of every track's pool (used + free = 4096 on each).
std::array<PoolUsage, TrackCount> NoteMemoryUsage(const Song& song);

// Moves every track's events into records 0..n-1 of its pool in list (time) order and frees
// the rest; no event's data changes. Then SeekPlayback(0), SetScrollX(0), player boxes 1006
// and 1005 "0", and the grid strips. UI thread, not while playing.
void RebuildNoteMemory(Song& song, Host& host);

// The "Rebuild Note Memory" command (40103): records undo, asks (text 27 / caption 41); OK
// rebuilds and tells 28 / 36, Cancel tells 3 / 36. The undo step stays either way.
void RebuildNoteMemoryCommand(UndoHistory& history, Song& song, Document& document, Host& host);

}  // namespace tav::song
