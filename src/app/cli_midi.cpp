// SPDX-License-Identifier: GPL-3.0-or-later
// tavrelo-cli midi: the Standard MIDI export of a song with the export's options.
#include <memory>
#include <string>

#include "app/cli_commands.h"
#include "sound/midi_export.h"

namespace tav::app {
namespace {

// "--program TRACK=P": TRACK one of the melody track names "1".."8", P 0..127.
bool ParseProgram(const std::string& text, sound::MidiExportSettings& settings) {
    // TRACK must be exactly one character. A missing '=' gives npos, which also differs from 1, so
    // text[0] is read only when the text has at least two characters.
    const std::size_t eq = text.find('=');
    if (eq != 1 || text[0] < '1' || text[0] > '8') return false;
    long program = 0;
    // "3=" leaves an empty text here, which ParseNumber refuses.
    if (!ParseNumber(text.substr(2), 0, 127, program)) return false;
    // Track names count from 1 and the array from 0: "3=40" sets program[2] to 40.
    settings.program[static_cast<std::size_t>(text[0] - '1')] = static_cast<std::uint8_t>(program);
    return true;
}

}  // namespace

// Options and paths may come in any order. A repeated option keeps its last value, while --program
// sets one track at a time and can be given for several.
int CommandMidi(const std::vector<std::string>& args) {
    std::vector<std::string> paths;
    sound::MidiExportSettings settings;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--repeat" || a == "--title" || a == "--copyright" || a == "--program") {
            if (!hasValue) return UsageError("midi: " + a + " needs a value");
            // a is a reference to the option's own element, so it still names the option after ++i
            // has moved to the value. The value is taken as it stands, even when it starts with
            // '-'.
            const std::string& value = args[++i];
            if (a == "--repeat") {
                long repeat = 0;
                if (!ParseNumber(value, sound::MidiRepeatMin, sound::MidiRepeatMax, repeat))
                    return UsageError("midi: --repeat takes a number from 1 to 65535");
                settings.repeat = static_cast<int>(repeat);
            } else if (a == "--title") {
                settings.title = value;
            } else if (a == "--copyright") {
                settings.copyright = value;
            } else if (!ParseProgram(value, settings)) {
                return UsageError("midi: --program takes TRACK=P with TRACK 1..8 and P 0..127");
            }
        } else if (a.size() > 1 && a[0] == '-') {
            return UsageError("midi: unknown option \"" + a + "\"");
        } else {
            paths.push_back(a);
        }
    }
    // The order decides the roles: the first path is read as the song, the second is written.
    if (paths.size() != 2) return UsageError("midi: give one song and one output file");
    // The texts are kept to the length the export dialog takes.
    sound::ClampMidiExportSettings(settings);

    auto song = std::make_unique<song::Song>();
    if (!LoadSong(paths[0], *song)) return ExitFailed;
    // WriteMidiFile runs only after the song has loaded, so an unreadable song leaves the output
    // path alone.
    const sound::MidiExportResult result = sound::WriteMidiFile(*song, settings, paths[1]);
    if (!result.ok) {
        PrintMessage(result.text, result.caption);
        return ExitFailed;
    }
    return ExitOk;
}

}  // namespace tav::app
