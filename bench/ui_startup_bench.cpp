// SPDX-License-Identifier: GPL-3.0-or-later
// Time from the start of the editor (settings, sound, window, tool windows, the empty song) to
// the first painted piano roll, on the offscreen platform with the silent output. The program
// has its own main: the application object lives on main's stack and goes before Qt's own
// global state is torn down.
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

void StartToFirstPaint(benchmark::State& state) {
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

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TAVRELO_AUDIO", "null");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
