// SPDX-License-Identifier: GPL-3.0-or-later
// tavrelo-cli: the headless tool; picks the command and holds the helpers the commands share.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/cli_commands.h"
#include "song/song_file.h"
#include "song/text_table.h"

namespace tav::app {

// Picks a command by the first argument and passes the remaining ones to its function, whose
// return value becomes the exit status. The helpers keep the commands alike: UsageError prints the
// problem and this usage text, PrintMessage prints numbered texts, and LoadSong and ParseNumber
// report failure as false. Help that was asked for goes to stdout with ExitOk, while usage after a
// mistake goes to stderr, so it cannot mix with results.
void PrintUsage(std::FILE* out) {
    std::fputs(
        "usage: tavrelo-cli COMMAND ...\n"
        "  info SONG.tav [--events]\n"
        "      the song's settings and tracks as JSON on stdout\n"
        "  midi SONG.tav OUT.mid [--repeat N] [--title T] [--copyright C] [--program TRACK=P]...\n"
        "      Standard MIDI export; N 1..65535 (default 1), TRACK 1..8, P 0..127\n"
        "      (programs follow the waveforms unless given)\n"
        "  render SONG.tav OUT.{wav,flac,ogg,mp3} [--passes N] [--rate HZ] [--tail-ms MS]\n"
        "         [--until auto|repeat-end] [--format wav|flac|ogg|mp3] [--bits 16|24|32f]\n"
        "         [--normalize] [--resampler linear|sinc] [--title T] [--artist A]\n"
        "      stereo audio through the playback engine; the extension picks the format\n"
        "      (default 16-bit); auto: one pass ends at the last event's measure\n"
        "  import IN.mid OUT.tav [--steps-per-beat N]\n"
        "      Standard MIDI import; N 1..127 (default: the grid of a file this program\n"
        "      exported, else 4); what could not be kept is reported on stderr\n"
        "  devices\n"
        "      the audio output devices\n"
        "exit status: 0 success, 1 unreadable or corrupt input or unwritable output, 2 usage\n",
        out);
}

// The "%.*s" form prints exactly size() characters, so the texts need no terminating null; the
// precision argument must be an int, hence the casts.
void PrintMessage(int text, int caption) {
    std::fprintf(stderr, "tavrelo-cli: %.*s: %.*s\n",
                 static_cast<int>(song::StringText(caption).size()), song::StringText(caption).data(),
                 static_cast<int>(song::StringText(text).size()), song::StringText(text).data());
}

// Handing back the status lets a command report and leave in one statement.
int UsageError(const std::string& what) {
    std::fprintf(stderr, "tavrelo-cli: %s\n", what.c_str());
    PrintUsage(stderr);
    return ExitUsage;
}

// The message is already printed when this returns false, so callers just return ExitFailed.
bool LoadSong(const std::string& path, song::Song& song) {
    const song::SongFileResult result = song::LoadSongFile(path, song);
    if (result.ok()) return true;
    PrintMessage(result.text, result.caption);
    return false;
}

bool ParseNumber(const std::string& text, long min, long max, long& value) {
    // Eighteen digits always fit a 64-bit long, so a longer text is refused before it could
    // overflow.
    if (text.empty() || text.size() > 18) return false;
    // strtol would accept leading spaces, a sign or trailing text; the digit test rules these out,
    // so "+5" and "5x" fail while "007" gives 7.
    for (char c : text)
        if (c < '0' || c > '9') return false;
    const long v = std::strtol(text.c_str(), nullptr, 10);
    if (v < min || v > max) return false;
    // value is written only on success, so a caller's default survives a failed parse.
    value = v;
    return true;
}

}  // namespace tav::app

int main(int argc, char** argv) {
    using namespace tav::app;
    // Without this test argv[1] would be the null pointer that ends the list, and the range from
    // argv + 2 would start past its end.
    if (argc < 2) return UsageError("no command given");
    const std::string command = argv[1];
    const std::vector<std::string> args(argv + 2, argv + argc);
    if (command == "--help" || command == "-h" || command == "help") {
        PrintUsage(stdout);
        return ExitOk;
    }
    if (command == "info") return CommandInfo(args);
    if (command == "midi") return CommandMidi(args);
    if (command == "render") return CommandRender(args);
    if (command == "devices") return CommandDevices(args);
    if (command == "import") return CommandImport(args);
    return UsageError("unknown command \"" + command + "\"");
}
