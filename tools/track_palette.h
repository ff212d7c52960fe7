// SPDX-License-Identifier: GPL-3.0-or-later
// The colours of the sixteen tracks and the shared colours of the view.
#pragma once
#include <array>

#include "canvas.h"

namespace tav::tools {

// One hue per track within a group (track mod 8). The set follows a palette chosen to stay
// apart under the common red-green and blue-yellow colour-vision deficiencies, lifted for a
// black background; the groups differ by the shape of their note heads.
inline constexpr std::array<Rgb, 8> kTrackHues = {
    Hex(0xE69F00),  // orange
    Hex(0x56B4E9),  // sky blue
    Hex(0x1FB585),  // bluish green
    Hex(0xF0E442),  // yellow
    Hex(0x2F7FD0),  // blue
    Hex(0xDA561A),  // vermilion
    Hex(0xC97BDA),  // violet
    Hex(0xF2F2F2),  // white
};

// Grid and lane colours shared by the pictures.
struct ViewColours {
    Rgb whiteRow = Hex(0x1D2025);     // note-area row of a white key
    Rgb blackRow = Hex(0x121417);     // note-area row of a black key
    Rgb rowLine = Hex(0x0B0C0E);      // line between key rows
    Rgb octaveLine = Hex(0x353A42);   // line between B and the next C
    Rgb measureLine = Hex(0x6B7380);  // grid line at a measure start
    Rgb beatLine = Hex(0x3C424B);     // grid line at a beat start
    Rgb stepLine = Hex(0x272B31);     // grid line at any other step
    Rgb lane = Hex(0x16181C);         // pan and volume lane background
    Rgb laneGuide = Hex(0x2B2F36);    // guide lines inside the lanes
    Rgb laneEdge = Hex(0x3A3F48);     // line between lanes
    Rgb selectLane = Hex(0x0D0E10);   // select lane background
    Rgb label = Hex(0x1B1E23);        // label panel background
    Rgb labelLit = Hex(0x24466E);     // clicked label background
    Rgb labelText = Hex(0xC9CED6);
    Rgb labelTextLit = Hex(0xFFFFFF);
    Rgb labelEdge = Hex(0x3A3F48);
    Rgb accent = Hex(0x4C9BFF);       // selection of the current track, lit labels
};

inline bool IsBlackKey(int pitchClass) {
    return pitchClass == 1 || pitchClass == 3 || pitchClass == 6 || pitchClass == 8 || pitchClass == 10;
}

}  // namespace tav::tools
