// SPDX-License-Identifier: GPL-3.0-or-later
// Message boxes wide enough for their caption in the window manager's title bar.
#pragma once

class QMessageBox;

namespace tav::ui {

// The width a title bar needs for the box's caption: the caption in a bold title font plus room
// for the window icon and the title-bar buttons. px.
int CaptionWidth(const QMessageBox& box);

// Keeps `box` at least CaptionWidth wide, so a short message ("Canceled.") does not cut its
// caption ("Notice") down to a few letters. Call after the caption is set.
void FitCaption(QMessageBox& box);

}  // namespace tav::ui
