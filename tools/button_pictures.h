// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures of the player and track window buttons.
#pragma once
#include <string>
#include <vector>

#include "canvas.h"

namespace tav::tools {

struct NamedPicture {
    std::string name;  // resource name, e.g. "B_PLAY"
    Canvas picture;
};

// B_HEAD .. B_END and B_PLAY, B_STOP (player window); B_TRACK_1 .. B_TRACK_I, B_SOLO and
// the two loupes (track window), each at the size its button shows it.
std::vector<NamedPicture> ButtonPictures();

}  // namespace tav::tools
