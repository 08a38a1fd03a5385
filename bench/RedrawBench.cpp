// The whole redraw a user waits for after a change on the panel: reading the
// parameters, clearing the image, drawing the scene and repainting the view, on
// the offscreen platform. The same redraw with the literal surface evaluation
// runs first; "speedup" on the program's line is its time over the program's.

#include "panel/ControlPanel.h"
#include "support/LiteralScene.h"
#include "support/OffscreenPlatform.h"

#include <QApplication>
#include <QWindow>
#include <benchmark/benchmark.h>

#include <chrono>

namespace
{

double literalSecondsPerRedraw = 0;

void BM_LiteralRedraw(benchmark::State &state)
{
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        literal::Redraw(*Control_Panel);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    literalSecondsPerRedraw = elapsed.count() / double(state.iterations());
}

void BM_Redraw(benchmark::State &state)
{
    for (auto _ : state)
        Control_Panel->Redraw();
    if (literalSecondsPerRedraw > 0)
        state.counters["speedup"] = benchmark::Counter(
            literalSecondsPerRedraw, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_LiteralRedraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Redraw)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    UseOffscreenPlatform();
    QApplication application(argc, argv);
    ControlPanel panel;
    Control_Panel = &panel;
    panel.show();
    // Only an exposed window repaints; measure the repaint the user waits for.
    while (!Draw3D->windowHandle()->isExposed())
        QApplication::processEvents();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
