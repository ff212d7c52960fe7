// SPDX-License-Identifier: GPL-3.0-or-later
// Who shows the editor's message boxes: a modal box normally, a recorder in tests.
#pragma once
#include <QString>

#include "song/host.h"

namespace tav::ui {

// UI thread only.
class MessagePresenter {
public:
    virtual ~MessagePresenter() = default;
    // Shows message `text` (text number; `body` is its text with the argument filled in) under
    // caption text `caption` with the buttons and icon of `style`; returns the button pressed.
    virtual song::MessageAnswer Present(int text, const QString& body, int caption, int style) = 0;
};

}  // namespace tav::ui
