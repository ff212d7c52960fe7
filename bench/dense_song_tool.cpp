// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the dense benchmark song to the .tav file named on the command line.
#include <cstdio>

#include "song/song_file.h"
#include "sound_bench_songs.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_dense_song OUT.tav\n");
        return 2;
    }
    const auto song = tav::bench::DenseSong();
    return tav::song::SaveSongFile(*song, argv[1]).ok() ? 0 : 1;
}
