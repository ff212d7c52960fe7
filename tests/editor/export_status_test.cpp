// SPDX-License-Identifier: GPL-3.0-or-later
// The edit toolbar's status line after an export.
#include <gtest/gtest.h>

#include "editor/export_status.h"
#include "support/recording_host.h"

using namespace tav::editor;

// One host records all four calls, so the single comparison at the end also checks their order.
TEST(ExportStatus, namesTheFilesWritten) {
    tav::test::RecordingHost host;
    ShowMidiWritten(host, "/songs/tune.mid");
    ShowAudioWritten(host, {"/songs/tune.flac"});
    // Several files shorten to first name, last name and count; tune-3.wav is left out.
    ShowAudioWritten(host, {"/s/tune-1.wav", "/s/tune-3.wav", "/s/tune-Q.wav"});
    // An empty list must send nothing, so four calls leave three entries.
    ShowAudioWritten(host, {});
    EXPECT_EQ(host.calls, (std::vector<std::string>{
                              "control 1074 MIDI file written: tune.mid",
                              "control 1074 Audio written: tune.flac",
                              "control 1074 Audio written: tune-1.wav \u2026 tune-Q.wav (3 files)",
                          }));
    // Without a slash the whole string is the name.
    EXPECT_EQ(FileNameOf("plain"), "plain");
}
