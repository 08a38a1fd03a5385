// The whole redraw a user waits for after a change on the panel: reading the
// parameters, clearing the picture, drawing the scene and repainting the view,
// on the offscreen platform. The same redraw with the literal surface
// evaluation runs first, into a picture of its own; "speedup" on the
// program's line is its time over the program's.

#include "panel/ControlPanel.h"
#include "support/LiteralScene.h"
#include "support/OffscreenPlatform.h"

#include <QApplication>
#include <QWindow>
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

namespace
{

double literalSecondsPerRedraw = 0;

void LiteralRedraw(benchmark::State &state, ControlPanel &panel)
{
    Picture picture;
    const ParameterEntries entries = panel.Entries();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        literal::Redraw(picture, entries);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    literalSecondsPerRedraw = elapsed.count() / double(state.iterations());
}

void PanelRedraw(benchmark::State &state, ControlPanel &panel)
{
    for (auto _ : state)
        panel.Redraw();
    if (literalSecondsPerRedraw > 0)
        state.counters["speedup"] = benchmark::Counter(
            literalSecondsPerRedraw, benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

int main(int argc, char **argv)
{
    UseOffscreenPlatform();
    QApplication application(argc, argv);
    ControlPanel panel;
    panel.show();
    // Only an exposed window repaints; measure the repaint the user waits for.
    while (!panel.View().windowHandle()->isExposed())
        QApplication::processEvents();
    benchmark::RegisterBenchmark("BM_LiteralRedraw", LiteralRedraw, std::ref(panel))
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_Redraw", PanelRedraw, std::ref(panel))
        ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
