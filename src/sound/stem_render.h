// SPDX-License-Identifier: GPL-3.0-or-later
// Rendering one audio file per track at once, on all cores.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "sound/song_audio_file.h"

namespace tav::sound {

// One file of a set of stems: the tracks it keeps audible, and where it goes.
struct StemJob {
    std::uint16_t audibleTracks = 0;
    std::string path;
};

// Renders each job as an independent render of song with only its tracks audible, several at a
// time on worker threads (threads = 0: one per core). Each file goes to a temporary beside its
// target; only when every stem has rendered are they all renamed into place, so a cancel or a
// failure leaves no file of the set. With normalize, the gain measured on the full mix is
// applied to every stem, so the stems still add up to the normalized mix. progress is called
// on the calling thread with frames done and the total over all stems (and the measuring
// pass), every few milliseconds; false cancels every stem. The song is copied once per worker
// before the workers start, so the caller's song is only read on the calling thread.
AudioWriteResult RenderStems(const song::Song& song, const InstrumentSource& source, const RenderOptions& render,
                             const AudioFileOptions& file, std::span<const StemJob> jobs,
                             const AudioProgress& progress = {}, int threads = 0);

}  // namespace tav::sound
