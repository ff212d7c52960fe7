// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of whole-file reading and the temporary-and-rename write.
#include "song/safe_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "song_files_fixture.h"

namespace tav::song {
namespace {

TEST(SafeFile, WritesNewAndReplacesOldFiles) {
    test::ScratchFolder folder;
    const std::string path = folder.File("a.ini");
    ASSERT_TRUE(WriteFileSafely(path, std::string_view("first")));
    EXPECT_EQ(test::ReadText(path), "first");
    ::chmod(path.c_str(), 0600);
    ASSERT_TRUE(WriteFileSafely(path, std::string_view("")));
    EXPECT_EQ(test::ReadText(path), "");
    struct stat st {};
    ::stat(path.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"a.ini"});
}

TEST(SafeFile, FollowsASymbolicLink) {
    test::ScratchFolder folder;
    ASSERT_TRUE(WriteFileSafely(folder.File("real"), std::string_view("old")));
    ASSERT_EQ(::symlink("real", folder.File("link").c_str()), 0);
    ASSERT_TRUE(WriteFileSafely(folder.File("link"), std::string_view("new")));
    EXPECT_EQ(test::ReadText(folder.File("real")), "new");
    struct stat st {};
    ::lstat(folder.File("link").c_str(), &st);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST(SafeFile, FailuresKeepTheOldFileAndLeaveNoTemporary) {
    test::ScratchFolder folder;
    const std::string path = folder.File("keep");
    ASSERT_TRUE(WriteFileSafely(path, std::string_view("precious")));
    {
        test::FileSizeLimit limit(4);
        EXPECT_FALSE(WriteFileSafely(path, std::string_view("much longer than four bytes")));
    }
    EXPECT_EQ(test::ReadText(path), "precious");
    ::mkdir(folder.File("dir").c_str(), 0755);
    EXPECT_FALSE(WriteFileSafely(folder.File("dir"), std::string_view("x")));
    EXPECT_FALSE(WriteFileSafely(folder.File("missing/x"), std::string_view("x")));
    EXPECT_FALSE(WriteFileSafely("", std::string_view("x")));
    std::vector<std::string> names = folder.Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"dir", "keep"}));
}

TEST(SafeFile, ReadsWholeFilesWithinALimit) {
    test::ScratchFolder folder;
    std::vector<std::uint8_t> big(200000);
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i * 7);
    test::WriteBytes(folder.File("big"), big);
    std::vector<std::uint8_t> bytes{1, 2};
    ASSERT_TRUE(ReadWholeFile(folder.File("big"), bytes));
    EXPECT_EQ(bytes, big);
    EXPECT_FALSE(ReadWholeFile(folder.File("big"), bytes, 199999));
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(ReadWholeFile(folder.File("absent"), bytes));
    EXPECT_FALSE(ReadWholeFile(folder.path(), bytes));
}

}  // namespace
}  // namespace tav::song
