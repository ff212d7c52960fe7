// SPDX-License-Identifier: GPL-3.0-or-later
// The recent-files list: adding, clearing, menu labels and its section of the settings file.
#include "song/recent_files.h"

#include "song/host.h"
#include "song/ini_file.h"
#include "song/text_table.h"

namespace tav::song {
namespace {

// Text 76 "(none)" labels an empty slot.
constexpr int NoneText = 76;

// Guards the slot numbers that callers pass in; the loops over the whole list index slots_
// directly.
bool ValidSlot(int slot) { return slot >= 0 && slot < RecentFileCount; }

}  // namespace

std::string RecentFileKey(int slot) {
    return "File" + std::to_string((slot + 1) % RecentFileCount);
}

// The name starts after the last slash, and text without one is used whole, which is how "(none)"
// comes through intact. For slot 1, "/songs/a/tune" gives "  &2 tune".
std::string RecentMenuLabel(int slot, std::string_view text) {
    const size_t slash = text.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? text : text.substr(slash + 1);
    std::string label = "  &";
    label += static_cast<char>('0' + (slot + 1) % RecentFileCount);
    label += ' ';
    label += name;
    if (slot == 0) label += "\tCtrl+Shift+Home";
    return label;
}

// The range check matters because the next command follows the ten slots directly: slot 10 would
// give 40124 + 10 = 40134, the Clear Recent Files item.
void SetRecentMenuItem(Host& host, int slot, std::string_view text, bool greyed) {
    if (!ValidSlot(slot)) return;
    host.SetMenuItemText(FirstRecentCommand + slot, RecentMenuLabel(slot, text));
    host.EnableMenuItem(FirstRecentCommand + slot, !greyed);
}

RecentFiles::RecentFiles() { slots_.fill(std::string(EmptyRecentSlot)); }

const std::string& RecentFiles::Slot(int slot) const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string empty(EmptyRecentSlot);
    return ValidSlot(slot) ? slots_[static_cast<size_t>(slot)] : empty;
}

// Also true for a slot outside the list, since Slot answers with the same marker there.
bool RecentFiles::IsEmpty(int slot) const { return Slot(slot) == EmptyRecentSlot; }

void RecentFiles::AddRecentFile(std::string_view path, Host& host) {
    // Starting from the last slot lets a new path take the same route as one found there: slot 9
    // is overwritten.
    int found = RecentFileCount - 1;
    for (int i = 0; i < RecentFileCount; ++i)
        if (slots_[static_cast<size_t>(i)] == path) {
            found = i;
            break;
        }
    // Runs downwards so that each entry is moved on before its slot is overwritten. With A, B, C,
    // D, adding C gives found = 2 and then C, A, B, D; entries past the found slot stay put.
    for (int k = found; k > 0; --k)
        slots_[static_cast<size_t>(k)] = std::move(slots_[static_cast<size_t>(k - 1)]);
    slots_[0] = std::string(path);
    RefreshRecentMenu(host);
}

void RecentFiles::Clear(Host& host) {
    slots_.fill(std::string(EmptyRecentSlot));
    RefreshRecentMenu(host);
}

void RecentFiles::RefreshRecentMenu(Host& host) const {
    for (int i = 0; i < RecentFileCount; ++i) {
        if (IsEmpty(i))
            SetRecentMenuItem(host, i, StringText(NoneText), true);
        else
            SetRecentMenuItem(host, i, slots_[static_cast<size_t>(i)], false);
    }
}

// Fills the slots directly rather than through AddRecentFile, so the stored order is kept.
void RecentFiles::ReadRecentFiles(const IniFile& ini, Host& host) {
    for (int i = 0; i < RecentFileCount; ++i) {
        std::string path = ini.GetString(RecentSection, RecentFileKey(i), EmptyRecentSlot);
        // An empty value is no file, like the "@" the file normally holds.
        slots_[static_cast<size_t>(i)] = path.empty() ? std::string(EmptyRecentSlot) : std::move(path);
    }
    RefreshRecentMenu(host);
}

void RecentFiles::WriteRecentFiles(IniFile& ini) const {
    for (int i = 0; i < RecentFileCount; ++i)
        ini.SetString(RecentSection, RecentFileKey(i), slots_[static_cast<size_t>(i)]);
}

bool RecentFiles::OpenRecentFile(int slot, const std::function<bool(const std::string&)>& probe,
                                 std::string& songPath) const {
    if (!ValidSlot(slot)) return false;
    const std::string& path = slots_[static_cast<size_t>(slot)];
    // An empty probe counts as a refusal, since calling an empty std::function throws. On any
    // refusal songPath keeps its old value.
    if (!probe || !probe(path)) return false;
    songPath = path;
    return true;
}

bool ClearRecentFiles(RecentFiles& recent, Host& host) {
    const MessageAnswer answer =
        host.ShowMessage(35, 7, MessageOkCancel | MessageQuestion | MessageDefaultButton2);
    // Any answer but OK leaves the list as it was.
    if (answer != AnswerOk) {
        host.ShowMessage(3, 36, MessageOk);
        return false;
    }
    recent.Clear(host);
    host.ShowMessage(26, 36, MessageOk);
    return true;
}

}  // namespace tav::song
