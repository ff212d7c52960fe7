// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of absolute song paths and of the document taking one.
#include "song/song_path.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "song/document.h"

namespace tav::song {
namespace {

// Checks how song paths become absolute by text alone: the table test passes the base folder
// itself, the next one compares AbsolutePath with the process's current folder and expects a
// symbolic link to stay in the path, and the last goes through SetSongFile into a Document. The
// song files named need not exist. An empty path or an empty base gets no folder put in front.
TEST(SongPath, JoinsAndNormalisesByTextAlone) {
    struct Case {
        const char* path;
        const char* base;
        const char* absolute;
    } cases[] = {
        {"songs/x.tav", "/home/me", "/home/me/songs/x.tav"},
        {"./songs//x.tav", "/home/me/", "/home/me/songs/x.tav"},
        {"../other/x.tav", "/home/me/music", "/home/me/other/x.tav"},
        {"../../../../x.tav", "/home/me", "/x.tav"},
        {"/abs/./a/../x.tav", "/home/me", "/abs/x.tav"},
        {"x.tav", "/", "/x.tav"},
        {"missing folder/new song.tav", "/tmp", "/tmp/missing folder/new song.tav"},
        {"a/b/..", "/r", "/r/a"},
        {"songs/x.tav", "", "songs/x.tav"},
        {"", "/home/me", ""},
    };
    // Four .. steps from /home/me climb past the root and stop there, giving /x.tav. The path in
    // the message tells which row failed.
    for (const Case& c : cases) EXPECT_EQ(AbsolutePathFrom(c.path, c.base), c.absolute) << c.path;
}

TEST(SongPath, CurrentFolderIsTheBaseAndLinksAreNotFollowed) {
    const std::filesystem::path here = std::filesystem::current_path();
    EXPECT_EQ(AbsolutePath("x.tav"), (here / "x.tav").string());
    // A link in the path stays in it: the title and the recent list show what the user typed.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                        ("tavrelo_song_path_test_" + std::to_string(::getpid()));
    // A folder left by an earlier run with the same process id would make create_directory_symlink
    // throw, so it is cleared first.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "real");
    std::filesystem::create_directory_symlink(dir / "real", dir / "link");
    EXPECT_EQ(AbsolutePathFrom("link/x.tav", dir.string()), (dir / "link" / "x.tav").string());
    std::filesystem::remove_all(dir);
}

TEST(SongPath, TheDocumentStoresItsFileAbsolute) {
    Document document;
    // The .. cancels the first songs, leaving the current folder plus songs/x.tav.
    const std::string& stored = SetSongFile(document, "songs/../songs/x.tav");
    EXPECT_EQ(stored, (std::filesystem::current_path() / "songs/x.tav").string());
    EXPECT_EQ(document.songPath, stored);
    EXPECT_FALSE(document.songUntitled);
    EXPECT_EQ(WindowTitle(document), "x.tav - Tavrelo 3");
    SetSongFile(document, "/already/absolute.tav");
    EXPECT_EQ(document.songPath, "/already/absolute.tav");
}

}  // namespace
}  // namespace tav::song
