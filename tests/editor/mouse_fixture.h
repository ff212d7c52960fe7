// SPDX-License-Identifier: GPL-3.0-or-later
// A workspace of the piano roll's size with a recording host, and pixel positions of steps,
// keys and lanes, for the mouse-editing tests and those of the widget glue.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "edit/event_list_helpers.h"
#include "editor/mouse_editing.h"
#include "editor/switch_port.h"
#include "editor/workspace.h"
#include "song/song.h"
#include "sound/instrument_source.h"
#include "support/recording_host.h"

namespace tav::test {

constexpr int W = 640;
constexpr int H = 500;

struct NoInstruments : sound::InstrumentSource {
    std::span<const std::uint8_t> Find(std::string_view) const override { return {}; }
};

// One workspace with a recording host and the window calls the handlers make.
struct Bench {
    SwitchPort port;
    editor::Workspace ws{port};
    RecordingHost host;
    std::vector<std::string> windowCalls;
    // Records the window calls; selecting a track also makes it current.
    struct Window : editor::PianoRollWindow {
        Bench& b;
        explicit Window(Bench& bench) : b(bench) {}
        void RedrawSelectionRow() override { b.windowCalls.push_back("selection row"); }
        void SelectTrack(int t) override {
            b.windowCalls.push_back("select track " + std::to_string(t));
            b.ws.song->currentTrack = static_cast<std::int8_t>(t);
        }
    } window{*this};
    editor::MouseEditor editor;

    Bench() : editor(ws, host, window) {
        ws.view.clientWidth = W;
        ws.view.clientHeight = H;
        ws.view.noteWidth = 16;
        ws.view.scrollX = 0;
        ws.view.scrollY = 33;
        ws.preferences.dragMode = 0;
        ws.preferences.enablePressNoteStretch = 1;
        ws.preferences.gridMode = 0;
        ws.preferences.alwaysCurrent = 0;
    }

    // Pixel positions: the middle of a step's column, of a key's row, and the lanes' values.
    int X(int step) const { return 64 + (step - ws.view.scrollX) * ws.view.noteWidth + ws.view.noteWidth / 2; }
    int KeyY(int key) const { return (95 - key - ws.view.scrollY) * 12 + 6; }
    static int PanY(int pan) { return H - 92 - 5 * pan; }
    static int VolumeY(int volume) { return H - (volume + 80) / 4; }
    static int SelectY() { return H - 8; }

    static editor::PointerState At(int x, int y) {
        editor::PointerState p;
        p.x = x;
        p.y = y;
        return p;
    }
    static editor::PointerState Left(int x, int y) {
        editor::PointerState p = At(x, y);
        p.leftDown = true;
        return p;
    }
    static editor::PointerState Right(int x, int y) {
        editor::PointerState p = At(x, y);
        p.rightDown = true;
        return p;
    }
    void LeftClick(int x, int y) {
        editor.OnLeftPress(Left(x, y));
        editor.OnLeftRelease(At(x, y));
    }

    int Steps() const { return ws.history->current(); }

    // The events of a track as "x/length/key/volume/pan" with "-" for no value.
    std::string Events(int track = -1) const {
        const song::Track& t = ws.song->track(track < 0 ? ws.song->currentTrack : track);
        std::string out;
        for (int r = t.first; r != song::NoLink; r = t.pool[r].next) {
            const song::Note& e = t.pool[r];
            auto v = [](int value) { return value == song::NoValue ? std::string("-") : std::to_string(value); };
            if (!out.empty()) out += ' ';
            out += std::to_string(e.x) + "/" + std::to_string(e.length) + "/" + v(e.key) + "/" + v(e.volume) +
                   "/" + v(e.pan);
        }
        return out;
    }
    // Puts an event straight into a track, keeping the list sorted.
    void Put(int track, int x, int length, int key, int volume = 200, int pan = 6) {
        AddEvent(*ws.song, track, {x, length, key, volume, pan});
    }
};

}  // namespace tav::test
