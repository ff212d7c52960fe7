// SPDX-License-Identifier: GPL-3.0-or-later
// tavrelo-cli import: a Standard MIDI File turned into a song file, with the import's report.
#include <cstdio>
#include <string>

#include "app/cli_commands.h"
#include "song/song_file.h"
#include "sound/midi_import.h"

namespace tav::app {

// Turns a MIDI file into a song file in three stages: read the arguments, import, save. Each stage
// returns at its first failure, so the output path is not touched unless the import succeeded. The
// report of what the import did is printed last, to stderr, and only once the song is saved.
int CommandImport(const std::vector<std::string>& args) {
    std::vector<std::string> paths;
    sound::MidiImportOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--steps-per-beat") {
            long steps = 0;
            // The || stops before ++i when no value follows, so args is not read past its end;
            // otherwise ++i also keeps the loop from taking the number as a path.
            if (i + 1 >= args.size() || !ParseNumber(args[++i], 1, 127, steps))
                return UsageError("import: --steps-per-beat takes a number from 1 to 127");
            options.stepsPerBeat = static_cast<int>(steps);
        } else if (a.size() > 1 && a[0] == '-') {
            // A lone "-" is one character long and therefore counts as a path.
            return UsageError("import: unknown option \"" + a + "\"");
        } else {
            paths.push_back(a);
        }
    }
    if (paths.size() != 2) return UsageError("import: give one MIDI file and one output song");

    const sound::MidiImportResult result = sound::ImportMidiFile(paths[0], options);
    if (!result.ok) {
        std::fprintf(stderr, "tavrelo-cli: %s: %s\n", paths[0].c_str(), result.message.c_str());
        return ExitFailed;
    }
    const song::SongFileResult saved = song::SaveSongFile(*result.song, paths[1]);
    if (!saved.ok()) {
        PrintMessage(saved.text, saved.caption);
        return ExitFailed;
    }
    for (const std::string& line : sound::FormatMidiImportReport(result.report))
        std::fprintf(stderr, "%s\n", line.c_str());
    return ExitOk;
}

}  // namespace tav::app
