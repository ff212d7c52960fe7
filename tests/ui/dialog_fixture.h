// SPDX-License-Identifier: GPL-3.0-or-later
// One workspace with a recording host and recording services, and a dialog context over them.
#pragma once
#include "editor/workspace.h"
#include "recording_services.h"
#include "support/recording_host.h"
#include "ui/dialog_context.h"

namespace tav::test {

struct DialogFixture {
    editor::Workspace ws;
    RecordingHost host;
    RecordingServices services;
    ui::DialogContext context{ws, host, services, nullptr};
};

}  // namespace tav::test
