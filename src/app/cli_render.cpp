// SPDX-License-Identifier: GPL-3.0-or-later
// tavrelo-cli render: a song played through the playback engine into a WAV, FLAC, Ogg Vorbis
// or MP3 file.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/cli_commands.h"
#include "sound/resampler.h"
#include "sound/song_audio_file.h"

namespace tav::app {

namespace {
// The message of a file that cannot be written, and its caption.
constexpr int CannotWriteText = 46;
constexpr int CannotWriteCaption = 19;

// The render's own options, as parsed.
struct RenderCommand {
    // Paths in the order given: the song first, then the output file.
    std::vector<std::string> paths;
    sound::RenderOptions render;
    sound::AudioFileOptions file;
    // Empty until --format is given, which lets CommandRender tell an explicit choice from one it
    // must take from the output's name.
    std::optional<sound::AudioFormat> format;
    // Empty means that --bits was not given; file.bits then keeps its default and the check
    // against the format is skipped.
    std::optional<sound::SampleBits> bits;
};

// Parses one option with a value at args[i] (advancing i); returns a usage message or "".
std::string ParseValueOption(const std::vector<std::string>& args, std::size_t& i, RenderCommand& c) {
    const std::string& a = args[i];
    // The returned text lacks the "render: " prefix, which the caller adds.
    if (i + 1 >= args.size()) return a + " needs a value";
    const std::string& text = args[++i];
    long value = 0;
    if (a == "--passes") {
        if (!ParseNumber(text, 1, 65535, value)) return "--passes takes a number from 1 to 65535";
        c.render.passes = static_cast<int>(value);
    } else if (a == "--rate") {
        if (!ParseNumber(text, 8000, 384000, value)) return "--rate takes a number from 8000 to 384000";
        c.render.sampleRate = static_cast<int>(value);
    } else if (a == "--tail-ms") {
        if (!ParseNumber(text, 0, 600000, value)) return "--tail-ms takes a number from 0 to 600000";
        c.render.tailMs = static_cast<int>(value);
    } else if (a == "--until") {
        if (text == "auto") c.render.until = sound::RenderUntil::Auto;
        else if (text == "repeat-end") c.render.until = sound::RenderUntil::RepeatEnd;
        else return "--until takes auto or repeat-end";
    } else if (a == "--format") {
        // An unknown name gives an empty optional, which is reported at once and never reaches the
        // choice by extension.
        c.format = sound::FormatFromName(text);
        if (!c.format) return "--format takes wav, flac, ogg or mp3";
    } else if (a == "--bits") {
        c.bits = sound::BitsFromName(text);
        if (!c.bits) return "--bits takes 16, 24 or 32f";
    } else if (a == "--resampler") {
        const std::optional<sound::Resampler> resampler = sound::ParseResampler(text);
        if (!resampler) return "--resampler takes linear or sinc";
        c.render.resampler = *resampler;
    } else if (a == "--title") {
        c.file.tags.title = text;
    } else {
        // The last branch takes whatever is left, which is --artist as long as the caller checks
        // TakesValue first. A name added to that list without its own branch here would overwrite
        // the artist.
        c.file.tags.artist = text;
    }
    return {};
}

// A dot counts only in the last path component and not as the first character after a slash:
// "out.d/song" has its dot at 3 and slash at 5, so it has no extension, and neither has
// "dir/.song", where the dot at 4 is not above 3 + 1.
bool HasExtension(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    return dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
}

// Decides which arguments go to ParseValueOption, so this list and the branches there must be
// changed together. --normalize is absent because it stands alone.
bool TakesValue(const std::string& a) {
    for (const char* name : {"--passes", "--rate", "--tail-ms", "--until", "--format", "--bits", "--resampler",
                             "--title", "--artist"})
        if (a == name) return true;
    return false;
}
}  // namespace

// Everything about the command line is settled before the song is loaded, so a usage mistake
// returns ExitUsage even when the song file is also unreadable.
int CommandRender(const std::vector<std::string>& args) {
    RenderCommand c;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (TakesValue(a)) {
            // ParseValueOption moves i on to the value, and the loop's own ++i then steps past it.
            const std::string problem = ParseValueOption(args, i, c);
            if (!problem.empty()) return UsageError("render: " + problem);
        } else if (a == "--normalize") {
            c.file.normalize = true;
        } else if (a.size() > 1 && a[0] == '-') {
            return UsageError("render: unknown option \"" + a + "\"");
        } else {
            c.paths.push_back(a);
        }
    }
    if (c.paths.size() != 2) return UsageError("render: give one song and one output file");
    // An explicit --format wins over the extension, so "song.wav" with --format flac is written as
    // FLAC.
    if (!c.format) c.format = sound::FormatFromPath(c.paths[1]);
    // A name without an extension is written as WAV, as it always was.
    if (!c.format && !HasExtension(c.paths[1])) c.format = sound::AudioFormat::Wav;
    // Still empty here means the name has an extension but not a known one; guessing WAV would
    // give a file whose name contradicts its content.
    if (!c.format)
        return UsageError("render: the output's extension is not .wav, .flac, .ogg or .mp3; give --format");
    c.file.format = *c.format;
    if (c.bits) {
        // This test comes first so that --bits with Ogg or MP3 gets the general message; the next
        // one then rejects a sample size that the chosen format does not take, such as 32f for
        // FLAC.
        if (c.file.format != sound::AudioFormat::Wav && c.file.format != sound::AudioFormat::Flac)
            return UsageError("render: --bits is for WAV and FLAC files");
        if (!sound::FormatTakesBits(c.file.format, *c.bits))
            return UsageError("render: FLAC takes --bits 16 or 24");
        c.file.bits = *c.bits;
    }

    auto song = std::make_unique<song::Song>();
    if (!LoadSong(c.paths[0], *song)) return ExitFailed;
    const sound::BuiltinInstruments instruments;
    const sound::AudioWriteResult result = sound::WriteSongAudio(*song, instruments, c.render, c.file, c.paths[1]);
    if (result == sound::AudioWriteResult::Done) return ExitOk;
    // A file that cannot be written gets the numbered text and caption, in the form the other
    // commands use; the remaining results bring their own message, printed with the command's
    // name.
    if (result == sound::AudioWriteResult::CannotWrite) {
        PrintMessage(CannotWriteText, CannotWriteCaption);
    } else {
        const std::string_view message = sound::AudioWriteMessage(result);
        std::fprintf(stderr, "tavrelo-cli: render: %.*s\n", static_cast<int>(message.size()), message.data());
    }
    return ExitFailed;
}

}  // namespace tav::app
