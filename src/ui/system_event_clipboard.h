// SPDX-License-Identifier: GPL-3.0-or-later
// The system clipboard as the editor's event clipboard: our own format plus a text listing.
#pragma once
#include "editor/clip_actions.h"

namespace tav::ui {

// Puts a clip on the application's clipboard under edit::EventClipMimeType with its text form
// (ClipText) beside it, and reads one back from there, so a clip copied in one running editor
// pastes in another. UI thread.
class SystemEventClipboard : public editor::EventClipboard {
public:
    void Put(const edit::EventClip& clip) override;
    editor::ClipboardRead Get() const override;
};

}  // namespace tav::ui
