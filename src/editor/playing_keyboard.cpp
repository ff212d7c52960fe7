// SPDX-License-Identifier: GPL-3.0-or-later
// The playing keyboard's key table by physical position and its press and release rules.
#include "editor/playing_keyboard.h"

#include "editor/workspace.h"
#include "song/host.h"
#include "song/song.h"

namespace tav::editor {
namespace {

// Frequency of the keyboard's notes: normal pitch, whatever the track's setting.
constexpr int KeyboardFrequency = 1000;

struct PlayKey {
    int physical;  // Linux input event code
    int key;       // key number played without Tab or Shift
};

// The bottom letter row holds the white keys from A below middle C, the row above the black
// keys between them; the two keys right of the slash and the one beside Enter go on to D sharp.
constexpr PlayKey PlayKeys[] = {
    {44, 33},  // Z
    {31, 34},  // S
    {45, 35},  // X
    {46, 36},  // C
    {33, 37},  // F
    {47, 38},  // V
    {34, 39},  // G
    {48, 40},  // B
    {49, 41},  // N
    {36, 42},  // J
    {50, 43},  // M
    {37, 44},  // K
    {51, 45},  // comma
    {38, 46},  // L
    {52, 47},  // period
    {53, 48},  // slash
    {40, 49},  // the key right of the semicolon's place
    {89, 50},  // the key right of the slash (on keyboards that have one)
    {43, 51},  // the key beside Enter
};

PlayKeyTableType BuildPlayKeyTable() {
    PlayKeyTableType table;
    table.fill(static_cast<std::uint16_t>(NoPlayKey));
    for (const PlayKey& k : PlayKeys) table[static_cast<std::size_t>(k.physical)] = static_cast<std::uint16_t>(k.key);
    return table;
}

bool IsShift(int physicalKey) { return physicalKey == PhysicalLeftShift || physicalKey == PhysicalRightShift; }

}  // namespace

const PlayKeyTableType& PlayKeyTable() {
    static const PlayKeyTableType table = BuildPlayKeyTable();
    return table;
}

PlayingKeyboard::PlayingKeyboard(Workspace& workspace, song::Host& host)
    : ws_(workspace), host_(host) {
    keyTwin_.fill(-1);
}

bool PlayingKeyboard::Blocked() const { return ws_.Playing() && ws_.preferences.enablePlaying == 0; }

int PlayingKeyboard::KeyNumber(int playKey) const { return (octaveUpHeld_ - octaveDownHeld_) * 12 + playKey; }

int PlayingKeyboard::KeyTwin(int playKey) const {
    if (playKey < 0 || playKey >= static_cast<int>(keyTwin_.size())) return -1;
    return keyTwin_[static_cast<std::size_t>(playKey)];
}

bool PlayingKeyboard::KeyDown(int physicalKey, bool repeat) {
    if (physicalKey < 0 || physicalKey >= PhysicalKeyCount) return false;
    const int v = PlayKeyTable()[static_cast<std::size_t>(physicalKey)];
    if (v != NoPlayKey) {
        if (repeat || Blocked()) return true;
        const int t = twinToggle_;
        twinToggle_ = 1 - t;
        keyTwin_[static_cast<std::size_t>(v)] = t;
        keyTrack_[static_cast<std::size_t>(v)] = ws_.song->currentTrack;
        const int k = KeyNumber(v);
        ws_.engine.StartKeyNote(ws_.song->currentTrack, k, KeyboardFrequency, t);
        ws_.heldKeys[static_cast<std::size_t>(k)] = 1;
        host_.RedrawView();
        return true;
    }
    if (physicalKey == PhysicalTab || IsShift(physicalKey)) {
        if (repeat || Blocked()) return true;
        (physicalKey == PhysicalTab ? octaveUpHeld_ : octaveDownHeld_) = 1;
        ws_.engine.StopAllNotes();
        return true;
    }
    return false;
}

bool PlayingKeyboard::KeyUp(int physicalKey) {
    if (physicalKey < 0 || physicalKey >= PhysicalKeyCount) return false;
    const int v = PlayKeyTable()[static_cast<std::size_t>(physicalKey)];
    if (v != NoPlayKey) {
        if (Blocked()) return true;
        // The octave at release decides which key stops, as the key column shows it.
        const int k = KeyNumber(v);
        int& twin = keyTwin_[static_cast<std::size_t>(v)];
        // A key whose press played nothing (it went down while blocked) stops nothing, so it
        // cannot cut a note another key holds on the same channel. The note stops on the track
        // it was started on: a track chosen while the key was held would leave it sounding.
        if (twin >= 0) ws_.engine.StopKeyNote(keyTrack_[static_cast<std::size_t>(v)], k, twin);
        twin = -1;
        ws_.heldKeys[static_cast<std::size_t>(k)] = 0;
        host_.RedrawView();
        return true;
    }
    if (physicalKey == PhysicalTab || IsShift(physicalKey)) {
        if (Blocked()) return true;
        (physicalKey == PhysicalTab ? octaveUpHeld_ : octaveDownHeld_) = 0;
        ws_.heldKeys.fill(0);
        host_.RedrawView();
        ws_.engine.StopAllNotes();
        return true;
    }
    return false;
}

void PlayingKeyboard::ReleaseAll() {
    bool anyDown = octaveUpHeld_ != 0 || octaveDownHeld_ != 0;
    for (int& twin : keyTwin_) {
        anyDown = anyDown || twin >= 0;
        twin = -1;
    }
    octaveUpHeld_ = 0;
    octaveDownHeld_ = 0;
    if (!anyDown) return;
    // Nothing held is left sounding; with nothing held the song's notes are left alone.
    ws_.heldKeys.fill(0);
    ws_.engine.StopAllNotes();
    host_.RedrawView();
}

}  // namespace tav::editor
