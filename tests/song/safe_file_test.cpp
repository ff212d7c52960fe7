// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the non-blocking reader and the crash-safe writer.
#include "song/safe_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>

#include "song_files_fixture.h"

namespace tav::song {
namespace {

// Checks that a write either replaces the whole file or leaves the old one untouched, and that the
// reader accepts only regular files within a limit. SafeFileWriter gathers its data in a
// temporary, and Commit puts that in the target's place; WriteWholeFile and WriteFileSafely do it
// all in one call. Several tests run twice because the temporary can be unnamed or have a name in
// the target's folder. Folder listings then show whether a temporary was left behind, with
// SortedNames giving them a fixed order.
std::vector<std::string> SortedNames(const test::ScratchFolder& folder) {
    std::vector<std::string> names = folder.Names();
    std::sort(names.begin(), names.end());
    return names;
}

// Keeps the permission, set-id and sticky bits and masks off the file type. stat follows links, so
// a link gives its target's mode; st starts zeroed, so a path that cannot be reached gives 0.
unsigned ModeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

TEST(SafeFile, WritesNewAndReplacesOldFiles) {
    for (const bool unnamed : {true, false}) {
        test::ScratchFolder folder;
        const std::string path = folder.File("a.ini");
        const SafeFileOptions options{unnamed, nullptr};
        ASSERT_EQ(WriteWholeFile(path, std::string_view("first"), options), SafeFileError::None);
        EXPECT_EQ(test::ReadText(path), "first");
        ::chmod(path.c_str(), 0600);
        // Empty data is a valid write that leaves an empty file. The mode was narrowed to 0600
        // just before, so the check below shows that a replacement takes over the old file's mode.
        ASSERT_EQ(WriteWholeFile(path, std::string_view(""), options), SafeFileError::None);
        EXPECT_EQ(test::ReadText(path), "");
        EXPECT_EQ(ModeOf(path), 0600u);
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"a.ini"});
    }
}

TEST(SafeFile, NewFilesFollowTheUmask) {
    for (const bool unnamed : {true, false}) {
        test::ScratchFolder folder;
        // The umask belongs to the whole process, so it is put back before the first assertion,
        // which could otherwise leave the test with 027 still set.
        const mode_t saved = ::umask(027);
        const SafeFileError error = WriteWholeFile(folder.File("new"), std::string_view("x"), {unnamed, nullptr});
        ::umask(saved);
        ASSERT_EQ(error, SafeFileError::None);
        // A new file starts from 0666, and a umask of 027 takes away group write and everything
        // for others: 0640.
        EXPECT_EQ(ModeOf(folder.File("new")), 0640u);
    }
}

TEST(SafeFile, WritesThroughSymbolicLinks) {
    test::ScratchFolder folder;
    ASSERT_EQ(::mkdir(folder.File("sub").c_str(), 0755), 0);
    ASSERT_TRUE(WriteFileSafely(folder.File("sub/real"), std::string_view("old")));
    ::chmod(folder.File("sub/real").c_str(), 0600);
    // A chain of a relative link to a link inside a subfolder.
    ASSERT_EQ(::symlink("real", folder.File("sub/inner").c_str()), 0);
    // The inner link says only "real", which is right relative to sub but not to the folder of the
    // outer link, so each link has to be resolved from the place where it stands.
    ASSERT_EQ(::symlink("sub/inner", folder.File("link").c_str()), 0);
    ASSERT_TRUE(WriteFileSafely(folder.File("link"), std::string_view("new")));
    EXPECT_EQ(test::ReadText(folder.File("sub/real")), "new");
    EXPECT_EQ(ModeOf(folder.File("sub/real")), 0600u);
    // lstat looks at the link itself. Had the new file been moved over the link's own name, the
    // link would be gone and this would be a regular file.
    struct stat st {};
    ::lstat(folder.File("link").c_str(), &st);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ::lstat(folder.File("sub/inner").c_str(), &st);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    // A dangling link gets its target made.
    ASSERT_EQ(::symlink("later", folder.File("dangling").c_str()), 0);
    ASSERT_TRUE(WriteFileSafely(folder.File("dangling"), std::string_view("made")));
    EXPECT_EQ(test::ReadText(folder.File("later")), "made");
    ::lstat(folder.File("dangling").c_str(), &st);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(SortedNames(folder), (std::vector<std::string>{"dangling", "later", "link", "sub"}));
}

TEST(SafeFile, RefusesTargetsThatAreNotRegularFiles) {
    test::ScratchFolder folder;
    ASSERT_EQ(::mkfifo(folder.File("fifo").c_str(), 0644), 0);
    ASSERT_EQ(::mkdir(folder.File("dir").c_str(), 0755), 0);
    ASSERT_EQ(::symlink("fifo", folder.File("to-fifo").c_str()), 0);
    for (const std::string& path : {folder.File("fifo"), folder.File("dir"), folder.File("to-fifo"),
                                    std::string("/dev/null")}) {
        // A refused target puts the writer in an error state at construction. Write and Commit
        // then return false, so a caller that looks only at Commit still learns of the failure.
        SafeFileWriter writer(path);
        EXPECT_EQ(writer.Error(), SafeFileError::NotRegularFile) << path;
        EXPECT_FALSE(writer.Write(std::string_view("x")));
        EXPECT_FALSE(writer.Commit());
    }
    // The special files must still be there with their old type; a replacement would have turned
    // them into regular files.
    struct stat st {};
    ::lstat(folder.File("fifo").c_str(), &st);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    ::stat("/dev/null", &st);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    // A missing folder and an empty path are problems of reaching the target, reported apart from
    // a target of the wrong type.
    EXPECT_EQ(WriteWholeFile(folder.File("missing/x"), std::string_view("x")), SafeFileError::CannotAccess);
    EXPECT_EQ(WriteWholeFile("", std::string_view("x")), SafeFileError::CannotAccess);
    EXPECT_EQ(SortedNames(folder), (std::vector<std::string>{"dir", "fifo", "to-fifo"}));
}

TEST(SafeFile, LongestNamesAreWritten) {
    for (const bool unnamed : {true, false}) {
        test::ScratchFolder folder;
        const std::string name = std::string(251, 'n') + ".tav";  // 255 bytes, the name limit
        // A temporary named by adding to this target's name would go past 255 bytes and could not
        // be created. The names recognised further down have 8 characters plus 16 digits, 24 in
        // all, whatever the target is called.
        ASSERT_EQ(WriteWholeFile(folder.File(name), std::string_view("x"), {unnamed, nullptr}), SafeFileError::None);
        // The second write covers replacing an existing file, where the first covered making a new
        // one.
        ASSERT_EQ(WriteWholeFile(folder.File(name), std::string_view("y"), {unnamed, nullptr}), SafeFileError::None);
        EXPECT_EQ(test::ReadText(folder.File(name)), "y");
        EXPECT_EQ(folder.Names(), std::vector<std::string>{name});
    }
}

TEST(SafeFile, InjectedFailuresKeepTheOldFileAndLeaveNoTemporary) {
    // The step to break, the errno to break it with, and the error the writer must report for it.
    struct Case {
        SafeFileFaults::Step step;
        int error;
        SafeFileError expected;
    };
    // ENOSPC and EDQUOT both count as a full disk, whether they turn up while writing or only at
    // the sync; EIO during a write is the general write failure.
    const Case cases[] = {
        {SafeFileFaults::Step::Create, EROFS, SafeFileError::CannotCreate},
        {SafeFileFaults::Step::Create, EACCES, SafeFileError::CannotCreate},
        {SafeFileFaults::Step::Write, ENOSPC, SafeFileError::DiskFull},
        {SafeFileFaults::Step::Write, EIO, SafeFileError::WriteFailed},
        {SafeFileFaults::Step::Sync, EDQUOT, SafeFileError::DiskFull},
        {SafeFileFaults::Step::Replace, EXDEV, SafeFileError::CannotReplace},
    };
    for (const bool unnamed : {true, false}) {
        for (const Case& c : cases) {
            test::ScratchFolder folder;
            const std::string path = folder.File("keep");
            ASSERT_TRUE(WriteFileSafely(path, std::string_view("precious")));
            {
                // faults is declared before the writer that points to it, so it is destroyed after
                // it. The block also ends the writer before the folder is listed, so its cleanup
                // is part of what is checked.
                test::FailStep faults(c.step, c.error);
                SafeFileWriter writer(path, {unnamed, &faults});
                // The result is not checked because it depends on the step: a sync or replace
                // failure appears only in Commit, which has to return false in all the cases.
                writer.Write(std::string_view("replacement"));
                EXPECT_FALSE(writer.Commit());
                EXPECT_EQ(writer.Error(), c.expected) << static_cast<int>(c.step);
                EXPECT_EQ(writer.SystemError(), c.error);
            }
            EXPECT_EQ(test::ReadText(path), "precious");
            EXPECT_EQ(folder.Names(), std::vector<std::string>{"keep"});
        }
    }
    // A real short write: the file-size limit makes write fail midway with EFBIG.
    test::ScratchFolder folder;
    const std::string path = folder.File("keep");
    ASSERT_TRUE(WriteFileSafely(path, std::string_view("precious")));
    {
        test::FileSizeLimit limit(4);
        // The text has 27 bytes against a limit of 4, so part of it can be written before the
        // failure. EFBIG is reported as DiskFull, and the old 8 bytes, written before the limit
        // was set, must survive.
        EXPECT_EQ(WriteWholeFile(path, std::string_view("much longer than four bytes")), SafeFileError::DiskFull);
    }
    EXPECT_EQ(test::ReadText(path), "precious");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"keep"});
}

// Starts a child that opens a writer on path, writes, reports through a pipe and waits to be
// killed; returns its pid once it has written.
pid_t StartKilledWriter(const std::string& path, bool unnamed) {
    // The pipe carries one byte from child to parent: 1 if the write went well, 0 if not.
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        SafeFileWriter writer(path, {unnamed, nullptr});
        writer.Write(std::string_view("partial"));
        const char byte = writer.Ok() ? 1 : 0;
        (void)::write(ready[1], &byte, 1);
        // The child must never leave this loop. Returning would run the rest of the tests in a
        // second process and destroy the writer normally, so there would be no killed writer to
        // test. pause returns after a handled signal, hence the loop.
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char byte = 0;
    // The parent has closed its own write end by now, so if the child dies early the read sees end
    // of file and returns 0 instead of waiting for ever.
    const bool wrote = ::read(ready[0], &byte, 1) == 1 && byte == 1;
    ::close(ready[0]);
    if (!wrote) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        return -1;
    }
    return child;
}

TEST(SafeFile, KilledWritersLeaveNothingAfterTheNextWrite) {
    for (const bool unnamed : {true, false}) {
        test::ScratchFolder folder;
        const std::string path = folder.File("out.mid");
        ASSERT_TRUE(WriteFileSafely(path, std::string_view("old")));
        // With named temporaries each child clears away what the killed one before it left, so
        // after five rounds the folder holds out.mid and one temporary, not five. Each child is
        // waited for, so it is really gone before the next one starts.
        for (int kill = 0; kill < 5; ++kill) {
            const pid_t child = StartKilledWriter(path, unnamed);
            ASSERT_GT(child, 0);
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
        EXPECT_EQ(test::ReadText(path), "old");
        // An unnamed temporary dies with its writer; a named one waits for the next writer.
        EXPECT_EQ(folder.Names().size(), unnamed ? 1u : 2u);
        // A living writer's temporary is not taken for stale.
        SafeFileWriter living(path, {false, nullptr});
        ASSERT_TRUE(living.Write(std::string_view("living")));
        ASSERT_EQ(WriteWholeFile(path, std::string_view("new"), {unnamed, nullptr}), SafeFileError::None);
        EXPECT_EQ(test::ReadText(path), "new");
        // The two names are out.mid and the living writer's temporary; the killed writer's
        // leftover is gone.
        EXPECT_EQ(SortedNames(folder).size(), 2u);
        // The other write finished in the meantime, and this commit still replaces it: the last
        // one to commit decides the content.
        ASSERT_TRUE(living.Commit());
        EXPECT_EQ(test::ReadText(path), "living");
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"out.mid"});
    }
}

TEST(SafeFile, TemporaryNamesAreShortAndRecognised) {
    // The digits must be exactly 16 and hexadecimal: the second name has 15, and the third has 16
    // but ends in g.
    EXPECT_TRUE(IsSafeFileTemporaryName(".tavtmp-0123456789abcdef"));
    EXPECT_FALSE(IsSafeFileTemporaryName(".tavtmp-0123456789abcde"));
    EXPECT_FALSE(IsSafeFileTemporaryName(".tavtmp-0123456789abcdeg"));
    EXPECT_FALSE(IsSafeFileTemporaryName("song.tav"));
    // A user's file that only looks like one, or one this process holds, is never removed.
    test::ScratchFolder folder;
    ASSERT_EQ(::mkdir(folder.File(".tavtmp-0000000000000000").c_str(), 0755), 0);
    // The folder's name fits the pattern exactly, so it survives only because the cleanup looks at
    // more than the name.
    RemoveStaleTemporaries(folder.path());
    EXPECT_EQ(folder.Names().size(), 1u);
}

TEST(SafeFile, ReadsWholeRegularFilesWithinALimit) {
    test::ScratchFolder folder;
    std::vector<std::uint8_t> big(200000);
    // The values run 0, 7, 14 and so on modulo 256, so misplaced or missing data shows up unless
    // it is shifted by a multiple of 256 bytes.
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i * 7);
    test::WriteBytes(folder.File("big"), big);
    // Old content in the vector shows that a read replaces it instead of adding to it.
    std::vector<std::uint8_t> bytes{1, 2};
    ASSERT_EQ(ReadRegularFile(folder.File("big"), bytes), ReadFileError::None);
    EXPECT_EQ(bytes, big);
    // The limit is inclusive: a file of 200000 bytes is refused at 199999 and accepted at 200000.
    // On refusal the vector is emptied, so the earlier content cannot pass for the result.
    EXPECT_EQ(ReadRegularFile(folder.File("big"), bytes, 199999), ReadFileError::TooLarge);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(ReadRegularFile(folder.File("big"), bytes, 200000), ReadFileError::None);
    EXPECT_EQ(ReadRegularFile(folder.File("absent"), bytes), ReadFileError::CannotOpen);
    EXPECT_EQ(ReadRegularFile(folder.path(), bytes), ReadFileError::NotRegularFile);
    // Here the number is how much to take, not a limit on the file: the first 3 bytes come back
    // without a TooLarge.
    ASSERT_TRUE(ReadFileStart(folder.File("big"), bytes, 3) == ReadFileError::None);
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0, 7, 14}));
}

TEST(SafeFile, AFifoIsRefusedAtOnce) {
    test::ScratchFolder folder;
    ASSERT_EQ(::mkfifo(folder.File("f.tav").c_str(), 0644), 0);
    std::vector<std::uint8_t> bytes;
    // No writer ever opens the FIFO: a blocking open or read would never return.
    EXPECT_EQ(ReadRegularFile(folder.File("f.tav"), bytes), ReadFileError::NotRegularFile);
    EXPECT_EQ(ReadFileStart(folder.File("f.tav"), bytes, 6), ReadFileError::NotRegularFile);
    // /dev/zero opens at once but never reaches an end, so it has to be refused by its type before
    // reading.
    EXPECT_EQ(ReadRegularFile("/dev/zero", bytes), ReadFileError::NotRegularFile);
}

}  // namespace
}  // namespace tav::song
