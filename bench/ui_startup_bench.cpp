// SPDX-License-Identifier: GPL-3.0-or-later
// Time from the start of the editor (settings, sound, window, tool windows, the empty song) to
// the first painted piano roll, on the offscreen platform with the silent output.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <chrono>
#include <memory>

#include "ui/editor_session.h"
#include "ui/main_window.h"
#include "ui/piano_roll_view.h"

using namespace tav::ui;

namespace {

QApplication& Application() {
    static int argc = 1;
    static char name[] = "bench_ui_startup";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TAVRELO_AUDIO", "null");
    static QApplication app(argc, argv);
    return app;
}

void StartToFirstPaint(benchmark::State& state) {
    Application();
    QTemporaryDir dir;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        EditorOptions options;
        options.executablePath = dir.filePath("tavrelo").toStdString();
        options.recoveryFolder = dir.filePath("recovery").toStdString();
        options.crashHandler = false;
        options.offerRecovery = false;
        auto session = std::make_unique<EditorSession>(options);
        session->Start({});
        PianoRollView* view = session->window().pianoRoll();
        while (view->paintCount() == 0) QApplication::processEvents(QEventLoop::AllEvents, 5);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
        state.PauseTiming();
        session.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(StartToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
