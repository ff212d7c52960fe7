// SPDX-License-Identifier: GPL-3.0-or-later
// Reading every key of the settings file with its default and range, writing them in order.
#include "song/settings.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <initializer_list>
#include <system_error>

#include "song/ini_file.h"
#include "song/recent_files.h"
#include "song/text_table.h"

namespace tav::song {
namespace {

constexpr std::string_view Window = "WINDOW";
constexpr std::string_view TrackSection = "TRACK";
constexpr std::string_view PlaySection = "PLAYWINDOW";
constexpr std::string_view CopySection = "COPYWINDOW";
constexpr std::string_view DialogSection = "COMMONDIALOG";
constexpr std::string_view MidiSection = "STANDARD_MIDI_EXPORT";
constexpr std::string_view AudioSection = "AUDIO";
constexpr std::string_view AudioExportSection = "AUDIO_EXPORT";
// Text 60: the export's default title.
constexpr int DefaultTitleText = 60;

WindowPosition ReadPosition(const IniFile& ini, std::string_view section, WindowPosition def) {
    return {ini.GetInt(section, "left", def.left), ini.GetInt(section, "top", def.top)};
}

void StorePosition(IniFile& ini, std::string_view section, WindowPosition position) {
    ini.SetInt(section, "left", position.left);
    ini.SetInt(section, "top", position.top);
}

// Section and key come from the preference's PreferenceInfo, the same kind of record ReadSettings
// walks, so they are not spelled out a second time here.
void StorePreference(IniFile& ini, const Preferences& preferences, Preference preference) {
    const PreferenceInfo& info = InfoOf(preference);
    ini.SetInt(info.section, info.key, preferences.Get(preference));
}

// The value of `key` in lower case when it is one of `names`, else `fallback`.
std::string ReadName(const IniFile& ini, std::string_view section, std::string_view key,
                     std::initializer_list<std::string_view> names, const std::string& fallback) {
    // A missing key yields fallback, which then passes through the same check. Just the file's
    // value is lowered, so the entries of names must be in lower case: with the export formats
    // "FLAC" gives "flac", while "aiff" gives the fallback.
    std::string value = ini.GetString(section, key, fallback);
    // Shifts ASCII letters by hand ('A' is 65, 'a' is 97), so the result does not depend on the
    // locale.
    for (char& c : value)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    for (std::string_view name : names)
        if (value == name) return value;
    return fallback;
}

// The error_code overload reports a failed lookup as false instead of throwing, so an unreadable
// or missing path counts as no folder.
bool IsFolder(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

// True when a file at `path` could be written: it exists and is writable, or it does not
// exist and its folder is writable.
bool CanWrite(const std::string& path) {
    // An existing file decides the answer alone: if it is read-only the result is false, even when
    // its folder is writable.
    if (::access(path.c_str(), F_OK) == 0) return ::access(path.c_str(), W_OK) == 0;
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // A bare file name such as "app.ini" has an empty parent path; the file would land in the
    // current directory, so that is what gets tested.
    if (folder.empty()) folder = ".";
    return ::access(folder.c_str(), W_OK) == 0;
}

}  // namespace

std::string DefaultMidiAuthor(int year) { return "(C) AUTHOR xxxxx, " + std::to_string(year); }

int CurrentYear() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's own struct, so threads do not share a result buffer. If the
    // conversion fails, 1970 stands in.
    if (::localtime_r(&now, &local) == nullptr) return 1970;
    // tm_year counts from 1900: 125 means 2025.
    return local.tm_year + 1900;
}

// Author and title are the two defaults worked out at run time; the others are the member
// initialisers in the header.
Settings DefaultSettings(int year) {
    Settings settings;
    settings.midiExport.author = DefaultMidiAuthor(year);
    settings.midiExport.title = std::string(StringText(DefaultTitleText));
    return settings;
}

// Starts from a full copy of the defaults and overwrites it key by key. The untouched def supplies
// the fallback for the keys, so a missing one keeps its default. A new setting needs a line here
// and a matching one in StoreSettings, with the same section and key.
Settings ReadSettings(const IniFile& ini, int year) {
    const Settings def = DefaultSettings(year);
    Settings s = def;

    s.mainWindow.left = ini.GetInt(Window, "left", def.mainWindow.left);
    s.mainWindow.top = ini.GetInt(Window, "top", def.mainWindow.top);
    // The keys "right" and "bottom" carry width and height, not edges; StoreSettings writes them
    // the same way, and both sides must agree.
    s.mainWindow.width = ini.GetInt(Window, "right", def.mainWindow.width);
    s.mainWindow.height = ini.GetInt(Window, "bottom", def.mainWindow.height);
    s.mainWindow.windowState = ini.GetInt(Window, "WindowState", def.mainWindow.windowState);
    // Out-of-range numbers are pulled to the nearest bound instead of being dropped: 40 becomes 16
    // and 1 becomes 4.
    s.noteWidth =
        std::clamp(ini.GetInt(Window, "NoteWidth", def.noteWidth), MinNoteWidth, MaxNoteWidth);
    s.vpos = ini.GetInt(Window, "VPOS", def.vpos);
    s.currentThemePath = ini.GetString(Window, "CurrentThemePath", "");
    // A theme folder that was deleted or renamed since the last save is forgotten here, so later
    // code sees either an empty path or one that was a folder at this moment.
    if (!s.currentThemePath.empty() && !IsFolder(s.currentThemePath)) s.currentThemePath.clear();

    for (const PreferenceInfo& info : PreferenceTable()) {
        const int value = ini.GetInt(info.section, info.key, info.defaultValue);
        // The slot is picked by the enum value, not by the position in the table, so the table may
        // be in a different order from the enum.
        s.preferences[static_cast<size_t>(info.preference)] = value != 0 ? 1 : 0;
    }

    s.trackWindow = ReadPosition(ini, TrackSection, def.trackWindow);
    s.playWindow = ReadPosition(ini, PlaySection, def.playWindow);
    s.copyWindow = ReadPosition(ini, CopySection, def.copyWindow);
    s.copyWindowShow = ini.GetInt(CopySection, "show", def.copyWindowShow) != 0 ? 1 : 0;

    s.commonDialog.left = ini.GetInt(DialogSection, "left", def.commonDialog.left);
    s.commonDialog.top = ini.GetInt(DialogSection, "top", def.commonDialog.top);
    s.commonDialog.right = ini.GetInt(DialogSection, "right", def.commonDialog.right);
    s.commonDialog.bottom = ini.GetInt(DialogSection, "bottom", def.commonDialog.bottom);

    s.midiExport.repeat =
        std::clamp(ini.GetInt(MidiSection, "Repeat", def.midiExport.repeat), MinRepeat, MaxRepeat);
    // The length limit applies on reading; StoreSettings writes Author and Title as it finds them.
    s.midiExport.author =
        ini.GetString(MidiSection, "Author", def.midiExport.author, MaxMidiTextLength);
    s.midiExport.title =
        ini.GetString(MidiSection, "Title", def.midiExport.title, MaxMidiTextLength);

    s.audio.api = ini.GetString(AudioSection, "Api", def.audio.api);
    s.audio.frames = std::clamp(ini.GetInt(AudioSection, "Frames", def.audio.frames),
                                MinAudioFrames, MaxAudioFrames);
    s.audio.resampler = ReadName(ini, AudioSection, "Resampler", {"linear", "sinc"}, def.audio.resampler);

    const AudioExportDefaults& e = def.audioExport;
    s.audioExport.format = ReadName(ini, AudioExportSection, "Format", {"wav", "flac", "ogg", "mp3"}, e.format);
    s.audioExport.bits = ReadName(ini, AudioExportSection, "Bits", {"16", "24", "32f"}, e.bits);
    s.audioExport.resampler = ReadName(ini, AudioExportSection, "Resampler", {"linear", "sinc"}, e.resampler);
    s.audioExport.normalize = ini.GetInt(AudioExportSection, "Normalize", e.normalize) != 0 ? 1 : 0;
    s.audioExport.sampleRate = std::clamp(ini.GetInt(AudioExportSection, "SampleRate", e.sampleRate),
                                          MinExportRate, MaxExportRate);
    return s;
}

// The calls follow the key order given in the header, which is why the preferences are stored in
// groups between other window keys and VPOS comes after the recent files. Values are written as
// they stand: ranges and names are enforced by ReadSettings on the next start, not here.
void StoreSettings(const Settings& settings, const Preferences& preferences,
                   const RecentFiles& recent, IniFile& ini) {
    ini.SetInt(Window, "left", settings.mainWindow.left);
    ini.SetInt(Window, "top", settings.mainWindow.top);
    ini.SetInt(Window, "right", settings.mainWindow.width);
    ini.SetInt(Window, "bottom", settings.mainWindow.height);
    ini.SetInt(Window, "WindowState", settings.mainWindow.windowState);
    // These lists name the preferences one by one, while ReadSettings loops over the whole table.
    // A preference added to the table must also be added to a list here, or its value will not be
    // stored.
    for (Preference p : {Preference::GridMode, Preference::AlwaysCurrent, Preference::DrawDouble,
                         Preference::DragMode, Preference::EnablePressNoteStretch,
                         Preference::EnablePlaying, Preference::QuitMessage,
                         Preference::SlideOverlapNoteMode})
        StorePreference(ini, preferences, p);
    ini.SetInt(Window, "NoteWidth", settings.noteWidth);
    for (Preference p : {Preference::NoteEnlarge, Preference::Metronome, Preference::SmoothScroll})
        StorePreference(ini, preferences, p);
    ini.SetString(Window, "CurrentThemePath", settings.currentThemePath);

    StorePosition(ini, TrackSection, settings.trackWindow);
    StorePosition(ini, PlaySection, settings.playWindow);
    StorePosition(ini, CopySection, settings.copyWindow);
    ini.SetInt(CopySection, "show", settings.copyWindowShow);

    ini.SetInt(DialogSection, "left", settings.commonDialog.left);
    ini.SetInt(DialogSection, "top", settings.commonDialog.top);
    ini.SetInt(DialogSection, "right", settings.commonDialog.right);
    ini.SetInt(DialogSection, "bottom", settings.commonDialog.bottom);

    ini.SetInt(MidiSection, "Repeat", settings.midiExport.repeat);
    ini.SetString(MidiSection, "Author", settings.midiExport.author);
    ini.SetString(MidiSection, "Title", settings.midiExport.title);

    // Kept apart from the lists above because its place in the order is after the MIDI export
    // keys.
    StorePreference(ini, preferences, Preference::Autosave);

    recent.WriteRecentFiles(ini);

    ini.SetInt(Window, "VPOS", settings.vpos);

    ini.SetString(AudioSection, "Api", settings.audio.api);
    ini.SetInt(AudioSection, "Frames", settings.audio.frames);
    ini.SetString(AudioSection, "Resampler", settings.audio.resampler);

    ini.SetString(AudioExportSection, "Format", settings.audioExport.format);
    ini.SetString(AudioExportSection, "Bits", settings.audioExport.bits);
    ini.SetString(AudioExportSection, "Resampler", settings.audioExport.resampler);
    ini.SetInt(AudioExportSection, "Normalize", settings.audioExport.normalize);
    ini.SetInt(AudioExportSection, "SampleRate", settings.audioExport.sampleRate);
}

// Loads the present file first and stores over it, so sections this program does not write survive
// the save. For the keys it does write, the values in memory win over edits made to the file in
// the meantime.
bool WriteSettings(const Settings& settings, const Preferences& preferences,
                   const RecentFiles& recent, const std::string& path) {
    IniFile ini = IniFile::Load(path);
    StoreSettings(settings, preferences, recent, ini);
    return ini.Save(path);
}

// Tries the place beside the program first, then the user's configuration folder. For
// "/opt/app/tav" the first choice is "/opt/app/tav.ini"; if that cannot be written and configHome
// is "/cfg", the result is "/cfg/tavrelo/tavrelo.ini". With neither a usable configHome nor a
// home, it falls back to the path beside the program even though that is not writable.
std::string SettingsPathFor(std::string_view executablePath, std::string_view configHome,
                            std::string_view home) {
    const std::string beside = std::string(executablePath) + ".ini";
    // An empty executable path would turn beside into plain ".ini" in the current directory, so it
    // is never accepted at this point.
    if (!executablePath.empty() && CanWrite(beside)) return beside;
    std::filesystem::path base;
    if (!configHome.empty() && configHome.front() == '/')
        base = std::filesystem::path(configHome);
    else if (!home.empty())
        base = std::filesystem::path(home) / ".config";
    else
        return beside;
    // Forms the path text and no more; the folder is neither created nor tested for writing.
    return (base / "tavrelo" / "tavrelo.ini").string();
}

std::string SettingsPath(std::string_view executablePath) {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // getenv returns null for an unset variable, and a string_view must not be built from null, so
    // unset is passed on as empty.
    return SettingsPathFor(executablePath, configHome ? configHome : "", home ? home : "");
}

}  // namespace tav::song
