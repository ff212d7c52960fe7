// SPDX-License-Identifier: GPL-3.0-or-later
// RedrawView of a dense song in a 1920 x 1080 view.
#include <benchmark/benchmark.h>

#include <QImage>
#include <memory>

#include "song/song.h"
#include "ui/piano_roll_renderer.h"

using namespace tav;
using namespace tav::ui;

namespace {

// Every track full of one-step notes over the first measures, with pan and volume on each.
std::unique_ptr<song::Song> DenseSong() {
    auto s = std::make_unique<song::Song>();
    for (int t = 0; t < song::TrackCount; ++t) {
        song::Track& track = s->track(t);
        int prev = song::NoLink;
        for (int i = 0; i < song::NoteCapacity; ++i) {
            song::Note& n = track.pool[static_cast<std::size_t>(i)];
            n.x = i;
            n.length = 1 + (i + t) % 3;
            n.key = static_cast<std::uint8_t>(30 + (i * 7 + t * 5) % 40);
            n.volume = static_cast<std::uint8_t>((i * 13) % 255);
            n.pan = static_cast<std::uint8_t>(i % 13);
            song::LinkNoteAfter(track, i, prev);
            prev = i;
        }
    }
    return s;
}

void RedrawDenseView(benchmark::State& state) {
    ViewBitmaps pictures;
    for (int slot = 0; slot < ViewPictureCount; ++slot) {
        QImage image(ViewPictureSize(slot), QImage::Format_RGB32);
        image.fill(qRgb(40 * slot, 90, 160));
        pictures.Store(slot, image);
    }
    auto song = DenseSong();
    song->currentTrack = 3;
    editor::ViewState view;
    view.clientWidth = 1920;
    view.clientHeight = 1080;
    view.noteWidth = static_cast<int>(state.range(0));
    view.scrollX = 400;
    view.scrollY = 20;
    editor::TrackRecency recency;
    std::array<std::uint8_t, 256> held{};
    held[40] = 1;
    PianoRollRenderer renderer;
    renderer.RebuildStrips(pictures, 4, 4, view.noteWidth, view.clientWidth);
    editor::RenderInputs in;
    in.song = song.get();
    in.view = &view;
    in.recency = &recency;
    in.heldKeys = &held;
    in.selection = {3, 410, 460, false};
    for (auto _ : state) {
        renderer.RedrawView(pictures, in);
        benchmark::DoNotOptimize(renderer.BackBuffer().constBits());
    }
}

}  // namespace

BENCHMARK(RedrawDenseView)->Arg(16)->Arg(4)->Unit(benchmark::kMillisecond);
