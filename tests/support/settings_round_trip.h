// SPDX-License-Identifier: GPL-3.0-or-later
// The settings round trip: what the reader takes from a file reads the same after the writer
// has stored it and the file is read again. Shared by the property test and the fuzzer.
#pragma once
#include <string>
#include <string_view>

#include "song/host.h"
#include "song/ini_file.h"
#include "song/preferences.h"
#include "song/recent_files.h"
#include "song/settings.h"

namespace tav::test {

// Everything a start of the program takes from a settings file.
struct ReadBack {
    song::Settings settings;
    std::string recent[song::RecentFileCount];
    bool operator==(const ReadBack& other) const {
        for (int i = 0; i < song::RecentFileCount; ++i)
            if (recent[i] != other.recent[i]) return false;
        return settings == other.settings;
    }
};

inline ReadBack ReadBackFrom(const song::IniFile& ini, song::RecentFiles& recent) {
    song::Host host;
    ReadBack r;
    r.settings = song::ReadSettings(ini, 2024);
    recent.ReadRecentFiles(ini, host);
    for (int i = 0; i < song::RecentFileCount; ++i) r.recent[i] = recent.Slot(i);
    return r;
}

// Reads text as a start would, stores it back as an exit would and reads the result again.
// True when both reads agree; `written` gets the text written.
inline bool SettingsSurviveRoundTrip(std::string_view text, std::string* written = nullptr) {
    song::Host host;
    song::IniFile ini = song::IniFile::Parse(text);
    song::RecentFiles recent;
    const ReadBack first = ReadBackFrom(ini, recent);
    song::Preferences preferences;
    preferences.ApplyAll(first.settings.preferences, host);
    song::StoreSettings(first.settings, preferences, recent, ini);
    const std::string again = ini.Text();
    if (written != nullptr) *written = again;
    song::RecentFiles recentAgain;
    const ReadBack second = ReadBackFrom(song::IniFile::Parse(again), recentAgain);
    return first == second;
}

}  // namespace tav::test
