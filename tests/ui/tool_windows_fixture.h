// SPDX-License-Identifier: GPL-3.0-or-later
// A workspace with the three tool windows, a host that passes control texts on to them as the
// editor's host does, and an optional sound engine for playback.
#pragma once
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "editor/switch_port.h"
#include "editor/workspace.h"
#include "recording_services.h"
#include "sound/sound_engine.h"
#include "sound/test_instruments.h"
#include "support/recording_host.h"
#include "ui/tool_windows.h"

namespace tav::test {

// Records every call and shows control texts and indicators in the tool windows.
class ToolWindowsHost : public RecordingHost {
public:
    ui::ToolWindows* tools = nullptr;

    void WriteControl(song::ToolWindow window, int control, std::string_view text) override {
        RecordingHost::WriteControl(window, control, text);
        if (tools) tools->SetControlText(window, control, QString::fromUtf8(text.data(), static_cast<int>(text.size())));
    }
    void ShowIndicators(int alwaysCurrent, int gridMode, int dragMode) override {
        RecordingHost::ShowIndicators(alwaysCurrent, gridMode, dragMode);
        if (tools) tools->ShowIndicators(alwaysCurrent, gridMode, dragMode);
    }
};

// One editor's tool windows. The services record what they were asked as lines of text.
struct ToolWindowsFixture {
    explicit ToolWindowsFixture(bool withEngine = false) {
        song::InitSong(*ws.song, host);
        if (withEngine) {
            engine = std::make_unique<sound::SoundEngine>(*ws.song, instruments);
            port.Attach(*engine);
        }
        services.runCommand = [this](int c) { events.push_back("dispatch " + std::to_string(c)); };
        services.focusMain = [this] { ++focusCount; };
        services.playingChanged = [this](bool p) { events.push_back(p ? "menus off" : "menus on"); };
        services.scrollHorizontal = [this](int code) { events.push_back("scroll code " + std::to_string(code)); };
        services.playTimer = [this] { ++timerPasses; };
        services.openInstruments = [this] { events.push_back(std::string("instruments") + (ws.Playing() ? " playing" : "")); };
        services.openSongProperties = [this] {
            events.push_back(std::string("properties") + (ws.Playing() ? " playing" : ""));
        };
        tools = std::make_unique<ui::ToolWindows>(ws, host, services, &owner);
        host.tools = tools.get();
        host.calls.clear();
    }
    ~ToolWindowsFixture() {
        host.tools = nullptr;
        tools.reset();
        if (engine && engine->playing()) engine->StopPlayback();
        port.Detach();
    }

    bool HasEvent(const std::string& e) const {
        for (const auto& x : events)
            if (x == e) return true;
        return false;
    }

    test::SwitchPort port;
    editor::Workspace ws{port};
    ToolWindowsHost host;
    RecordingServices services;
    TestInstruments instruments;
    std::unique_ptr<sound::SoundEngine> engine;
    QWidget owner;
    std::unique_ptr<ui::ToolWindows> tools;
    std::vector<std::string> events;
    int focusCount = 0;
    int timerPasses = 0;
};

}  // namespace tav::test
