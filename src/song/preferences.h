// SPDX-License-Identifier: GPL-3.0-or-later
// Preferences: the twelve on/off flags of the Preferences menu with their setters.
#pragma once
#include <array>
#include <string_view>

namespace tav::song {

class Host;

// The twelve flags, in the order their keys stand in the settings file.
enum class Preference : int {
    GridMode,
    AlwaysCurrent,
    DrawDouble,
    DragMode,
    EnablePressNoteStretch,
    EnablePlaying,
    QuitMessage,
    SlideOverlapNoteMode,
    NoteEnlarge,
    Metronome,
    SmoothScroll,
    Autosave,
};
inline constexpr int PreferenceCount = 12;

// What belongs to one flag: where it is stored, its default and its menu item.
struct PreferenceInfo {
    Preference preference;
    std::string_view section;  // settings section
    std::string_view key;      // settings key
    int defaultValue;          // 0 or 1
    int command;               // menu item that shows the check mark
    bool redrawsView;          // the setter redraws the piano roll
    bool refreshesIndicators;  // the setter refreshes the edit toolbar's indicators
};

// The facts of every flag, indexed by Preference.
const std::array<PreferenceInfo, PreferenceCount>& PreferenceTable();
const PreferenceInfo& InfoOf(Preference preference);

// Values of all twelve flags, indexed by Preference (e.g. as read from the settings file).
using PreferenceValues = std::array<int, PreferenceCount>;
PreferenceValues DefaultPreferenceValues();

// The twelve flags. Each is 0 or 1. UI thread only: written through the setters, read where
// needed; the sound engine keeps its own copy of what its ticks read (handed over by the editor).
class Preferences {
public:
    Preferences();

    int gridMode = 0;
    int alwaysCurrent = 0;
    int drawDouble = 0;
    int dragMode = 0;
    int enablePressNoteStretch = 0;
    int enablePlaying = 0;
    int quitMessage = 0;
    int slideOverlapNoteMode = 0;
    int noteEnlarge = 0;
    int metronome = 0;
    int smoothScroll = 0;
    int autosave = 0;

    // The setters. v = -1 toggles the flag; any other v sets it (0 turns it off, anything else
    // on). Each keeps its menu check mark in step, then does its follow-ups through `host`:
    // a redraw for DrawDouble, DragMode, SlideOverlapNoteMode and EnablePressNoteStretch, and
    // the edit toolbar's indicators for all but NoteEnlarge. Returns the new value. UI thread.
    int SetGridMode(int v, Host& host) { return Set(Preference::GridMode, v, host); }
    int SetAlwaysCurrent(int v, Host& host) { return Set(Preference::AlwaysCurrent, v, host); }
    int SetDrawDouble(int v, Host& host) { return Set(Preference::DrawDouble, v, host); }
    int SetDragMode(int v, Host& host) { return Set(Preference::DragMode, v, host); }
    int SetEnablePressNoteStretch(int v, Host& host) {
        return Set(Preference::EnablePressNoteStretch, v, host);
    }
    int SetEnablePlaying(int v, Host& host) { return Set(Preference::EnablePlaying, v, host); }
    int SetQuitMessage(int v, Host& host) { return Set(Preference::QuitMessage, v, host); }
    int SetSlideOverlapNoteMode(int v, Host& host) {
        return Set(Preference::SlideOverlapNoteMode, v, host);
    }
    int SetNoteEnlarge(int v, Host& host) { return Set(Preference::NoteEnlarge, v, host); }
    int SetMetronome(int v, Host& host) { return Set(Preference::Metronome, v, host); }
    int SetSmoothScroll(int v, Host& host) { return Set(Preference::SmoothScroll, v, host); }
    int SetAutosave(int v, Host& host) { return Set(Preference::Autosave, v, host); }

    // The setter of any flag, as above.
    int Set(Preference preference, int v, Host& host);
    // Applies all twelve values through their setters (start-up).
    void ApplyAll(const PreferenceValues& values, Host& host);
    // The flag's current value.
    int Get(Preference preference) const;
    PreferenceValues Values() const;

    // The flag whose menu item or accelerator is `command` (40114/40115 GridMode, 40118/40119
    // AlwaysCurrent, 40121/40122 DrawDouble, 40139/40140 DragMode, 40251/40280
    // SlideOverlapNoteMode, 40287/40288 EnablePressNoteStretch and the single items of the
    // others); false for any other command.
    static bool PreferenceForCommand(int command, Preference& preference);

private:
    int& Flag(Preference preference);
    const int& Flag(Preference preference) const;
};

}  // namespace tav::song
