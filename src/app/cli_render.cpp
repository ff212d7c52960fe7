// SPDX-License-Identifier: GPL-3.0-or-later
// tavrelo-cli render: a song played through the playback engine into a 16-bit stereo WAV file.
#include <memory>
#include <string>

#include "app/cli_commands.h"
#include "sound/song_render.h"

namespace tav::app {

namespace {
// The message of a file that cannot be written, and its caption.
constexpr int CannotWriteText = 46;
constexpr int CannotWriteCaption = 19;
}  // namespace

int CommandRender(const std::vector<std::string>& args) {
    std::vector<std::string> paths;
    sound::RenderOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--passes" || a == "--rate" || a == "--tail-ms") {
            if (i + 1 >= args.size()) return UsageError("render: " + a + " needs a value");
            long value = 0;
            const std::string& text = args[++i];
            if (a == "--passes") {
                if (!ParseNumber(text, 1, 65535, value)) return UsageError("render: --passes takes a number from 1 to 65535");
                options.passes = static_cast<int>(value);
            } else if (a == "--rate") {
                if (!ParseNumber(text, 8000, 384000, value)) return UsageError("render: --rate takes a number from 8000 to 384000");
                options.sampleRate = static_cast<int>(value);
            } else {
                if (!ParseNumber(text, 0, 600000, value)) return UsageError("render: --tail-ms takes a number from 0 to 600000");
                options.tailMs = static_cast<int>(value);
            }
        } else if (a.size() > 1 && a[0] == '-') {
            return UsageError("render: unknown option \"" + a + "\"");
        } else {
            paths.push_back(a);
        }
    }
    if (paths.size() != 2) return UsageError("render: give one song and one output file");

    auto song = std::make_unique<song::Song>();
    if (!LoadSong(paths[0], *song)) return ExitFailed;
    const sound::BuiltinInstruments instruments;
    if (!sound::RenderSongToWav(*song, instruments, options, paths[1])) {
        PrintMessage(CannotWriteText, CannotWriteCaption);
        return ExitFailed;
    }
    return ExitOk;
}

}  // namespace tav::app
