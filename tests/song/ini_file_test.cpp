// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the settings-file reader and writer: lookup rules, the integer reader, broken files.
#include "song/ini_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "song_files_fixture.h"

namespace tav::song {
namespace {

namespace fs = std::filesystem;

// Tests the settings file from text to lookup and back: Parse or Load builds an IniFile, the
// getters fall back to a default, and the setters edit the text that Save writes. Most tests work
// on strings in memory; those that need real files use a scratch folder and the two helpers here.
// WriteText's stream is a temporary, so the file is closed when the statement ends.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(IniLeadingInt, ReadsLikeThePlatformIntegerReader) {
    struct Case {
        const char* text;
        std::optional<int> want;
    };
    // An empty optional means that no number is found. Reading stops at the first character that
    // does not fit, so 0x10 gives 0, and values beyond an int are cut to its limits.
    const Case cases[] = {
        {"12abc", 12},       {"  7", 7},         {"-5", -5},
        {"+3", 3},           {"0x10", 0},        {"1 2", 1},
        {"007", 7},          {"2147483647", INT_MAX},
        {"99999999999", INT_MAX},                {"-2147483648", INT_MIN},
        {"-99999999999", INT_MIN},               {"abc", std::nullopt},
        {"", std::nullopt},  {"-", std::nullopt}, {"- 4", std::nullopt},
    };
    for (const Case& c : cases) {
        int value = 12345;
        const bool ok = ParseLeadingInt(c.text, value);
        EXPECT_EQ(ok, c.want.has_value()) << '"' << c.text << '"';
        if (ok && c.want) {
            EXPECT_EQ(value, *c.want) << '"' << c.text << '"';
        }
    }
}

TEST(IniFile, MatchesSectionsAndKeysWithoutRegardToCase) {
    const IniFile ini = IniFile::Parse("[window]\nnotewidth=7\n[Recent]\nFILE1=/songs/a.tav\n");
    EXPECT_EQ(ini.GetInt("WINDOW", "NoteWidth", 16), 7);
    EXPECT_EQ(ini.GetInt("Window", "NOTEWIDTH", 16), 7);
    EXPECT_EQ(ini.GetString("recent", "File1", "@"), "/songs/a.tav");
}

TEST(IniFile, EverythingMissingGivesTheDefault) {
    const IniFile ini = IniFile::Parse("[WINDOW]\nleft=5\nempty=\n[TRACK]\ntop=9\n");
    EXPECT_EQ(ini.GetInt("WINDOW", "top", 200), 200);         // key only in another section
    EXPECT_EQ(ini.GetInt("PLAYWINDOW", "left", 280), 280);    // missing section
    EXPECT_EQ(ini.GetInt("WINDOW", "empty", 33), 33);         // no number at all
    EXPECT_EQ(ini.GetString("WINDOW", "nothing", "@"), "@");  // missing key
    EXPECT_EQ(ini.GetString("WINDOW", "empty", "@"), "");     // present but empty
    EXPECT_EQ(ini.GetInt("TRACK", "top", 200), 9);

    const IniFile none = IniFile::Load("/nonexistent/tavrelo/settings.ini");
    EXPECT_EQ(none.GetInt("WINDOW", "NoteWidth", 16), 16);
    EXPECT_EQ(none.Text(), "");
}

TEST(IniFile, BrokenFilesReadSafely) {
    // Starts with a UTF-8 byte order mark and a header without its closing bracket, followed by a
    // line with an empty key and one without an equals sign.
    std::string garbage = "\xEF\xBB\xBF[WINDOW\r\n=7\r\nno equals sign\r\n[WINDOW]\r\n";
    garbage += "left = 12 \r\n; top=99\r\n";
    // The length is given because the text starts with a zero byte, which would otherwise end it
    // at once.
    garbage += std::string("\0\xff\x01[]=]\n", 8);
    // Blanks inside the brackets and quotes around the value are dropped, so this reads as section
    // TRACK with left -8. The text ends in the middle of a header.
    garbage += "top=3\ntop=4\n[  TRACK  ]\nleft=\"-8\"\n[";
    const IniFile ini = IniFile::Parse(garbage);
    EXPECT_EQ(ini.GetInt("WINDOW", "left", 0), 12);
    // The commented top=99 does not count either.
    EXPECT_EQ(ini.GetInt("WINDOW", "top", 0), 3) << "the first of duplicate keys wins";
    EXPECT_EQ(ini.GetInt("TRACK", "left", 0), -8);
    EXPECT_FALSE(ini.HasKey("WINDOW", ""));

    test::ScratchFolder folder;
    EXPECT_EQ(IniFile::Load(folder.File("")).Text(), "") << "a folder is not a settings file";
    ASSERT_EQ(::mkfifo(folder.File("fifo.ini").c_str(), 0644), 0);
    EXPECT_EQ(IniFile::Load(folder.File("fifo.ini")).Text(), "") << "a FIFO is refused at once";
}

TEST(IniFile, ValuesKeepTheirTextThroughAWriteAndRead) {
    const std::string values[] = {"plain", "  leading and trailing  ", "\"quoted\"", "'single'",
                                  "a=b;c#d", "", "\"half", "ünïcode"};
    IniFile ini;
    int n = 0;
    // The values get the keys k0 to k7. Outer blanks and quotes are what a reader strips, so the
    // writer has to protect them.
    for (const std::string& v : values) ini.SetString("S", "k" + std::to_string(n++), v);
    const IniFile back = IniFile::Parse(ini.Text());
    // Counting starts again so that each value meets its own key.
    n = 0;
    for (const std::string& v : values)
        EXPECT_EQ(back.GetString("S", "k" + std::to_string(n++), "?"), v);
}

TEST(IniFile, LineBreaksCannotInjectKeys) {
    IniFile ini;
    // Written as it is, this value would open a WINDOW section on the next read. The line breaks
    // are removed and the rest is kept as one line.
    ini.SetString("Recent", "File1", "/songs/a.tav\n[WINDOW]\nNoteWidth=4");
    const IniFile back = IniFile::Parse(ini.Text());
    EXPECT_FALSE(back.HasKey("WINDOW", "NoteWidth"));
    EXPECT_EQ(back.GetString("Recent", "File1", "@"), "/songs/a.tav[WINDOW]NoteWidth=4");
}

TEST(IniFile, EditsKeepTheRestOfTheFile) {
    IniFile ini = IniFile::Parse("; my settings\n[WINDOW]\nLeft=1\n\n[Other]\nx=1\n");
    ini.SetInt("window", "left", -20);   // replaced in place, keeping its spelling
    // The new key goes after the section's last entry and before the blank line that separates it
    // from the next section.
    ini.SetInt("WINDOW", "top", 30);     // appended to its section
    ini.SetInt("TRACK", "left", 200);    // new section at the end
    EXPECT_EQ(ini.Text(),
              "; my settings\n[WINDOW]\nLeft=-20\ntop=30\n\n[Other]\nx=1\n\n[TRACK]\nleft=200\n");
}

TEST(IniFile, SaveCreatesTheFolderAndReplacesTheFile) {
    test::ScratchFolder folder;
    const std::string path = folder.File("config/tavrelo/tavrelo.ini");
    IniFile ini;
    ini.SetInt("WINDOW", "NoteWidth", 8);
    // Neither config nor config/tavrelo exists yet, so the first save has to create both.
    ASSERT_TRUE(ini.Save(path));
    ini.SetInt("WINDOW", "NoteWidth", 10);
    ASSERT_TRUE(ini.Save(path));
    EXPECT_EQ(ReadText(path), "[WINDOW]\nNoteWidth=10\n");
    // Counts the entries of the folder: the settings file must be the only one after two saves.
    EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(path).parent_path()),
                            fs::directory_iterator{}),
              1)
        << "no temporary file left behind";
}

TEST(IniFile, SaveReportsFailureAndLeavesNoFile) {
    test::ScratchFolder folder;
    const std::string blocker = folder.File("plain-file");
    WriteText(blocker, "x");
    IniFile ini;
    ini.SetInt("WINDOW", "left", 1);
    // The parent of this path is a regular file, so the folder cannot be made and the save must
    // fail without touching that file.
    EXPECT_FALSE(ini.Save(blocker + "/tavrelo.ini"));
    EXPECT_EQ(ReadText(blocker), "x");
}

}  // namespace
}  // namespace tav::song
