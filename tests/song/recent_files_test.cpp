// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the recent-files list: ordering, labels, clearing and its settings keys.
#include "song/recent_files.h"

#include <gtest/gtest.h>

#include "song/ini_file.h"
#include "support/recording_host.h"

namespace tav::song {
namespace {

// Puts the recent-files list through adding, labelling, clearing, saving and opening. The list is
// a row of ten slots with the newest path in slot 0, and SlotsOf copies it out so that whole lists
// can be compared. An empty slot holds "@", shown in the menu as "(none)" and greyed. Adding takes
// the host as well, so tests that look at the exact host calls clear the log after filling the
// list.
std::vector<std::string> SlotsOf(const RecentFiles& recent) {
    std::vector<std::string> out;
    for (int i = 0; i < RecentFileCount; ++i) out.push_back(recent.Slot(i));
    return out;
}

TEST(RecentFiles, AddingMovesAKnownPathUpAndPushesTheOldestOut) {
    RecentFiles recent;
    test::RecordingHost host;
    // Eleven paths go into ten slots: 10.tav ends in slot 0, 1.tav in slot 9, and 0.tav falls out.
    for (int i = 0; i < 11; ++i) recent.AddRecentFile("/songs/" + std::to_string(i) + ".tav", host);
    EXPECT_EQ(recent.Slot(0), "/songs/10.tav");
    EXPECT_EQ(recent.Slot(9), "/songs/1.tav") << "the first of eleven files is dropped";

    // 5.tav sits in slot 5 at this point. Moving it to the top shifts slots 0 to 4 down by one and
    // leaves slots 6 to 9 alone, so no path is lost.
    recent.AddRecentFile("/songs/5.tav", host);
    EXPECT_EQ(SlotsOf(recent),
              (std::vector<std::string>{"/songs/5.tav", "/songs/10.tav", "/songs/9.tav",
                                        "/songs/8.tav", "/songs/7.tav", "/songs/6.tav",
                                        "/songs/4.tav", "/songs/3.tav", "/songs/2.tav",
                                        "/songs/1.tav"}));
}

TEST(RecentFiles, SamePathTwiceIsKeptOnceAndCaseCounts) {
    RecentFiles recent;
    test::RecordingHost host;
    recent.AddRecentFile("/songs/tune.tav", host);
    recent.AddRecentFile("/songs/tune.tav", host);
    EXPECT_EQ(recent.Slot(0), "/songs/tune.tav");
    EXPECT_TRUE(recent.IsEmpty(1));
    // A path that differs only in case is another file, so it is added as new and pushes the first
    // one to slot 1.
    recent.AddRecentFile("/songs/Tune.tav", host);
    EXPECT_EQ(recent.Slot(1), "/songs/tune.tav");
}

TEST(RecentFiles, MenuLabels) {
    // The folder is dropped and the access key is the last digit of the slot number plus one, so
    // slot 4 gives 5 and slot 9 gives 0. Slot 0 alone carries the shortcut text among the labels
    // checked here.
    EXPECT_EQ(RecentMenuLabel(0, "/home/me/songs/tune.tav"), "  &1 tune.tav\tCtrl+Shift+Home");
    EXPECT_EQ(RecentMenuLabel(4, "tune.tav"), "  &5 tune.tav");
    EXPECT_EQ(RecentMenuLabel(9, "(none)"), "  &0 (none)");

    test::RecordingHost host;
    // Slot numbers on either side of 0 to 9 must be ignored before the host is called, or a menu
    // item outside the list would be changed.
    SetRecentMenuItem(host, 10, "x", false);
    SetRecentMenuItem(host, -1, "x", false);
    EXPECT_TRUE(host.calls.empty());
}

TEST(RecentFiles, EmptySlotsReadNoneAndAreGreyed) {
    RecentFiles recent;
    test::RecordingHost host;
    recent.AddRecentFile("/a/first.tav", host);
    host.calls.clear();
    recent.RefreshRecentMenu(host);
    // Each of the ten slots makes two calls, a label and then an enable, so slot i starts at entry
    // 2 * i: entry 18 is the label of slot 9, item 40133.
    ASSERT_EQ(host.calls.size(), 20u);
    EXPECT_EQ(host.calls[0], "label 40124   &1 first.tav\tCtrl+Shift+Home");
    EXPECT_EQ(host.calls[1], "enable 40124 on");
    EXPECT_EQ(host.calls[2], "label 40125   &2 (none)");
    EXPECT_EQ(host.calls[3], "enable 40125 off");
    EXPECT_EQ(host.calls[18], "label 40133   &0 (none)");
}

TEST(RecentFiles, ClearAsksFirst) {
    RecentFiles recent;
    test::RecordingHost host;
    recent.AddRecentFile("/a/first.tav", host);

    host.calls.clear();
    host.answers = {AnswerCancel};
    EXPECT_FALSE(ClearRecentFiles(recent, host));
    // The question is 35/7. After Cancel comes the message 3/36 and the list stays as it was;
    // after OK comes 26/36, with the slots emptied and the menu refreshed.
    EXPECT_EQ(host.Messages(), (std::vector<std::string>{"35/7", "3/36"}));
    EXPECT_EQ(recent.Slot(0), "/a/first.tav");

    host.calls.clear();
    host.answers = {AnswerOk};
    EXPECT_TRUE(ClearRecentFiles(recent, host));
    EXPECT_EQ(host.Messages(), (std::vector<std::string>{"35/7", "26/36"}));
    EXPECT_TRUE(host.Called("label 40124   &1 (none)\tCtrl+Shift+Home"));
    EXPECT_TRUE(host.Called("enable 40124 off"));
    for (int i = 0; i < RecentFileCount; ++i) EXPECT_TRUE(recent.IsEmpty(i));
}

TEST(RecentFiles, SettingsKeysRoundTrip) {
    RecentFiles recent;
    test::RecordingHost host;
    for (int i = 0; i < RecentFileCount; ++i)
        recent.AddRecentFile("/s/" + std::to_string(i) + ".tav", host);
    IniFile ini;
    recent.WriteRecentFiles(ini);
    // The key ends in the same digit as the menu's access key: slot 0 is File1, slot 8 is File9
    // and slot 9 is File0.
    EXPECT_EQ(ini.GetString("Recent", "File1", "?"), "/s/9.tav");
    EXPECT_EQ(ini.GetString("Recent", "File9", "?"), "/s/1.tav");
    EXPECT_EQ(ini.GetString("Recent", "File0", "?"), "/s/0.tav");

    RecentFiles back;
    back.ReadRecentFiles(ini, host);
    EXPECT_EQ(SlotsOf(back), SlotsOf(recent));

    RecentFiles partial;
    // Section and key names match in any case. A missing File1 and a blank File3 both leave empty
    // slots, and File2 stays in slot 1 instead of moving up to fill the gap.
    partial.ReadRecentFiles(IniFile::Parse("[recent]\nfile2=/x/y.tav\nFile3=\n"), host);
    EXPECT_TRUE(partial.IsEmpty(0));
    EXPECT_EQ(partial.Slot(1), "/x/y.tav");
    EXPECT_TRUE(partial.IsEmpty(2));
    EXPECT_EQ(IniFile().Text(), "");
}

TEST(RecentFiles, OpenRecentFileProbesTheSlot) {
    RecentFiles recent;
    test::RecordingHost host;
    recent.AddRecentFile("/songs/gone.tav", host);
    std::string songPath = "Untitled";
    std::vector<std::string> probed;
    // Notes each path it is asked about, so the test can tell which calls got as far as probing.
    auto probe = [&](const std::string& path) {
        probed.push_back(path);
        return path != "/songs/gone.tav" && path != "@";
    };
    EXPECT_FALSE(recent.OpenRecentFile(0, probe, songPath));
    EXPECT_FALSE(recent.OpenRecentFile(1, probe, songPath));
    EXPECT_FALSE(recent.OpenRecentFile(10, probe, songPath));
    // Slot 1 is empty, and its "@" goes to the probe like any path; slot 10 is out of range and is
    // turned away before the probe.
    EXPECT_EQ(probed, (std::vector<std::string>{"/songs/gone.tav", "@"}));
    EXPECT_EQ(songPath, "Untitled");
    EXPECT_EQ(recent.Slot(0), "/songs/gone.tav") << "a failed entry stays in the list";

    recent.AddRecentFile("/songs/here.tav", host);
    // Only a successful probe writes songPath; the failed calls above left it at "Untitled".
    EXPECT_TRUE(recent.OpenRecentFile(0, probe, songPath));
    EXPECT_EQ(songPath, "/songs/here.tav");
}

}  // namespace
}  // namespace tav::song
