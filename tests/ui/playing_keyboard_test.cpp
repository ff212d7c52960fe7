// SPDX-License-Identifier: GPL-3.0-or-later
// The playing keyboard: keys by physical position, octave keys, twins, auto-repeat and playback blocking.
#include <QTest>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "sound/instrument_source.h"
#include "sound/sound_engine.h"
#include "support/recording_host.h"
#include "ui/physical_key.h"
#include "ui/playing_keyboard.h"
#include "ui/workspace.h"

using namespace tav;
using namespace tav::ui;

namespace {

// Physical codes of a few keys.
constexpr int KeyZ = 44;
constexpr int KeyX = 45;
constexpr int KeyS = 31;
constexpr int KeyA = 30;  // plays nothing
constexpr int KeyBesideEnter = 43;

// Turns each call into one line of text with the arguments in their order, so "start 33 3 1000 0"
// is key 33, track 3, frequency 1000, twin 0. The tests compare these lines exactly.
struct RecordingSound : KeyboardSound {
    std::vector<std::string> calls;
    void StartPreviewNote(int key, int track, int frequency, int twin) override {
        calls.push_back("start " + std::to_string(key) + " " + std::to_string(track) + " " +
                        std::to_string(frequency) + " " + std::to_string(twin));
    }
    void StopPreviewNote(int key, int track, int twin) override {
        calls.push_back("stop " + std::to_string(key) + " " + std::to_string(track) + " " + std::to_string(twin));
    }
    void StopAllNotes() override { calls.push_back("stop all"); }
};

// Satisfies the engine's constructor with a source that finds no instrument and returns an empty
// span.
struct NoInstruments : sound::InstrumentSource {
    std::span<const std::uint8_t> Find(std::string_view) const override { return {}; }
};

// The keyboard is built from the three members before it and so has to be declared last: members
// are constructed in this order and destroyed in reverse.
struct Keys {
    Workspace ws;
    test::RecordingHost host;
    RecordingSound sound;
    PlayingKeyboard keyboard{ws, host, sound};

    // Empty when nothing has been recorded, which then fails a comparison instead of reading from
    // an empty vector.
    std::string Last() const { return sound.calls.empty() ? std::string() : sound.calls.back(); }
};

}  // namespace

class PlayingKeyboardTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Keys> k;

private slots:
    void init() { k = std::make_unique<Keys>(); }
    void cleanup() {
        // One test points the workspace at an engine on its own stack. If a check fails there, the
        // test returns early and that engine is gone by now, so the pointer is cleared before the
        // workspace is destroyed.
        k->ws.engine = nullptr;
        k.reset();
    }

    void tableHoldsTheTwoBottomRows() {
        const PlayKeyTableType& table = PlayKeyTable();
        // Bottom row white keys, the row above the black ones, by position.
        const std::pair<int, int> keys[] = {{44, 33}, {31, 34}, {45, 35}, {46, 36}, {33, 37}, {47, 38}, {34, 39},
                                            {48, 40}, {49, 41}, {36, 42}, {50, 43}, {37, 44}, {51, 45}, {38, 46},
                                            {52, 47}, {53, 48}, {40, 49}, {89, 50}, {43, 51}};
        int playing = 0;
        for (int code = 0; code < PhysicalKeyCount; ++code)
            if (table[static_cast<std::size_t>(code)] != NoPlayKey) ++playing;
        // With the 19 pairs listed above, this total shows that no other position plays a note.
        QCOMPARE(playing, 19);
        for (auto [code, key] : keys) QCOMPARE(int(table[static_cast<std::size_t>(code)]), key);
        QCOMPARE(int(table[KeyA]), NoPlayKey);
        QCOMPARE(int(table[PhysicalTab]), NoPlayKey);
    }

    void octaveKeysShiftTheNotes() {
        struct Case {
            bool tab, shift;
            int key;
        };
        // Z is key 33. Tab adds an octave of 12 for 45, right Shift takes one away for 21, and
        // both together cancel out.
        const Case cases[] = {{false, false, 33}, {true, false, 45}, {false, true, 21}, {true, true, 33}};
        for (const Case& c : cases) {
            // A fresh set for each case, so held octave keys and the twin toggle don't carry over;
            // that is why every case may expect twin 0.
            init();
            if (c.tab) QVERIFY(k->keyboard.KeyDown(PhysicalTab, false));
            if (c.shift) QVERIFY(k->keyboard.KeyDown(PhysicalRightShift, false));
            QVERIFY(k->keyboard.KeyDown(KeyZ, false));
            QCOMPARE(k->Last(), "start " + std::to_string(c.key) + " 0 1000 0");
            // The mark is kept under the sounding key, octave included, not under the physical
            // code.
            QCOMPARE(int(k->ws.heldKeys[static_cast<std::size_t>(c.key)]), 1);
            QVERIFY(k->host.Called("redraw"));
        }
        // The highest key, two octaves up from nothing: the key beside Enter with Tab.
        init();
        k->keyboard.KeyDown(PhysicalTab, false);
        k->keyboard.KeyDown(KeyBesideEnter, false);
        // The key beside Enter is 51 in the table, and 51 + 12 = 63.
        QCOMPARE(k->Last(), std::string("start 63 0 1000 0"));
    }

    void pressesAlternateTwinsAndReleasesStopTheirOwn() {
        k->ws.song->currentTrack = 3;
        k->keyboard.KeyDown(KeyZ, false);
        k->keyboard.KeyDown(KeyX, false);
        // KeyTwin is asked with the note key from the table, not the physical code. The first
        // press took twin 0, the second twin 1.
        QCOMPARE(k->keyboard.KeyTwin(33), 0);
        QCOMPARE(k->keyboard.KeyTwin(35), 1);
        k->keyboard.KeyUp(KeyZ);
        QCOMPARE(k->Last(), std::string("stop 33 3 0"));
        k->keyboard.KeyUp(KeyX);
        QCOMPARE(k->Last(), std::string("stop 35 3 1"));
        // -1 means that the key holds no twin any more.
        QCOMPARE(k->keyboard.KeyTwin(33), -1);
        // Two presses have brought the toggle back to 0. Releases don't move it, so the next press
        // gets twin 0 again.
        QCOMPARE(k->keyboard.twinToggle(), 0);
        k->keyboard.KeyDown(KeyS, false);
        QCOMPARE(k->Last(), std::string("start 34 3 1000 0"));
        // Another track chosen while the key is held: the note stops where it sounds.
        k->ws.song->currentTrack = 9;
        k->keyboard.KeyUp(KeyS);
        QCOMPARE(k->Last(), std::string("stop 34 3 0"));
    }

    void autoRepeatIsIgnored() {
        k->keyboard.KeyDown(KeyZ, false);
        const std::size_t calls = k->sound.calls.size();
        // A repeat is still reported as taken, but it starts no note and uses up no twin.
        QVERIFY(k->keyboard.KeyDown(KeyZ, true));
        // Tab was never really pressed here, so a repeat on its own must not raise the octave.
        QVERIFY(k->keyboard.KeyDown(PhysicalTab, true));
        QCOMPARE(k->sound.calls.size(), calls);
        QCOMPARE(k->keyboard.twinToggle(), 1);
        QVERIFY(!k->keyboard.octaveUpHeld());
        // Keys outside the keyboard are not taken.
        QVERIFY(!k->keyboard.KeyDown(KeyA, false));
        QVERIFY(!k->keyboard.KeyUp(KeyA));
        // -1 and PhysicalKeyCount lie just outside the table at either end and must be refused
        // before it is indexed.
        QVERIFY(!k->keyboard.KeyDown(-1, false));
        QVERIFY(!k->keyboard.KeyDown(PhysicalKeyCount, false));
    }

    void releasingTabClearsMarksAndTheReleaseUsesItsOwnOctave() {
        k->keyboard.KeyDown(PhysicalTab, false);
        // Changing the octave silences everything first, because notes already sounding belong to
        // the old one.
        QCOMPARE(k->Last(), std::string("stop all"));
        k->keyboard.KeyDown(KeyZ, false);
        QCOMPARE(int(k->ws.heldKeys[45]), 1);
        k->keyboard.KeyUp(PhysicalTab);
        // The mark at 45 goes when Tab is released, although Z is still down: after the octave
        // change, the release of Z would no longer lead back to 45.
        QCOMPARE(int(k->ws.heldKeys[45]), 0);
        QCOMPARE(k->Last(), std::string("stop all"));
        k->keyboard.KeyUp(KeyZ);
        // The stop names 33, the key for the octave now in force. The note started as 45 was
        // already covered by "stop all".
        QCOMPARE(k->Last(), std::string("stop 33 0 0"));
        // Shift works the same way.
        k->keyboard.KeyDown(PhysicalLeftShift, false);
        QVERIFY(k->keyboard.octaveDownHeld());
        k->keyboard.KeyUp(PhysicalLeftShift);
        QVERIFY(!k->keyboard.octaveDownHeld());
    }

    void playbackBlocksTheKeysUnlessAllowed() {
        NoInstruments none;
        sound::SoundEngine engine(*k->ws.song, none);
        k->ws.engine = &engine;
        engine.StartPlayback(0);
        k->ws.preferences.enablePlaying.store(0);
        // A blocked key is still taken, so it doesn't go on to be handled as something else, but
        // it starts no note and leaves no mark.
        QVERIFY(k->keyboard.KeyDown(KeyZ, false));
        QVERIFY(k->keyboard.KeyDown(PhysicalTab, false));
        QVERIFY(k->sound.calls.empty());
        // The octave keys are blocked too. Had Tab been remembered, the press after unblocking
        // would start 45 and not 33.
        QVERIFY(!k->keyboard.octaveUpHeld());
        QCOMPARE(int(k->ws.heldKeys[33]), 0);
        // A key pressed while blocked and released later stops no other key's note.
        k->ws.preferences.enablePlaying.store(1);
        k->keyboard.KeyUp(KeyZ);
        QVERIFY(k->sound.calls.empty());
        // Playback is still running; the preference alone lets the key through. Twin 0 shows that
        // the blocked press didn't advance the toggle.
        k->keyboard.KeyDown(KeyZ, false);
        QCOMPARE(k->Last(), std::string("start 33 0 1000 0"));
        engine.StopPlayback();
        // The engine is a local variable, so the workspace must let go of it before the test
        // returns.
        k->ws.engine = nullptr;
    }

    void physicalCodesFromKeyEvents() {
        // X11 key codes are the input codes plus 8, whatever the layout calls the key.
        QCOMPARE(PhysicalKeyCode(52, Qt::Key_W, true), KeyZ);
        // 23 - 8 = 15, the position of Tab.
        QCOMPARE(PhysicalKeyCode(23, Qt::Key_Tab, true), PhysicalTab);
        // Without scan codes the key's US place is used.
        QCOMPARE(PhysicalKeyCode(0, Qt::Key_Z, true), KeyZ);
        // With the last argument false the scan code is ignored, and the place comes from the Qt
        // key alone.
        QCOMPARE(PhysicalKeyCode(52, Qt::Key_Z, false), KeyZ);
        // "<" is the shifted symbol of the comma key in the US layout, so it leads to that key's
        // place, 51.
        QCOMPARE(PhysicalKeyCode(0, Qt::Key_Less, false), 51);
        // Qt reports Shift+Tab as Key_Backtab; it has to count as the same physical key.
        QCOMPARE(PhysicalKeyCode(0, Qt::Key_Backtab, false), PhysicalTab);
        // Key_Shift doesn't say which Shift was pressed, so without a scan code the left one is
        // assumed.
        QCOMPARE(PhysicalKeyCode(0, Qt::Key_Shift, false), PhysicalLeftShift);
        QCOMPARE(PhysicalKeyCode(0, Qt::Key_A, false), KeyA);
        QCOMPARE(PhysicalKeyCode(0, Qt::Key_F1, false), 0);
        // 0 stands for no usable position. Codes 300 and 8 would become 292 and 0 after
        // subtracting 8, and F1 offers no place in the US table to fall back on.
        QCOMPARE(PhysicalKeyCode(300, Qt::Key_F1, true), 0);
        QCOMPARE(PhysicalKeyCode(8, Qt::Key_F1, true), 0);
    }

    // One place per key in the US table, found again from either of its two symbols.
    void usTableRoundTrips() {
        int keys = 0;
        for (int code = 0; code < PhysicalKeyCount; ++code) {
            const int key = UsKeyAt(code);
            if (key == 0) continue;
            ++keys;
            // Fails if two positions shared a key, since the search could lead back to only one of
            // them.
            QCOMPARE(UsPositionOf(key), code);
        }
        QCOMPARE(keys, 49);
        QCOMPARE(UsPositionOf(Qt::Key_Exclam), 2);
        QCOMPARE(UsKeyAt(11), int(Qt::Key_0));
        // ")" leads to position 11, and the way back gives the unshifted "0".
        QCOMPARE(UsKeyAt(UsPositionOf(Qt::Key_ParenRight)), int(Qt::Key_0));
        QCOMPARE(UsKeyAt(UsPositionOf(Qt::Key_Question)), int(Qt::Key_Slash));
        QCOMPARE(UsKeyAt(21), int(Qt::Key_Y));
        QCOMPARE(UsKeyAt(44), int(Qt::Key_Z));
        QCOMPARE(UsPositionOf(0), 0);
    }
};

QTEST_MAIN(PlayingKeyboardTest)
#include "playing_keyboard_test.moc"
