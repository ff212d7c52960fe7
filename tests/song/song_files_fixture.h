// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers for the song-file, undo, preset and note-memory tests: a scratch folder and events
// placed through the model's pool and list operations.
#pragma once
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "song/safe_file.h"
#include "song/song.h"

namespace tav::test {

// A fresh folder under the temporary directory, removed with everything in it afterwards.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tavrelo-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }
    // The names in the folder, to see that no temporary is left behind.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            names.push_back(entry.path().filename().string());
        return names;
    }

private:
    std::string path_;
};

// Limits the size of files this process writes while it lives, so a write fails midway
// (EFBIG) as it would on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        ::signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_{};
    sighandler_t previous_ = SIG_DFL;
};

// Fails one step of the crash-safe writer with an errno.
class FailStep : public song::SafeFileFaults {
public:
    FailStep(Step step, int error) : step_(step), error_(error) {}
    int Fail(Step step) override { return step == step_ ? error_ : 0; }

private:
    Step step_;
    int error_;
};

inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
inline std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Places an event on track t at step x, in time order, in the first free record.
// Returns the record, or NoLink when the pool is full or step x is taken.
inline int PlaceEvent(song::Song& s, int t, int x, int key, int length, int volume, int pan) {
    song::Track& track = s.track(t);
    const int at = song::FirstEventAtOrAfter(track, x);
    if (at != song::NoLink && track.pool[at].x == x) return song::NoLink;
    const int r = song::FindFreeNote(s, t);
    if (r == song::NoLink) return song::NoLink;
    song::Note& e = track.pool[r];
    e.x = x;
    e.key = static_cast<std::uint8_t>(key);
    e.length = static_cast<std::uint8_t>(length);
    e.volume = static_cast<std::uint8_t>(volume);
    e.pan = static_cast<std::uint8_t>(pan);
    const int after = at == song::NoLink ? song::NoLink : track.pool[at].prev;
    if (at == song::NoLink) {
        int last = track.first;
        while (last != song::NoLink && track.pool[last].next != song::NoLink) last = track.pool[last].next;
        song::LinkNoteAfter(track, r, last);
    } else {
        song::LinkNoteAfter(track, r, after);
    }
    return r;
}

// The events of a track in list order, as (x, key, length, volume, pan) tuples.
struct EventValues {
    int x, key, length, volume, pan;
    bool operator==(const EventValues&) const = default;
};
inline std::vector<EventValues> Events(const song::Song& s, int t) {
    std::vector<EventValues> out;
    const song::Track& track = s.track(t);
    for (int r = track.first; r != song::NoLink; r = track.pool[r].next) {
        const song::Note& e = track.pool[r];
        out.push_back({e.x, e.key, e.length, e.volume, e.pan});
    }
    return out;
}

// Every setting and every event of two songs agree.
inline void ExpectSameSong(const song::Song& a, const song::Song& b) {
    EXPECT_EQ(a.wait, b.wait);
    EXPECT_EQ(a.beatsPerMeasure, b.beatsPerMeasure);
    EXPECT_EQ(a.stepsPerBeat, b.stepsPerBeat);
    EXPECT_EQ(a.repeatStart, b.repeatStart);
    EXPECT_EQ(a.repeatEnd, b.repeatEnd);
    for (int t = 0; t < song::TrackCount; ++t) {
        SCOPED_TRACE("track " + std::to_string(t));
        EXPECT_EQ(a.track(t).frequency, b.track(t).frequency);
        EXPECT_EQ(a.track(t).waveNumber, b.track(t).waveNumber);
        EXPECT_EQ(a.track(t).pipi, b.track(t).pipi);
        EXPECT_EQ(Events(a, t), Events(b, t));
    }
}

}  // namespace tav::test
