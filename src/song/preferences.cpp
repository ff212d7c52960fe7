// SPDX-License-Identifier: GPL-3.0-or-later
// The table of the twelve preferences and their common setter.
#include "song/preferences.h"

#include "song/host.h"

namespace tav::song {
namespace {

// Ties each preference to its settings key, default value and menu command, and passes changes
// through one setter. A command number is turned into a Preference by PreferenceForCommand; Set
// then stores the new state and tells the host. Table order and enum values must agree, because
// InfoOf uses the enum as an index and the loops cast indexes back to Preference.
constexpr std::string_view Window = "WINDOW";

// Order matches Preference.
constexpr std::array<PreferenceInfo, PreferenceCount> Table = {{
    {Preference::GridMode, Window, "GridMode", 0, 40114, false, true},
    {Preference::AlwaysCurrent, Window, "AlwaysCurrent", 0, 40118, false, true},
    {Preference::DrawDouble, Window, "DrawDouble", 1, 40121, true, true},
    {Preference::DragMode, Window, "DragMode", 1, 40139, true, true},
    {Preference::EnablePressNoteStretch, Window, "EnablePressNoteStretch", 1, 40287, true, true},
    {Preference::EnablePlaying, Window, "EnablePlaying", 1, 40143, false, true},
    {Preference::QuitMessage, Window, "QuitMessage", 1, 40144, false, true},
    {Preference::SlideOverlapNoteMode, Window, "SlideOverlapNoteMode", 1, 40251, true, true},
    {Preference::NoteEnlarge, Window, "NoteEnlarge", 1, 40286, false, false},
    {Preference::Metronome, Window, "Metronome", 0, 40289, false, true},
    {Preference::SmoothScroll, Window, "SmoothScroll", 1, 40291, false, true},
    {Preference::Autosave, "INIT_PAN_VOL", "autosave", 0, 40255, false, true},
}};

// Accelerators that send their own numbers to the same setters.
struct CommandAlias {
    int command;
    Preference preference;
};
// Only PreferenceForCommand reads these numbers. Set checks the menu item under the number in
// Table, whichever command arrived.
constexpr std::array<CommandAlias, 6> Aliases = {{
    {40115, Preference::GridMode},
    {40119, Preference::AlwaysCurrent},
    {40122, Preference::DrawDouble},
    {40140, Preference::DragMode},
    {40280, Preference::SlideOverlapNoteMode},
    {40288, Preference::EnablePressNoteStretch},
}};

}  // namespace

const std::array<PreferenceInfo, PreferenceCount>& PreferenceTable() { return Table; }

// There is no range check, so the argument must be one of the enum values that Table covers.
const PreferenceInfo& InfoOf(Preference preference) {
    return Table[static_cast<size_t>(preference)];
}

PreferenceValues DefaultPreferenceValues() {
    PreferenceValues values{};
    for (size_t i = 0; i < Table.size(); ++i) values[i] = Table[i].defaultValue;
    return values;
}

// Fills the fields without a host, so menu marks and indicators first follow when Set or ApplyAll
// runs.
Preferences::Preferences() {
    const PreferenceValues defaults = DefaultPreferenceValues();
    for (size_t i = 0; i < defaults.size(); ++i)
        Flag(static_cast<Preference>(i)) = defaults[i];
}

// Returns the field itself, so an assignment to the result changes the preference directly,
// without the host updates that Set makes. Autosave leaves the switch for the last return, which
// gives the function a result on every path.
int& Preferences::Flag(Preference preference) {
    switch (preference) {
        case Preference::GridMode: return gridMode;
        case Preference::AlwaysCurrent: return alwaysCurrent;
        case Preference::DrawDouble: return drawDouble;
        case Preference::DragMode: return dragMode;
        case Preference::EnablePressNoteStretch: return enablePressNoteStretch;
        case Preference::EnablePlaying: return enablePlaying;
        case Preference::QuitMessage: return quitMessage;
        case Preference::SlideOverlapNoteMode: return slideOverlapNoteMode;
        case Preference::NoteEnlarge: return noteEnlarge;
        case Preference::Metronome: return metronome;
        case Preference::SmoothScroll: return smoothScroll;
        case Preference::Autosave: break;
    }
    return autosave;
}

const int& Preferences::Flag(Preference preference) const {
    // The other overload just selects a field and writes nothing, so the cast spares a second
    // switch; the result is const again.
    return const_cast<Preferences*>(this)->Flag(preference);
}

int Preferences::Get(Preference preference) const { return Flag(preference); }

PreferenceValues Preferences::Values() const {
    PreferenceValues values{};
    for (size_t i = 0; i < values.size(); ++i) values[i] = Get(static_cast<Preference>(i));
    return values;
}

int Preferences::Set(Preference preference, int v, Host& host) {
    // A v of -1 toggles, which relies on the flag being 0 or 1: 1 - 0 is 1 and 1 - 1 is 0. Other
    // values store their truth, so 5 becomes 1.
    int& flag = Flag(preference);
    // Only 0 and 1 are kept, so a later toggle always gives the other state.
    const int value = v == -1 ? 1 - flag : (v != 0 ? 1 : 0);
    // Stored before the host calls, because ShowIndicators is handed the fields themselves and
    // must get the new state.
    flag = value;
    const PreferenceInfo& info = InfoOf(preference);
    host.CheckMenuItem(info.command, value != 0);
    if (info.redrawsView) host.RedrawView();
    if (info.refreshesIndicators) host.ShowIndicators(alwaysCurrent, gridMode, dragMode);
    return value;
}

void Preferences::ApplyAll(const PreferenceValues& values, Host& host) {
    // Each value goes through Set, with its own menu and view updates. A -1 among them would
    // toggle the current state instead of setting one.
    for (size_t i = 0; i < values.size(); ++i) Set(static_cast<Preference>(i), values[i], host);
}

// On false, preference is left unchanged.
bool Preferences::PreferenceForCommand(int command, Preference& preference) {
    for (const PreferenceInfo& info : Table)
        if (info.command == command) {
            preference = info.preference;
            return true;
        }
    // Reached when no Table entry has the number: 40115 is found here and gives GridMode, just as
    // 40114 does above.
    for (const CommandAlias& alias : Aliases)
        if (alias.command == command) {
            preference = alias.preference;
            return true;
        }
    return false;
}

}  // namespace tav::song
