// SPDX-License-Identifier: GPL-3.0-or-later
// tavrelo-cli info: a song's settings, tracks and (optionally) events as one line of JSON.
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "app/cli_commands.h"
#include "song/safe_file.h"
#include "song/song.h"

namespace tav::app {
namespace {

// Writes a song as one line of JSON, built completely in a string before any of it reaches stdout,
// so a song that fails to load prints no partial object. CommandInfo reads the arguments, loads
// the song, fetches the magic from the file again and passes both to SongJson. SongJson supplies
// the braces, brackets and outer commas, while AppendFields writes only the pairs between them.
// The two constants here number the message for a failed write.
constexpr int TextCannotAccess = 46;
constexpr int CaptionError = 19;

// The file's six-byte magic; the reader has already accepted the file.
std::string ReadMagic(const std::string& path) {
    std::vector<std::uint8_t> magic;
    song::ReadFileStart(path, magic, 6);
    return std::string(magic.begin(), magic.end());
}

// One JSON member with an integer value. The name is written without escaping, so it must hold no
// quotes or backslashes.
struct Field {
    const char* name;
    long value;
};

// Appends "name":value pairs separated by commas.
void AppendFields(std::string& out, std::initializer_list<Field> fields) {
    // A comma goes before each field but the first: x = 4 and key = 60 give "x":4,"key":60 with
    // nothing trailing.
    bool first = true;
    for (const Field& f : fields) {
        if (!first) out += ',';
        first = false;
        out += '"';
        out += f.name;
        out += "\":";
        out += std::to_string(f.value);
    }
}

// With events false a track has only its settings and eventCount; with events true an array of its
// notes follows.
std::string SongJson(const song::Song& song, const std::string& magic, bool events) {
    std::string out = "{\"magic\":\"" + magic + "\",";
    AppendFields(out, {{"wait", song.wait},
                       {"beatsPerMeasure", song.beatsPerMeasure},
                       {"stepsPerBeat", song.stepsPerBeat},
                       {"repeatStart", song.repeatStart},
                       {"repeatEnd", song.repeatEnd}});
    out += ",\"tracks\":[";
    for (int t = 0; t < song::TrackCount; ++t) {
        const song::Track& track = song.track(t);
        if (t > 0) out += ',';
        out += "{\"track\":\"";
        out += song::TrackLetters[t];
        out += "\",";
        AppendFields(out, {{"frequency", track.frequency},
                           {"waveNumber", track.waveNumber},
                           {"pipi", track.pipi},
                           {"eventCount", song::CountNotes(song, t)}});
        if (events) {
            out += ",\"events\":[";
            // Notes are followed through their next links from track.first, not in pool order, and
            // NoLink ends the chain. A track without notes gives an empty array.
            for (int r = track.first; r != song::NoLink; r = track.pool[r].next) {
                const song::Note& e = track.pool[r];
                // The index tells the first note from the rest, so no separate flag is needed for
                // the comma.
                if (r != track.first) out += ',';
                out += '{';
                AppendFields(out, {{"x", e.x}, {"key", e.key}, {"length", e.length}, {"volume", e.volume},
                                   {"pan", e.pan}});
                out += '}';
            }
            out += ']';
        }
        out += '}';
    }
    out += "]}\n";
    return out;
}

}  // namespace

int CommandInfo(const std::vector<std::string>& args) {
    std::string path;
    bool events = false;
    for (const std::string& a : args) {
        if (a == "--events") {
            events = true;
        } else if (a.size() > 1 && a[0] == '-') {
            return UsageError("info: unknown option \"" + a + "\"");
        } else if (path.empty()) {
            path = a;
        } else {
            return UsageError("info: more than one song given");
        }
    }
    // An empty argument leaves path empty as well, so it ends up here as a missing song.
    if (path.empty()) return UsageError("info: no song given");

    auto song = std::make_unique<song::Song>();
    if (!LoadSong(path, *song)) return ExitFailed;
    const std::string json = SongJson(*song, ReadMagic(path), events);
    // fwrite may only fill stdio's buffer, so a full disk or closed pipe can first show up at
    // fflush; both must succeed before ExitOk is returned.
    if (std::fwrite(json.data(), 1, json.size(), stdout) != json.size() ||
        std::fflush(stdout) != 0) {
        PrintMessage(TextCannotAccess, CaptionError);
        return ExitFailed;
    }
    return ExitOk;
}

}  // namespace tav::app
