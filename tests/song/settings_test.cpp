// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the settings: defaults, ranges, write order, round trip and where the file lives.
#include "song/settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "song/ini_file.h"
#include "song/recent_files.h"
#include "song_files_fixture.h"
#include "support/recording_host.h"
#include "support/settings_round_trip.h"

namespace tav::song {
namespace {

namespace fs = std::filesystem;

// Checks how settings are read from ini text, written back and where their file is kept.
// ReadSettings fills a Settings from an IniFile, with defaults for what is missing and limits for
// what is out of range; WriteSettings puts the settings, the preference flags and the recent files
// into one file. The round-trip tests then send awkward and random text through both. The year is
// passed in, so the default author line does not depend on the clock.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The fixed year 2024 matches the author text expected by the default tests.
Settings FromText(std::string_view text) { return ReadSettings(IniFile::Parse(text), 2024); }

TEST(Settings, WithoutAFileEverythingHasItsDefault) {
    // Loading a file that does not exist gives an empty IniFile instead of a failure, so a first
    // start takes the same path as a file with no keys.
    const Settings s = ReadSettings(IniFile::Load("/nonexistent/tavrelo.ini"), 2024);
    EXPECT_EQ(s.mainWindow.left, 0);
    EXPECT_EQ(s.mainWindow.top, 0);
    EXPECT_EQ(s.mainWindow.width, 560);
    EXPECT_EQ(s.mainWindow.height, 560);
    EXPECT_EQ(s.mainWindow.windowState, 0);
    EXPECT_EQ(s.noteWidth, 16);
    EXPECT_EQ(s.vpos, 33);
    EXPECT_EQ(s.currentThemePath, "");
    // Two sources must agree on the defaults: a new Preferences object and
    // DefaultPreferenceValues. A default changed in one of them alone fails here.
    EXPECT_EQ(s.preferences, Preferences().Values());
    EXPECT_EQ(s.preferences, DefaultPreferenceValues());
    EXPECT_EQ(s.trackWindow.left, 200);
    EXPECT_EQ(s.playWindow.top, 280);
    EXPECT_EQ(s.copyWindow.left, 180);
    EXPECT_EQ(s.copyWindow.top, 380);
    EXPECT_EQ(s.copyWindowShow, 1);
    EXPECT_EQ(s.commonDialog.right, 550);
    EXPECT_EQ(s.commonDialog.bottom, 560);
    EXPECT_EQ(s.midiExport.repeat, 1);
    EXPECT_EQ(s.midiExport.author, "(C) AUTHOR xxxxx, 2024");
    EXPECT_EQ(s.midiExport.title,
              "Untitled Tavrelo Symphony No. 1 1st Movement &#34;Ruvorare Rarazirev&#34;");
    EXPECT_EQ(s.audio.api, "");
    EXPECT_EQ(s.audio.frames, 256);
    EXPECT_EQ(s.audio.resampler, "sinc");
    EXPECT_EQ(s.audioExport, AudioExportDefaults{});
    EXPECT_EQ(s.audioExport.format, "wav");
    EXPECT_EQ(s.audioExport.bits, "16");
    EXPECT_EQ(s.audioExport.resampler, "sinc");
    EXPECT_EQ(s.audioExport.normalize, 0);
    EXPECT_EQ(s.audioExport.sampleRate, 48000);
}

TEST(Settings, AuthorDefaultCarriesTheLocalYear) {
    const int year = CurrentYear();
    // The C library counts years from 1900, so a year without that offset would fall far below
    // this bound; the upper one keeps it to four digits.
    EXPECT_GE(year, 2024);
    EXPECT_LT(year, 10000);
    EXPECT_EQ(ReadSettings(IniFile(), year).midiExport.author,
              "(C) AUTHOR xxxxx, " + std::to_string(year));
}

TEST(Settings, NumbersAreClampedIntoTheirRanges) {
    struct Case {
        const char* text;
        int noteWidth;
    };
    // The width is held to 4 to 16: 2 and -3 rise to 4, and 40 drops to 16. Leading digits are
    // enough, so "12abc" is 12. Text without a number, or none at all, gives the default 16;
    // reading it as 0 would give 4 instead.
    const Case widths[] = {{"2", 4},  {"40", 16}, {"7", 7},   {"4", 4},    {"16", 16},
                           {"-3", 4}, {"12abc", 12}, {"abc", 16}, {"", 16}};
    for (const Case& c : widths)
        EXPECT_EQ(FromText(std::string("[WINDOW]\nNoteWidth=") + c.text).noteWidth, c.noteWidth)
            << c.text;

    const Settings s = FromText(
        "[STANDARD_MIDI_EXPORT]\nRepeat=0\n[AUDIO]\nFrames=10\n[WINDOW]\nVPOS=-500\n");
    // Repeat is held to 1 to 65535 and Frames to 64 to 2048, so 0 becomes 1, 70000 becomes 65535,
    // 10 becomes 64 and 99999 becomes 2048.
    EXPECT_EQ(s.midiExport.repeat, 1);
    EXPECT_EQ(s.audio.frames, 64);
    EXPECT_EQ(s.vpos, -500) << "VPOS is taken as it stands";
    EXPECT_EQ(FromText("[STANDARD_MIDI_EXPORT]\nRepeat=70000\n").midiExport.repeat, 65535);
    EXPECT_EQ(FromText("[AUDIO]\nFrames=99999\n").audio.frames, 2048);
    EXPECT_EQ(FromText("[AUDIO]\nResampler=Linear\n").audio.resampler, "linear");
    EXPECT_EQ(FromText("[AUDIO]\nResampler=cubic\n").audio.resampler, "sinc");

    // The audio export's names are taken in any case; anything else is the default.
    struct Export {
        const char* text;
        AudioExportDefaults want;
    };
    // Names come out in lower case. In the second row "32" is not a known depth, only "32F" is in
    // the third, so it falls back to 16. Rates are held to 8000 to 192000, but "x" is no number
    // and gives the default 48000, not the lower bound. Nonzero Normalize values, 5 and -1, become
    // 1.
    const Export exports[] = {
        {"Format=FLAC\nBits=24\nResampler=Linear\nNormalize=5\nSampleRate=44100",
         {"flac", "24", "linear", 1, 44100}},
        {"Format=aiff\nBits=32\nResampler=cubic\nNormalize=0\nSampleRate=100", {"wav", "16", "sinc", 0, 8000}},
        {"Format=Mp3\nBits=32F\nNormalize=-1\nSampleRate=999999", {"mp3", "32f", "sinc", 1, 192000}},
        {"Format=\nBits=\nSampleRate=x", {"wav", "16", "sinc", 0, 48000}},
    };
    for (const Export& e : exports)
        EXPECT_EQ(FromText(std::string("[AUDIO_EXPORT]\n") + e.text).audioExport, e.want) << e.text;
}

TEST(Settings, PreferenceValuesAreZeroOrOne) {
    // Both 5 and -1 are stored as 1, and "junk" gives the default, which is 1 for QuitMessage.
    // Autosave sits in a section of its own, apart from the other flags, and its key is found in
    // any case.
    const Settings s = FromText("[WINDOW]\nGridMode=5\nDrawDouble=0\nMetronome=-1\n"
                                "QuitMessage=junk\n[INIT_PAN_VOL]\nAUTOSAVE=1\n");
    EXPECT_EQ(s.preferences[static_cast<size_t>(Preference::GridMode)], 1);
    EXPECT_EQ(s.preferences[static_cast<size_t>(Preference::DrawDouble)], 0);
    EXPECT_EQ(s.preferences[static_cast<size_t>(Preference::Metronome)], 1);
    EXPECT_EQ(s.preferences[static_cast<size_t>(Preference::QuitMessage)], 1);
    EXPECT_EQ(s.preferences[static_cast<size_t>(Preference::Autosave)], 1);
}

TEST(Settings, TextsAreCutAndMissingThemeFoldersEmptied) {
    test::ScratchFolder folder;
    const std::string longText(300, 'x');
    // The author text of 300 characters is cut to 254. The theme folder is kept here because the
    // scratch folder exists; the path checked last does not, so it reads as empty.
    const Settings s = FromText("[STANDARD_MIDI_EXPORT]\nAuthor=" + longText + "\nTitle=My Tune\n" +
                                "[WINDOW]\nCurrentThemePath=" + folder.path() + "\n");
    EXPECT_EQ(s.midiExport.author, std::string(254, 'x'));
    EXPECT_EQ(s.midiExport.title, "My Tune");
    EXPECT_EQ(s.currentThemePath, folder.path());
    EXPECT_EQ(FromText("[WINDOW]\nCurrentThemePath=" + folder.File("gone")).currentThemePath, "");
}

TEST(Settings, AFreshFileGetsEveryKeyInOrder) {
    test::ScratchFolder folder;
    const std::string path = folder.File("tavrelo.ini");
    ASSERT_TRUE(WriteSettings(DefaultSettings(2024), Preferences(), RecentFiles(), path));
    // The whole file is compared byte for byte, so the order of sections and keys, the spelling of
    // their names and the blank line before each later section are all fixed here. Keys with an
    // empty value are still written.
    std::string want =
        "[WINDOW]\nleft=0\ntop=0\nright=560\nbottom=560\nWindowState=0\nGridMode=0\n"
        "AlwaysCurrent=0\nDrawDouble=1\nDragMode=1\nEnablePressNoteStretch=1\nEnablePlaying=1\n"
        "QuitMessage=1\nSlideOverlapNoteMode=1\nNoteWidth=16\nNoteEnlarge=1\nMetronome=0\n"
        "SmoothScroll=1\nCurrentThemePath=\nVPOS=33\n"
        "\n[TRACK]\nleft=200\ntop=200\n"
        "\n[PLAYWINDOW]\nleft=280\ntop=280\n"
        "\n[COPYWINDOW]\nleft=180\ntop=380\nshow=1\n"
        "\n[COMMONDIALOG]\nleft=20\ntop=20\nright=550\nbottom=560\n"
        "\n[STANDARD_MIDI_EXPORT]\nRepeat=1\nAuthor=(C) AUTHOR xxxxx, 2024\n"
        "Title=Untitled Tavrelo Symphony No. 1 1st Movement &#34;Ruvorare Rarazirev&#34;\n"
        "\n[INIT_PAN_VOL]\nautosave=0\n"
        "\n[Recent]\n";
    // The keys follow slot order, so File0, the tenth slot, comes last; an empty list writes "@"
    // for each.
    for (const char* key : {"File1", "File2", "File3", "File4", "File5", "File6", "File7",
                            "File8", "File9", "File0"})
        want += std::string(key) + "=@\n";
    want += "\n[AUDIO]\nApi=\nFrames=256\nResampler=sinc\n";
    want += "\n[AUDIO_EXPORT]\nFormat=wav\nBits=16\nResampler=sinc\nNormalize=0\nSampleRate=48000\n";
    EXPECT_EQ(ReadText(path), want);
}

TEST(Settings, WrittenValuesReadBackAndOtherKeysSurvive) {
    test::ScratchFolder folder;
    const std::string path = folder.File("tavrelo.ini");
    {
        // The unnamed stream closes at the end of the statement, so the text is on disk before it
        // is loaded. The section name is in lower case on purpose, and MyOwnKey and [Other] are
        // nothing the settings know.
        std::ofstream(path) << "[window]\nleft=3\nMyOwnKey=kept\n[Other]\nx=1\n";
    }
    Settings s = ReadSettings(IniFile::Load(path), 2024);
    s.mainWindow = {-10, 20, 800, 600, 1};
    s.noteWidth = 7;
    s.vpos = 12;
    s.copyWindowShow = 0;
    s.commonDialog = {1, 2, 3, 4};
    // Blanks at the ends and quotes at the start of a value are easily lost in an ini file, so
    // both must come back exactly as they were set.
    s.midiExport = {99, "  (C) me ", "\"Quoted\" title"};
    s.audio = {"JACK", 128, "linear"};
    s.audioExport = {"ogg", "24", "linear", 1, 96000};
    // The flags to be written come from this object, not from s.preferences, which still holds
    // what was read; the check on back.preferences below depends on that.
    Preferences preferences;
    test::RecordingHost host;
    preferences.SetMetronome(1, host);
    preferences.SetAutosave(1, host);
    preferences.SetDrawDouble(0, host);
    RecentFiles recent;
    recent.AddRecentFile("/songs/a b.tav", host);
    ASSERT_TRUE(WriteSettings(s, preferences, recent, path));

    const IniFile ini = IniFile::Load(path);
    const Settings back = ReadSettings(ini, 2024);
    EXPECT_EQ(back.mainWindow.left, -10);
    EXPECT_EQ(back.mainWindow.width, 800);
    EXPECT_EQ(back.mainWindow.windowState, 1);
    EXPECT_EQ(back.noteWidth, 7);
    EXPECT_EQ(back.vpos, 12);
    EXPECT_EQ(back.copyWindowShow, 0);
    EXPECT_EQ(back.commonDialog.left, 1);
    EXPECT_EQ(back.commonDialog.bottom, 4);
    EXPECT_EQ(back.midiExport.repeat, 99);
    EXPECT_EQ(back.midiExport.author, "  (C) me ");
    EXPECT_EQ(back.midiExport.title, "\"Quoted\" title");
    EXPECT_EQ(back.audio.api, "JACK");
    EXPECT_EQ(back.audio.frames, 128);
    EXPECT_EQ(back.audio.resampler, "linear");
    EXPECT_EQ(back.audioExport, s.audioExport);
    EXPECT_EQ(back.preferences, preferences.Values());
    RecentFiles recentBack;
    recentBack.ReadRecentFiles(ini, host);
    EXPECT_EQ(recentBack.Slot(0), "/songs/a b.tav");
    // The write updates the existing file instead of starting anew. The section began as [window]
    // and is found as WINDOW, with the unknown key still in it.
    EXPECT_EQ(ini.GetString("WINDOW", "MyOwnKey", "?"), "kept");
    EXPECT_EQ(ini.GetInt("Other", "x", 0), 1);
}

TEST(SettingsRoundTrip, WhatTheReaderTakesReadsTheSameAfterAWrite) {
    // Values that could read differently after a write: carriage returns inside and at the end,
    // repeated byte-order marks, nested quotes, and leading tabs and form feeds.
    const std::string cases[] = {
        "[Recent]\nFile1=songs/a\rb.tav\n",
        "[Recent]\nFile1=\r\nFile2=\rb\r\r\n",
        "\xEF\xBB\xBF\xEF\xBB\xBF[WINDOW]\nNoteWidth=5\n[Recent]\nFile1=x\n",
        "\xEF\xBB\xBF[STANDARD_MIDI_EXPORT]\nTitle=\" a \"\nAuthor='\"'\n",
        "[STANDARD_MIDI_EXPORT]\nTitle=\"\"q\"\"\nAuthor=\t\v\f x\n",
    };
    for (const std::string& text : cases) {
        std::string written;
        EXPECT_TRUE(test::SettingsSurviveRoundTrip(text, &written)) << text << "\nwritten:\n" << written;
    }
    // Both marks have to be skipped. If one stayed in front of the bracket, the section would not
    // be recognised and the width would be the default 16, not 5.
    EXPECT_EQ(FromText("\xEF\xBB\xBF\xEF\xBB\xBF[WINDOW]\nNoteWidth=5\n").noteWidth, 5);
    IniFile ini = IniFile::Parse("[Recent]\nFile1=songs/a\rb.tav\n");
    // A carriage return in the middle of a line belongs to the value and does not end the line.
    EXPECT_EQ(ini.GetString("Recent", "File1", "@"), "songs/a\rb.tav");
}

// Random settings files built from the pieces that matter to the reader: byte-order marks,
// sections and keys in any case and spacing, quotes, blanks and carriage returns in values,
// duplicates, any line ending.
TEST(SettingsRoundTrip, RandomFilesReadTheSameAfterAWrite) {
    // The seed is fixed, so a failing round comes up again on the next run. The generator's
    // numbers are set by the standard, but the distribution's are not, so another standard library
    // may build other files.
    std::mt19937 random(11);
    // Gives an index from 0 to n - 1. n must be at least 1, because n - 1 would wrap round for 0.
    auto pick = [&random](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    const std::vector<std::string> sections = {"WINDOW", "Recent", "STANDARD_MIDI_EXPORT", "AUDIO", "AUDIO_EXPORT", "TRACK",
                                               "PLAYWINDOW", "COPYWINDOW", "COMMONDIALOG", "INIT_PAN_VOL", "Other"};
    std::vector<std::string> keys = {"left", "top", "right", "bottom", "WindowState", "NoteWidth", "VPOS",
                                     "CurrentThemePath", "show", "Repeat", "Author", "Title", "Api", "Frames",
                                     "Resampler", "Format", "Bits", "Normalize", "SampleRate"};
    for (int i = 0; i < RecentFileCount; ++i) keys.push_back("File" + std::to_string(i));
    // Preference keys come from the table, so a flag added there is covered without a change here.
    for (const PreferenceInfo& info : PreferenceTable()) keys.emplace_back(info.key);
    // The zero byte is built with a count because a plain literal would end at it and give an
    // empty string.
    const std::vector<std::string> pieces = {"a", "Z", " ", "\t", "\r", "\"", "'", "=", "[", "]", ";", "#",
                                             "0", "7", "-", "+", "\xEF\xBB\xBF", "\xC3\xA9", "\v", "\f",
                                             std::string(1, '\0'), "/tmp", "@"};
    const std::vector<std::string> ends = {"\n", "\r\n", "\r\r\n", "\r"};
    // Flips about a third of the letters. Multiplication binds tighter than the exclusive or, so a
    // letter is changed by 0x20 and anything else by 0: 'L', 0x4C, becomes 'l', 0x6C, while digits
    // and underscores stay.
    auto mixCase = [&](std::string name) {
        for (char& c : name)
            if (pick(3) == 0) c = static_cast<char>(c ^ 0x20 * ((c | 0x20) >= 'a' && (c | 0x20) <= 'z'));
        return name;
    };
    // Two times in three there are no blanks; otherwise there are none, one or two, all spaces or
    // all tabs.
    auto blanks = [&] { return std::string(pick(3) == 0 ? pick(3) : 0, pick(2) ? ' ' : '\t'); };
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        // One file in four may start with byte-order marks, up to three of them.
        for (std::size_t b = pick(4) == 0 ? pick(4) : 0; b > 0; --b) text += "\xEF\xBB\xBF";
        for (std::size_t line = pick(30); line > 0; --line) {
            // Of ten kinds, one is a section heading, one a stray piece without a key, and the
            // other eight are a key with up to eleven pieces as its value. Keys are not matched to
            // sections, so they also turn up in the wrong one or before the first.
            const std::size_t kind = pick(10);
            if (kind == 0) {
                text += blanks() + "[" + blanks() + mixCase(sections[pick(sections.size())]) + blanks() + "]";
            } else if (kind == 1) {
                text += pieces[pick(pieces.size())];
            } else {
                text += blanks() + mixCase(keys[pick(keys.size())]) + blanks() + "=";
                for (std::size_t n = pick(12); n > 0; --n) text += pieces[pick(pieces.size())];
            }
            // A lone carriage return does not end a line for the reader, so that choice runs the
            // next text into the current one.
            text += ends[pick(ends.size())];
        }
        std::string written;
        // Stops at the first failing round and prints the input with what was written for it.
        ASSERT_TRUE(test::SettingsSurviveRoundTrip(text, &written)) << "round " << round << ":\n"
                                                                   << text << "\nwritten:\n" << written;
    }
}

TEST(Settings, AFailedWriteIsReported) {
    test::ScratchFolder folder;
    const std::string blocker = folder.File("file");
    // A regular file stands where a folder is needed, so the write fails even for a user whom
    // permissions would not stop.
    std::ofstream(blocker) << "x";
    EXPECT_FALSE(WriteSettings(DefaultSettings(2024), Preferences(), RecentFiles(),
                               blocker + "/tavrelo.ini"));
}

TEST(SettingsPath, BesideTheProgramWhenWritableElseInTheConfigFolder) {
    test::ScratchFolder folder;
    // No program file is made here: the folder being writable is what puts the settings beside it.
    const std::string exe = folder.File("tavrelo");
    EXPECT_EQ(SettingsPathFor(exe, "/cfg", "/home/me"), exe + ".ini");

    // A folder that does not exist counts as unwritable for every user, which a folder with
    // narrowed permissions would not for root.
    const std::string unwritable = "/nonexistent-tavrelo-folder/tavrelo";
    EXPECT_EQ(SettingsPathFor(unwritable, "/cfg", "/home/me"), "/cfg/tavrelo/tavrelo.ini");
    // Without a config folder, the .config folder in the home directory is used. A relative one is
    // treated the same, since it would depend on the current directory.
    EXPECT_EQ(SettingsPathFor(unwritable, "", "/home/me"), "/home/me/.config/tavrelo/tavrelo.ini");
    EXPECT_EQ(SettingsPathFor(unwritable, "relative/cfg", "/home/me"),
              "/home/me/.config/tavrelo/tavrelo.ini");
}

TEST(SettingsPath, TheConfigFolderIsCreatedOnWrite) {
    test::ScratchFolder folder;
    const std::string path =
        SettingsPathFor("/nonexistent-tavrelo-folder/tavrelo", folder.File("cfg"), "/home/me");
    // The test has made neither cfg nor the tavrelo folder inside it, so both levels must be there
    // by the time the write is done.
    ASSERT_TRUE(WriteSettings(DefaultSettings(2024), Preferences(), RecentFiles(), path));
    EXPECT_EQ(ReadSettings(IniFile::Load(path), 2024).noteWidth, 16);
    EXPECT_TRUE(fs::exists(folder.File("cfg/tavrelo/tavrelo.ini")));
}

}  // namespace
}  // namespace tav::song
