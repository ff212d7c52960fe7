// SPDX-License-Identifier: GPL-3.0-or-later
// tavrelo-cli: the headless tool (song information, MIDI export, render).
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--help") == 0) {
        std::puts("usage: tavrelo-cli info SONG.tav [--events]");
        return 0;
    }
    std::fputs("usage: tavrelo-cli info SONG.tav [--events]\n", stderr);
    return 2;
}
