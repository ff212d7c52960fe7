// SPDX-License-Identifier: GPL-3.0-or-later
// The fixture of the tavrelo-cli tests: runs the program built beside the test and makes songs.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "song/song.h"
#include "song/song_file.h"

namespace tav::app {

namespace fs = std::filesystem;

// Runs the command-line program as a real child process and hands back its exit status and both
// output streams, so tests judge it by what a user would see. Each test gets its own scratch
// directory and an in-memory song; it fills the song with Add, writes it with SaveSong and passes
// the path to Cli. The status stays -1 unless the child exits by itself, so a run killed by a
// signal matches no expected code.
struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

// A file that cannot be opened reads as an empty string, so a missing file and an empty one look
// alike here.
inline std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class CliTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The test name and process id keep test processes running side by side out of each
        // other's files.
        dir_ = fs::temp_directory_path() / ("cli_" + test + "_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        song_ = std::make_unique<song::Song>();
        song_->wait = 100;
        song_->repeatEnd = 64;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs tavrelo-cli (built beside this test) with args and the environment variables in
    // env set (an empty value unsets one); captures both streams.
    CliRun Cli(const std::vector<std::string>& args,
               const std::vector<std::pair<std::string, std::string>>& env = {}) {
        // Finding the program from the test's own executable makes the result independent of the
        // working directory.
        const fs::path cli = fs::read_symlink("/proc/self/exe").parent_path() / "tavrelo-cli";
        const fs::path out = dir_ / "stdout", err = dir_ / "stderr";
        std::vector<char*> argv;
        std::string name = cli.string();
        argv.push_back(name.data());
        // execv wants writable char pointers. The copy is complete before its pointers are taken,
        // so none of them moves.
        std::vector<std::string> copy = args;
        for (std::string& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        // Text still buffered at the fork would exist in both processes and could be printed
        // twice.
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            // A run that hangs (a reader blocked on a FIFO) is killed instead of hanging the test.
            ::alarm(60);
            // This runs in the child, so the test's own environment stays as it was for the next
            // run.
            for (const auto& [key, value] : env) {
                if (value.empty()) ::unsetenv(key.c_str());
                else ::setenv(key.c_str(), value.c_str(), 1);
            }
            if (!std::freopen(out.c_str(), "w", stdout) || !std::freopen(err.c_str(), "w", stderr))
                ::_exit(127);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        CliRun run;
        int status = 0;
        if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
            run.status = WEXITSTATUS(status);
        run.out = ReadFile(out);
        run.err = ReadFile(err);
        return run;
    }

    // Each argument list is a usage error: status 2, the usage on stderr, nothing on stdout.
    void ExpectUsageErrors(const std::vector<std::vector<std::string>>& cases) {
        for (const auto& args : cases) {
            const CliRun run = Cli(args);
            std::string line;
            for (const auto& a : args) line += a + " ";
            EXPECT_EQ(run.status, 2) << line;
            EXPECT_NE(run.err.find("usage: tavrelo-cli"), std::string::npos) << line;
            EXPECT_TRUE(run.out.empty()) << line;
        }
    }

    // Appends to the end of the track's linked list without sorting, so callers add notes in
    // ascending x. On an empty track `last` stays NoLink. Values above 255 would wrap in the byte
    // fields.
    void Add(int t, int x, int length, int key, int volume, int pan) {
        song::Track& track = song_->track(t);
        const int r = song::FindFreeNote(*song_, t);
        int last = track.first;
        while (last != song::NoLink && track.pool[last].next != song::NoLink)
            last = track.pool[last].next;
        track.pool[r] = song::Note{song::NoLink, song::NoLink, x, static_cast<std::uint8_t>(length),
                                   static_cast<std::uint8_t>(key), static_cast<std::uint8_t>(volume),
                                   static_cast<std::uint8_t>(pan)};
        song::LinkNoteAfter(track, r, last);
    }
    std::string SaveSong(const std::string& name = "song.tav") {
        const std::string path = (dir_ / name).string();
        EXPECT_TRUE(song::SaveSongFile(*song_, path).ok());
        return path;
    }
    std::string WriteBytes(const std::string& name, const std::string& bytes) {
        const std::string path = (dir_ / name).string();
        // The temporary stream closes at the end of this statement, so the bytes are written
        // before the path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    std::string MakeFifo(const std::string& name) {
        const std::string path = (dir_ / name).string();
        EXPECT_EQ(::mkfifo(path.c_str(), 0644), 0);
        return path;
    }

    fs::path dir_;
    std::unique_ptr<song::Song> song_;
};

}  // namespace tav::app
