// SPDX-License-Identifier: GPL-3.0-or-later
// RedrawView of a dense song in a 1920 x 1080 view, and one step of following playback (the
// picture moved a step, the new columns painted) at 1080p and 4K.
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

ViewBitmaps FlatPictures() {
    ViewBitmaps pictures;
    for (int slot = 0; slot < ViewPictureCount; ++slot) {
        QImage image(ViewPictureSize(slot), QImage::Format_RGB32);
        image.fill(qRgb(40 * slot, 90, 160));
        pictures.Store(slot, image);
    }
    return pictures;
}

// The dense song in a view of the given size, and what one redraw reads.
struct DenseView {
    ViewBitmaps pictures = FlatPictures();
    std::unique_ptr<song::Song> song = DenseSong();
    editor::ViewState view;
    editor::TrackRecency recency;
    std::array<std::uint8_t, 256> held{};
    PianoRollRenderer renderer;
    editor::RenderInputs in;

    DenseView(int width, int height, int noteWidth) {
        song->currentTrack = 3;
        view.clientWidth = width;
        view.clientHeight = height;
        view.noteWidth = noteWidth;
        view.scrollX = 400;
        view.scrollY = 20;
        editor::UpdateVerticalExtent(view, height);
        held[40] = 1;
        renderer.RebuildStrips(pictures, 4, 4, view.noteWidth, view.clientWidth);
        in.song = song.get();
        in.view = &view;
        in.recency = &recency;
        in.heldKeys = &held;
        in.selection = {3, 410, 460, false};
    }
};

void RedrawDenseView(benchmark::State& state) {
    DenseView d(1920, 1080, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        d.renderer.RedrawView(d.pictures, d.in);
        benchmark::DoNotOptimize(d.renderer.BackBuffer().constBits());
    }
}

// Whole redraws at the sizes of the step below, for comparison.
void RedrawDenseViewAtSize(benchmark::State& state) {
    DenseView d(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 16);
    for (auto _ : state) {
        d.renderer.RedrawView(d.pictures, d.in);
        benchmark::DoNotOptimize(d.renderer.BackBuffer().constBits());
    }
}

// One step of following playback: scrollX one step on, the picture moved and its new columns
// painted; back to the start after the dense part of the song.
void FollowScrollStep(benchmark::State& state) {
    DenseView d(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 16);
    d.renderer.RedrawView(d.pictures, d.in);
    for (auto _ : state) {
        d.view.scrollX = d.view.scrollX >= 3000 ? 400 : d.view.scrollX + 1;
        const ScrollRepaint r = d.renderer.RedrawScrolled(d.pictures, d.in);
        benchmark::DoNotOptimize(r);
    }
}

}  // namespace

BENCHMARK(RedrawDenseView)->Arg(16)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(RedrawDenseViewAtSize)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);
BENCHMARK(FollowScrollStep)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);
