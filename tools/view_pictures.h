// SPDX-License-Identifier: GPL-3.0-or-later
// The four pictures the piano roll is drawn from: MUSIC, NOTE, NUMBER and PAN.
#pragma once
#include "canvas.h"

namespace tav::tools {

// 272 x 144: keyboard octave, the three grid tiles, highlight and glow rows.
Canvas MusicPicture();
// 64 x 384: note heads and tails, event mark, repeat marks, selection pieces, lit labels.
Canvas NotePicture();
// 80 x 24: digits for measure numbers (top row) and octave labels (bottom row).
Canvas NumberPicture(const Canvas& music);
// 112 x 160: lane labels and the three lane tiles.
Canvas PanPicture();

}  // namespace tav::tools
