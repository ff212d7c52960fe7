// SPDX-License-Identifier: GPL-3.0-or-later
// The playing keyboard: keys by physical position, octave keys, twins, auto-repeat and playback blocking.
#include <gtest/gtest.h>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "editor/playing_keyboard.h"
#include "editor/switch_port.h"
#include "editor/workspace.h"
#include "sound/instrument_source.h"
#include "sound/sound_engine.h"
#include "support/recording_host.h"

using namespace tav;
using namespace tav::editor;

namespace {

// Physical codes of a few keys.
constexpr int KeyZ = 44;
constexpr int KeyX = 45;
constexpr int KeyS = 31;
constexpr int KeyA = 30;  // plays nothing
constexpr int KeyBesideEnter = 43;

// Records the keyboard's notes as "start KEY TRACK FREQUENCY TWIN" and "stop KEY TRACK TWIN";
// transport goes to the engine a test attaches.
struct RecordingSound : test::SwitchPort {
    std::vector<std::string> calls;
    void StartKeyNote(int track, int key, int frequency, int twin) override {
        calls.push_back("start " + std::to_string(key) + " " + std::to_string(track) + " " +
                        std::to_string(frequency) + " " + std::to_string(twin));
    }
    void StopKeyNote(int track, int key, int twin) override {
        calls.push_back("stop " + std::to_string(key) + " " + std::to_string(track) + " " + std::to_string(twin));
    }
    void StopAllNotes() override { calls.push_back("stop all"); }
};

struct NoInstruments : sound::InstrumentSource {
    std::span<const std::uint8_t> Find(std::string_view) const override { return {}; }
};

struct Keys {
    RecordingSound sound;
    Workspace ws{sound};
    test::RecordingHost host;
    PlayingKeyboard keyboard{ws, host};

    std::string Last() const { return sound.calls.empty() ? std::string() : sound.calls.back(); }
};

}  // namespace

class PlayingKeyboardTest : public ::testing::Test {
protected:
    std::unique_ptr<Keys> k;
    void SetUp() override {
        k = std::make_unique<Keys>();
    }
    void TearDown() override {
        k->sound.Detach();
        k.reset();
    }
};

TEST_F(PlayingKeyboardTest, tableHoldsTheTwoBottomRows) {
    const PlayKeyTableType& table = PlayKeyTable();
    // Bottom row white keys, the row above the black ones, by position.
    const std::pair<int, int> keys[] = {{44, 33}, {31, 34}, {45, 35}, {46, 36}, {33, 37}, {47, 38}, {34, 39},
                                        {48, 40}, {49, 41}, {36, 42}, {50, 43}, {37, 44}, {51, 45}, {38, 46},
                                        {52, 47}, {53, 48}, {40, 49}, {89, 50}, {43, 51}};
    int playing = 0;
    for (int code = 0; code < PhysicalKeyCount; ++code)
        if (table[static_cast<std::size_t>(code)] != NoPlayKey) ++playing;
    EXPECT_EQ(playing, 19);
    for (auto [code, key] : keys) EXPECT_EQ(int(table[static_cast<std::size_t>(code)]), key);
    EXPECT_EQ(int(table[KeyA]), NoPlayKey);
    EXPECT_EQ(int(table[PhysicalTab]), NoPlayKey);
}

TEST_F(PlayingKeyboardTest, octaveKeysShiftTheNotes) {
    struct Case {
        bool tab, shift;
        int key;
    };
    const Case cases[] = {{false, false, 33}, {true, false, 45}, {false, true, 21}, {true, true, 33}};
    for (const Case& c : cases) {
        SetUp();
        if (c.tab) {
            EXPECT_TRUE(k->keyboard.KeyDown(PhysicalTab, false));
        }
        if (c.shift) {
            EXPECT_TRUE(k->keyboard.KeyDown(PhysicalRightShift, false));
        }
        EXPECT_TRUE(k->keyboard.KeyDown(KeyZ, false));
        EXPECT_EQ(k->Last(), "start " + std::to_string(c.key) + " 0 1000 0");
        EXPECT_EQ(int(k->ws.heldKeys[static_cast<std::size_t>(c.key)]), 1);
        EXPECT_TRUE(k->host.Called("redraw"));
    }
    // The highest key, two octaves up from nothing: the key beside Enter with Tab.
    SetUp();
    k->keyboard.KeyDown(PhysicalTab, false);
    k->keyboard.KeyDown(KeyBesideEnter, false);
    EXPECT_EQ(k->Last(), std::string("start 63 0 1000 0"));
}

TEST_F(PlayingKeyboardTest, pressesAlternateTwinsAndReleasesStopTheirOwn) {
    k->ws.song->currentTrack = 3;
    k->keyboard.KeyDown(KeyZ, false);
    k->keyboard.KeyDown(KeyX, false);
    EXPECT_EQ(k->keyboard.KeyTwin(33), 0);
    EXPECT_EQ(k->keyboard.KeyTwin(35), 1);
    k->keyboard.KeyUp(KeyZ);
    EXPECT_EQ(k->Last(), std::string("stop 33 3 0"));
    k->keyboard.KeyUp(KeyX);
    EXPECT_EQ(k->Last(), std::string("stop 35 3 1"));
    EXPECT_EQ(k->keyboard.KeyTwin(33), -1);
    EXPECT_EQ(k->keyboard.twinToggle(), 0);
    k->keyboard.KeyDown(KeyS, false);
    EXPECT_EQ(k->Last(), std::string("start 34 3 1000 0"));
    // Another track chosen while the key is held: the note stops where it sounds.
    k->ws.song->currentTrack = 9;
    k->keyboard.KeyUp(KeyS);
    EXPECT_EQ(k->Last(), std::string("stop 34 3 0"));
}

TEST_F(PlayingKeyboardTest, autoRepeatIsIgnored) {
    k->keyboard.KeyDown(KeyZ, false);
    const std::size_t calls = k->sound.calls.size();
    EXPECT_TRUE(k->keyboard.KeyDown(KeyZ, true));
    EXPECT_TRUE(k->keyboard.KeyDown(PhysicalTab, true));
    EXPECT_EQ(k->sound.calls.size(), calls);
    EXPECT_EQ(k->keyboard.twinToggle(), 1);
    EXPECT_TRUE(!k->keyboard.octaveUpHeld());
    // Keys outside the keyboard are not taken.
    EXPECT_TRUE(!k->keyboard.KeyDown(KeyA, false));
    EXPECT_TRUE(!k->keyboard.KeyUp(KeyA));
    EXPECT_TRUE(!k->keyboard.KeyDown(-1, false));
    EXPECT_TRUE(!k->keyboard.KeyDown(PhysicalKeyCount, false));
}

TEST_F(PlayingKeyboardTest, releasingTabClearsMarksAndTheReleaseUsesItsOwnOctave) {
    k->keyboard.KeyDown(PhysicalTab, false);
    EXPECT_EQ(k->Last(), std::string("stop all"));
    k->keyboard.KeyDown(KeyZ, false);
    EXPECT_EQ(int(k->ws.heldKeys[45]), 1);
    k->keyboard.KeyUp(PhysicalTab);
    EXPECT_EQ(int(k->ws.heldKeys[45]), 0);
    EXPECT_EQ(k->Last(), std::string("stop all"));
    k->keyboard.KeyUp(KeyZ);
    EXPECT_EQ(k->Last(), std::string("stop 33 0 0"));
    // Shift works the same way.
    k->keyboard.KeyDown(PhysicalLeftShift, false);
    EXPECT_TRUE(k->keyboard.octaveDownHeld());
    k->keyboard.KeyUp(PhysicalLeftShift);
    EXPECT_TRUE(!k->keyboard.octaveDownHeld());
}

TEST_F(PlayingKeyboardTest, playbackBlocksTheKeysUnlessAllowed) {
    NoInstruments none;
    sound::SoundEngine engine(*k->ws.song, none);
    k->sound.Attach(engine);
    engine.StartPlayback(0);
    k->ws.preferences.enablePlaying = 0;
    EXPECT_TRUE(k->keyboard.KeyDown(KeyZ, false));
    EXPECT_TRUE(k->keyboard.KeyDown(PhysicalTab, false));
    EXPECT_TRUE(k->sound.calls.empty());
    EXPECT_TRUE(!k->keyboard.octaveUpHeld());
    EXPECT_EQ(int(k->ws.heldKeys[33]), 0);
    // A key pressed while blocked and released later stops no other key's note.
    k->ws.preferences.enablePlaying = 1;
    k->keyboard.KeyUp(KeyZ);
    EXPECT_TRUE(k->sound.calls.empty());
    k->keyboard.KeyDown(KeyZ, false);
    EXPECT_EQ(k->Last(), std::string("start 33 0 1000 0"));
    engine.StopPlayback();
    k->sound.Detach();
}

// Releases that never come (Shift let go in a dialog, the window left with a key down): every
// key is taken as up, so the keyboard does not stay an octave off.
TEST_F(PlayingKeyboardTest, releasingAllClearsOctavesAndHeldKeys) {
    struct Case {
        const char* name;
        std::vector<int> down;
        bool stopsAll;  // something was down, so the notes stop and the view is redrawn
    };
    const Case cases[] = {
        {"shift", {PhysicalLeftShift}, true},
        {"tab", {PhysicalTab}, true},
        {"both with a key", {PhysicalTab, PhysicalRightShift, KeyX}, true},
        {"a key alone", {KeyZ}, true},
        {"nothing", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        for (int key : c.down) k->keyboard.KeyDown(key, false);
        k->sound.calls.clear();
        k->host.calls.clear();
        k->keyboard.ReleaseAll();
        EXPECT_FALSE(k->keyboard.octaveUpHeld());
        EXPECT_FALSE(k->keyboard.octaveDownHeld());
        for (const auto mark : k->ws.heldKeys) EXPECT_EQ(int(mark), 0);
        EXPECT_EQ(k->keyboard.KeyTwin(33), -1);
        EXPECT_EQ(k->keyboard.KeyTwin(35), -1);
        EXPECT_EQ(k->Last(), c.stopsAll ? std::string("stop all") : std::string());
        EXPECT_EQ(k->host.Called("redraw"), c.stopsAll);
        // The next key sounds in its own octave.
        k->keyboard.KeyDown(KeyZ, false);
        EXPECT_EQ(k->Last().substr(0, 9), std::string("start 33 "));
        // A release that comes late after all stops nothing it did not start.
        k->keyboard.KeyUp(PhysicalLeftShift);
        EXPECT_FALSE(k->keyboard.octaveDownHeld());
    }
    // Blocked by playback the state is cleared just the same.
    SetUp();
    k->keyboard.KeyDown(PhysicalLeftShift, false);
    NoInstruments none;
    sound::SoundEngine engine(*k->ws.song, none);
    k->sound.Attach(engine);
    engine.StartPlayback(0);
    k->ws.preferences.enablePlaying = 0;
    k->keyboard.ReleaseAll();
    EXPECT_FALSE(k->keyboard.octaveDownHeld());
    engine.StopPlayback();
    k->sound.Detach();
}
