// SPDX-License-Identifier: GPL-3.0-or-later
// The playing keyboard: computer keys by physical position sound notes on the current track.
#pragma once
#include <array>
#include <cstdint>

namespace tav::song {
class Host;
}

namespace tav::editor {

struct Workspace;

// Physical key codes (Linux input event codes, the same on every keyboard layout) of the keys
// the playing keyboard reads. The piano keys are the bottom two letter rows.
enum PhysicalKey : int {
    PhysicalTab = 15,
    PhysicalLeftShift = 42,
    PhysicalRightShift = 54,
};
inline constexpr int PhysicalKeyCount = 256;
// A PlayKeyTable entry of a key that plays nothing.
inline constexpr int NoPlayKey = 65535;

// The key number (33..51) each physical key plays, NoPlayKey for every other key.
using PlayKeyTableType = std::array<std::uint16_t, PhysicalKeyCount>;
const PlayKeyTableType& PlayKeyTable();

// The keyboard's state and its key handlers. Tab raises and Shift lowers the keys by an
// octave; successive notes alternate between two twin channels so a new note never cuts the
// one before. While the song plays, keys do nothing unless "Allow Keyboard During Playback"
// is on. Held keys are marked in the workspace's heldKeys for the key column. UI thread.
class PlayingKeyboard {
public:
    // The notes go to the workspace's engine port.
    PlayingKeyboard(Workspace& workspace, song::Host& host);

    // A key went down; repeat: the key was already down (auto-repeat). True when the key
    // belongs to the playing keyboard (a piano key, Tab or Shift), whether or not it acted.
    bool KeyDown(int physicalKey, bool repeat);
    // A key went up (never called for auto-repeat). True as for KeyDown.
    bool KeyUp(int physicalKey);
    // The keys' releases will not be reported (the window lost the activation, a dialog
    // opened): every key is taken as up. Both octave states are cleared, the held marks too,
    // and when a key or an octave key was down every note stops and the view is redrawn.
    // Applies while blocked too, since the releases it stands for would have.
    void ReleaseAll();

    // The twin each piano key's note was started with, by PlayKeyTable value; -1 when not held.
    int KeyTwin(int playKey) const;
    int twinToggle() const { return twinToggle_; }
    bool octaveUpHeld() const { return octaveUpHeld_ != 0; }
    bool octaveDownHeld() const { return octaveDownHeld_ != 0; }

private:
    bool Blocked() const;
    int KeyNumber(int playKey) const;

    Workspace& ws_;
    song::Host& host_;
    std::array<int, 128> keyTwin_{};
    // The track each held key's note was started on, by PlayKeyTable value.
    std::array<int, 128> keyTrack_{};
    int twinToggle_ = 0;
    int octaveUpHeld_ = 0;
    int octaveDownHeld_ = 0;
};

}  // namespace tav::editor
