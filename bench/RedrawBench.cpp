// The whole redraw a user waits for after a change on the panel: reading the
// parameters, clearing the picture, drawing the scene and repainting the view,
// on the offscreen platform. The same redraw with the literal surface
// evaluation runs first, into a picture of its own; "speedup" on the
// program's line is its time over the program's. BM_Drag is a drag across
// the picture as the view gets it: each iteration a move of the mouse with
// the left button held and the event handling after it, which turns the
// patch and redraws; "redraws/s" is how many times a second the picture can
// follow the mouse.

#include "panel/ControlPanel.h"
#include "support/LiteralScene.h"
#include "support/OffscreenPlatform.h"

#include <QApplication>
#include <QMouseEvent>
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

void SendMouse(ImageView &image, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::MouseButtons held)
{
    QMouseEvent event(type, at, image.mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(&image, &event);
}

// Four pixels a move, two degrees of the horizontal angle, back and forth
// between 20 and 80 degrees.
void Drag(benchmark::State &state, ControlPanel &panel)
{
    ImageView &image = *panel.View().Image;
    QPoint at(100, 250);
    SendMouse(image, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    int step = -4;
    int64_t turned = 0;
    for (auto _ : state) {
        const int32_t before = panel.HorizontalAngleEdit->Value();
        if (before <= 20 || before >= 80)
            step = before <= 20 ? -4 : 4;
        at.rx() += step;
        SendMouse(image, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
        QApplication::processEvents();
        turned += panel.HorizontalAngleEdit->Value() != before;
    }
    SendMouse(image, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    if (turned != int64_t(state.iterations()))
        state.SkipWithError("a move did not turn the patch");
    state.counters["redraws/s"] = benchmark::Counter(double(turned), benchmark::Counter::kIsRate);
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
    benchmark::RegisterBenchmark("BM_Drag", Drag, std::ref(panel))
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
