// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the dense three-minute benchmark song to a file, for timing the command-line render.
#include <cstdio>

#include "song/song_file.h"
#include "sound_bench_songs.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_dense_song OUT.tav\n");
        return 2;
    }
    const auto song = tav::bench::DenseSong();
    if (!tav::song::SaveSongFile(*song, argv[1]).ok()) {
        std::fprintf(stderr, "bench_dense_song: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
