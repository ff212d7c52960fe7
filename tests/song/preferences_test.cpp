// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the preference setters: toggling, check marks, follow-ups and command numbers.
#include "song/preferences.h"

#include <gtest/gtest.h>

#include "support/recording_host.h"

namespace tav::song {
namespace {

using Calls = std::vector<std::string>;

// Drives the preference setters and compares the stored flag, the returned value and the exact
// order of host calls. A setter takes 0, 1 or -1 for a toggle, ticks or clears its menu item, asks
// for a redraw where the flag needs one and then refreshes the toolbar indicators; the
// note-enlarge setter stops after the menu item. ApplyAll sends a whole array of flags through the
// same setters, and PreferenceForCommand goes the other way, from a command number to its flag.
TEST(Preferences, StartAtTheirDefaults) {
    const Preferences p;
    EXPECT_EQ(p.Values(), (PreferenceValues{0, 0, 1, 1, 1, 1, 1, 1, 1, 0, 1, 0}));
    EXPECT_EQ(p.gridMode, 0);
    EXPECT_EQ(p.drawDouble, 1);
    EXPECT_EQ(p.autosave, 0);
}

TEST(Preferences, ToggleTwiceRestoresAndRedrawsEachTime) {
    Preferences p;
    test::RecordingHost host;
    EXPECT_EQ(p.SetDrawDouble(-1, host), 0);
    EXPECT_EQ(p.SetDrawDouble(-1, host), 1);
    EXPECT_EQ(p.drawDouble, 1);
    // The flag starts at 1, so the first toggle clears it. It is not one of the toolbar flags,
    // which is why the indicators read 001 both times.
    EXPECT_EQ(host.calls, (Calls{"check 40121 off", "redraw", "indicators 001", "check 40121 on",
                                 "redraw", "indicators 001"}));
}

TEST(Preferences, IndicatorsShowTheThreeToolbarFlags) {
    Preferences p;
    test::RecordingHost host;
    p.SetGridMode(1, host);
    p.SetAlwaysCurrent(-1, host);
    p.SetDragMode(0, host);
    // The digits stand for always-current, grid mode and drag mode, in that order. The defaults
    // give 001; grid mode on makes 011, always-current on makes 111, and drag mode off makes 110.
    EXPECT_EQ(host.calls, (Calls{"check 40114 on", "indicators 011", "check 40118 on",
                                 "indicators 111", "check 40139 off", "redraw", "indicators 110"}));
}

TEST(Preferences, NoteEnlargeSkipsTheToolbarRefresh) {
    Preferences p;
    test::RecordingHost host;
    p.SetNoteEnlarge(-1, host);
    EXPECT_EQ(p.noteEnlarge, 0);
    EXPECT_EQ(host.calls, Calls{"check 40286 off"});
}

TEST(Preferences, EachSetterHasItsMenuItemAndFollowUps) {
    // One row for each setter: the member pointer to call, the menu item it must tick, and whether
    // a redraw comes between the tick and the indicators.
    struct Case {
        int (Preferences::*setter)(int, Host&);
        int command;
        bool redraws;
    };
    const Case cases[] = {
        {&Preferences::SetEnablePressNoteStretch, 40287, true},
        {&Preferences::SetSlideOverlapNoteMode, 40251, true},
        {&Preferences::SetEnablePlaying, 40143, false},
        {&Preferences::SetQuitMessage, 40144, false},
        {&Preferences::SetMetronome, 40289, false},
        {&Preferences::SetSmoothScroll, 40291, false},
        {&Preferences::SetAutosave, 40255, false},
    };
    for (const Case& c : cases) {
        // A fresh object for each row keeps the toolbar flags at their defaults, so the expected
        // indicators stay 001. Some flags, such as QuitMessage, are already 1 here, and their
        // setter still makes every call.
        Preferences p;
        test::RecordingHost host;
        (p.*c.setter)(1, host);
        Calls want{"check " + std::to_string(c.command) + " on"};
        if (c.redraws) want.push_back("redraw");
        want.push_back("indicators 001");
        EXPECT_EQ(host.calls, want) << c.command;
    }
}

TEST(Preferences, OnlyZeroAndOneAreStored) {
    Preferences p;
    test::RecordingHost host;
    // The return value is the stored flag, not the argument: 5 comes back as 1, so the toggle that
    // follows has an exact 1 to turn into 0.
    EXPECT_EQ(p.SetMetronome(5, host), 1);
    EXPECT_EQ(p.SetMetronome(-1, host), 0) << "a toggle after an odd value gives off";
    EXPECT_EQ(p.SetMetronome(-7, host), 1);
    EXPECT_EQ(p.SetMetronome(0, host), 0);
}

TEST(Preferences, ApplyAllSetsEveryFlagThroughItsSetter) {
    Preferences p;
    test::RecordingHost host;
    PreferenceValues values{};
    values.fill(0);
    // The array is indexed by the Preference enum, so the order of the enum decides which setter
    // receives which value.
    values[static_cast<size_t>(Preference::Autosave)] = 1;
    p.ApplyAll(values, host);
    EXPECT_EQ(p.Values(), values);
    EXPECT_TRUE(host.Called("check 40255 on"));
    EXPECT_TRUE(host.Called("check 40291 off"));
    // Redraws and indicator refreshes are mixed in with the menu calls, so only the entries
    // starting with "check " are counted: one for each flag.
    EXPECT_EQ(std::count_if(host.calls.begin(), host.calls.end(),
                            [](const std::string& c) { return c.rfind("check ", 0) == 0; }),
              PreferenceCount);
}

TEST(Preferences, MenuItemsAndAcceleratorsFindTheirFlag) {
    // Where a flag has two numbers, the first is the item its setter ticks, as the tests above
    // show for 40114 or 40251; the second leads to the same flag.
    const std::pair<int, Preference> cases[] = {
        {40114, Preference::GridMode},      {40115, Preference::GridMode},
        {40118, Preference::AlwaysCurrent}, {40119, Preference::AlwaysCurrent},
        {40121, Preference::DrawDouble},    {40122, Preference::DrawDouble},
        {40139, Preference::DragMode},      {40140, Preference::DragMode},
        {40251, Preference::SlideOverlapNoteMode}, {40280, Preference::SlideOverlapNoteMode},
        {40287, Preference::EnablePressNoteStretch},
        {40288, Preference::EnablePressNoteStretch},
        {40143, Preference::EnablePlaying}, {40144, Preference::QuitMessage},
        {40286, Preference::NoteEnlarge},   {40289, Preference::Metronome},
        {40291, Preference::SmoothScroll},  {40255, Preference::Autosave},
    };
    for (const auto& [command, want] : cases) {
        Preference found{};
        ASSERT_TRUE(Preferences::PreferenceForCommand(command, found)) << command;
        EXPECT_EQ(found, want) << command;
    }
    Preference unused{};
    // 40124 is the first entry of the recent-files menu, so the lookup must refuse it.
    EXPECT_FALSE(Preferences::PreferenceForCommand(40124, unused));
}

}  // namespace
}  // namespace tav::song
