// SPDX-License-Identifier: GPL-3.0-or-later
// Settings: every value kept in the settings file, its defaults and ranges, reading and writing.
#pragma once
#include <string>
#include <string_view>

#include "song/preferences.h"

namespace tav::song {

class IniFile;
class RecentFiles;

// Main window placement ("WINDOW" left, top, right = width, bottom = height, WindowState).
struct MainWindowSettings {
    int left = 0;
    int top = 0;
    int width = 560;
    int height = 560;
    int windowState = 0;  // 1 = maximised
    bool operator==(const MainWindowSettings&) const = default;
};

// A tool window's top-left corner in screen coordinates.
struct WindowPosition {
    int left = 0;
    int top = 0;
    bool operator==(const WindowPosition&) const = default;
};

// "COMMONDIALOG": kept and written back unchanged.
struct CommonDialogSettings {
    int left = 20;
    int top = 20;
    int right = 550;
    int bottom = 560;
    bool operator==(const CommonDialogSettings&) const = default;
};

// "STANDARD_MIDI_EXPORT": the export's stored defaults.
struct MidiExportDefaults {
    int repeat = 1;      // 1..65535
    std::string author;  // copyright notice, at most MaxMidiTextLength bytes
    std::string title;   // sequence name, at most MaxMidiTextLength bytes
    bool operator==(const MidiExportDefaults&) const = default;
};

// "AUDIO": the output's host API (empty = the default device), block size in frames and the
// mixer's rate conversion.
struct AudioSettings {
    std::string api;
    int frames = 256;  // 64..2048
    std::string resampler = "sinc";  // "linear" or "sinc"
    bool operator==(const AudioSettings&) const = default;
};

// "AUDIO_EXPORT": the audio export dialog's last choices, by the names the command line uses.
struct AudioExportDefaults {
    std::string format = "wav";      // "wav", "flac", "ogg" or "mp3"
    std::string bits = "16";         // "16", "24" or "32f" (WAV and FLAC)
    std::string resampler = "sinc";  // "linear" or "sinc"
    int normalize = 0;               // 0 or 1
    int sampleRate = 48000;          // 8000..192000
    bool operator==(const AudioExportDefaults&) const = default;
};

inline constexpr int MinNoteWidth = 4;
inline constexpr int MaxNoteWidth = 16;
inline constexpr int MinRepeat = 1;
inline constexpr int MaxRepeat = 65535;
inline constexpr size_t MaxMidiTextLength = 254;
inline constexpr int MinAudioFrames = 64;
inline constexpr int MaxAudioFrames = 2048;
inline constexpr int MinExportRate = 8000;
inline constexpr int MaxExportRate = 192000;

// Everything of the settings file but the recent files (RecentFiles) and the live
// preferences (Preferences; `preferences` holds the values read, to be applied through the
// setters at start-up).
struct Settings {
    MainWindowSettings mainWindow;
    int noteWidth = 16;  // px per step, 4..16
    int vpos = 33;       // vertical scroll position in key rows, taken unclamped
    std::string currentThemePath;
    PreferenceValues preferences = DefaultPreferenceValues();
    WindowPosition trackWindow{200, 200};
    WindowPosition playWindow{280, 280};
    WindowPosition copyWindow{180, 380};
    int copyWindowShow = 1;
    CommonDialogSettings commonDialog;
    MidiExportDefaults midiExport;
    AudioSettings audio;
    AudioExportDefaults audioExport;
    bool operator==(const Settings&) const = default;
};

// "(C) AUTHOR xxxxx, " and the year in decimal: the default copyright notice.
std::string DefaultMidiAuthor(int year);
// The year of the local date, for DefaultMidiAuthor. Any thread.
int CurrentYear();
// The settings as they stand with no settings file.
Settings DefaultSettings(int year);

// Reads every key with its default: NoteWidth clamped to 4..16, Repeat to 1..65535, Frames to
// 64..2048, Resampler to "linear" or "sinc" (any case; anything else is the default), each
// preference to 0 or 1 (any non-zero value is on), the audio export's Format, Bits and
// Resampler to their names (any case; else the default), Normalize to 0 or 1, SampleRate to
// 8000..192000, Author and Title cut to 254 bytes, CurrentThemePath emptied when it does not name an existing folder. `year` is the
// local year for Author's default.
Settings ReadSettings(const IniFile& ini, int year);

// Stores every key into `ini` in the order the settings file keeps them: "WINDOW" (window,
// preferences, NoteWidth, NoteEnlarge, Metronome, SmoothScroll, CurrentThemePath), "TRACK",
// "PLAYWINDOW", "COPYWINDOW", "COMMONDIALOG", "STANDARD_MIDI_EXPORT", "INIT_PAN_VOL",
// "Recent", "WINDOW" VPOS, then "AUDIO" and "AUDIO_EXPORT". `settings.preferences` is ignored: the values are
// taken from `preferences`. The caller fills `settings.mainWindow` with the restored
// (not maximised) rectangle and whether the window was maximised.
void StoreSettings(const Settings& settings, const Preferences& preferences,
                   const RecentFiles& recent, IniFile& ini);

// Reads the file at `path`, stores every key as StoreSettings does (keeping keys of other
// sections that are already there) and writes it back safely. False when it could not be
// written. UI thread.
bool WriteSettings(const Settings& settings, const Preferences& preferences,
                   const RecentFiles& recent, const std::string& path);

// Where the settings file lives: `executablePath` + ".ini" when that file can be written (it
// exists writable, or its folder is writable), else `configHome`/tavrelo/tavrelo.ini, where
// an empty or relative `configHome` means `home`/.config.
std::string SettingsPathFor(std::string_view executablePath, std::string_view configHome,
                            std::string_view home);
// SettingsPathFor with $XDG_CONFIG_HOME and $HOME.
std::string SettingsPath(std::string_view executablePath);

}  // namespace tav::song
