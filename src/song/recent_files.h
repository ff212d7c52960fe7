// SPDX-License-Identifier: GPL-3.0-or-later
// RecentFiles: the ten most recent song paths of the File menu and their menu labels.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace tav::song {

class Host;
class IniFile;

inline constexpr int RecentFileCount = 10;
// Menu items of slots 0..9 are FirstRecentCommand + slot.
inline constexpr int FirstRecentCommand = 40124;
inline constexpr int ClearRecentFilesCommand = 40134;
inline constexpr int RecentFilesHeadingCommand = 40135;
// Ctrl+Shift+Home: acts as the first recent file.
inline constexpr int FirstRecentAccelerator = 40137;
// The text of an empty slot, in memory and in the settings file.
inline constexpr std::string_view EmptyRecentSlot = "@";
inline constexpr std::string_view RecentSection = "Recent";

// The settings key of a slot: "File1".."File9" for slots 0..8, "File0" for slot 9.
std::string RecentFileKey(int slot);
// The menu label of a slot holding `text`: two spaces, "&", the digit (slot + 1) mod 10, a
// space and the part of `text` after its last "/"; slot 0 ends with "\tCtrl+Shift+Home".
std::string RecentMenuLabel(int slot, std::string_view text);
// Gives menu item FirstRecentCommand + slot its label and grey state; other slots do nothing.
void SetRecentMenuItem(Host& host, int slot, std::string_view text, bool greyed);

// The list, slot 0 the most recent. UI thread.
class RecentFiles {
public:
    RecentFiles();

    // Slot `slot` (0..9); EmptyRecentSlot for an empty one or a slot outside the list.
    const std::string& Slot(int slot) const;
    bool IsEmpty(int slot) const;

    // Puts `path` into slot 0: a path already in the list (compared byte for byte) moves up,
    // a new one pushes slot 9 out. Then RefreshRecentMenu.
    void AddRecentFile(std::string_view path, Host& host);
    // Empties every slot, then RefreshRecentMenu.
    void Clear(Host& host);
    // Labels every menu item: "(none)" greyed for an empty slot, the path enabled otherwise.
    void RefreshRecentMenu(Host& host) const;

    // Reads every slot from section "Recent" (default "@"), then labels the menu items.
    void ReadRecentFiles(const IniFile& ini, Host& host);
    // Stores every slot under its key, "@" for an empty slot.
    void WriteRecentFiles(IniFile& ini) const;

    // The data side of choosing slot `slot`: false when the slot is outside 0..9 or `probe`
    // refuses its path (an empty slot is probed as "@" and so fails); otherwise `songPath`
    // becomes the slot's path. The caller shows text 64 / caption 14 on false.
    bool OpenRecentFile(int slot, const std::function<bool(const std::string&)>& probe,
                        std::string& songPath) const;

private:
    std::array<std::string, RecentFileCount> slots_;
};

// The Clear Recent Files command: asks text 35 / caption 7 (OK/Cancel, Cancel the default).
// OK empties the list and shows text 26 / caption 36; Cancel shows text 3 / caption 36.
// Returns true when the list was cleared. The settings file is written only at quit.
bool ClearRecentFiles(RecentFiles& recent, Host& host);

}  // namespace tav::song
