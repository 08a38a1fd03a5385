/*
 * Runs one redraw as a fixed chain: read the entries, clear the picture, derive the window, set
 * mapping and projection, draw net and curves. A Progress goes along and is brought up to date
 * before the work it names, so that the catch of a FloatError can still tell where it arose. The
 * polylines share the picture's one staging buffer, so one must be drawn before the next is
 * staged.
 */
#include "view/Scene.h"

#include "core/FloatEnvironment.h"

namespace
{

constexpr double kParameterStep = 0.05;

// Keeps count of where the scene is, for the outcome of a fault.
struct Progress {
    RedrawStep step = RedrawStep::ReadingParameters;
    int polyline = 0;
    std::optional<WorldWindow> window;

    // Called before the step's work, so that a fault in it is put down to this step and not to the
    // one before.
    void Begin(RedrawStep next)
    {
        step = next;
        polyline = 0;
    }
};

void DrawNet(Picture &picture, const NetTable &net, Progress &progress)
{
    PointBuffer &points = picture.Points();
    progress.Begin(RedrawStep::NetRows);
    // The counter moves on only after a row is drawn: a fault in the third row reports polyline 2,
    // with rows 0 and 1 on the picture.
    for (int i = 0; i < 4; ++i, ++progress.polyline) {
        for (int j = 0; j < 4; ++j)
            points[j] = net[i][j];
        picture.PenPolyline(4, kNetRowColour);
    }
    progress.Begin(RedrawStep::NetColumns);
    for (int j = 0; j < 4; ++j, ++progress.polyline) {
        for (int i = 0; i < 4; ++i)
            points[i] = net[i][j];
        picture.PenPolyline(4, kNetColumnColour);
    }
}

// Both families use the same samples for u and for v: a curve of constant u
// takes the points (a, 0), (a, 1), ..., one of constant v (0, b), (1, b), ...
void DrawCurves(Picture &picture, SurfaceEvaluation &evaluation, int count, Progress &progress)
{
    PointBuffer &points = picture.Points();
    progress.Begin(RedrawStep::CurvesOfConstantU);
    for (int a = 0; a < count; ++a, ++progress.polyline) {
        // A curve is staged whole before it is drawn, so a fault from At at a = 3 leaves curves 0
        // to 2 drawn and nothing of curve 3.
        for (int b = 0; b < count; ++b)
            points[b] = evaluation.At(a, b);
        picture.PixelPolyline(uint16_t(count), kCurveColour);
    }
    progress.Begin(RedrawStep::CurvesOfConstantV);
    for (int b = 0; b < count; ++b, ++progress.polyline) {
        for (int a = 0; a < count; ++a)
            points[a] = evaluation.At(a, b);
        picture.PixelPolyline(uint16_t(count), kCurveColour);
    }
}

void DrawSteps(Picture &picture, const SceneParameters &scene, SurfaceEvaluation &evaluation,
               Progress &progress)
{
    progress.Begin(RedrawStep::DerivingTheTopEdge);
    // Assigned only once the top edge is derived; if that throws, the outcome carries no window.
    progress.window = WorldWindow{
        scene.X1, scene.X2, scene.Y1,
        TopEdgeKeepingAspect(scene.X1, scene.X2, scene.Y1, picture.Height(), picture.Width())};
    progress.Begin(RedrawStep::SettingTheWindow);
    picture.SetWindow(*progress.window);
    progress.Begin(RedrawStep::SettingTheView);
    picture.SetView(scene.Alpha, scene.Beta);
    DrawNet(picture, scene.Model.net, progress);
    const ParameterSamples samples = SampleParameter(kParameterStep);
    evaluation.Prepare(scene.Model, samples);
    DrawCurves(picture, evaluation, samples.count, progress);
    progress.Begin(RedrawStep::Done);
}

RedrawOutcome Stopped(const Progress &progress, FloatFault fault)
{
    return {.fault = fault,
            .step = progress.step,
            .polyline = progress.polyline,
            .scene = {},
            .window = progress.window};
}

} // namespace

ParameterSamples SampleParameter(double step)
{
    ParameterSamples samples;
    // After 1.0000000000000002 the next sum lies just above 1.05 and ends the loop; the second
    // condition keeps the count within the array for small steps.
    for (double p = 0; p <= Extended(1) + step && samples.count < SurfaceGrid::kMaxSamples;
         p = Store(Extended(p) + step))
        samples.values[samples.count++] = p;
    return samples;
}

void GridEvaluation::Prepare(const SurfaceModel &model, const ParameterSamples &samples)
{
    grid_.Evaluate(model, samples.values, samples.count, samples.values, samples.count);
}

QString RedrawOutcome::ErrorText() const
{
    if (!fault)
        return {};
    return QString::fromStdString(FloatFaultText(*fault));
}

RedrawOutcome DrawScene(Picture &picture, const SceneParameters &scene,
                        SurfaceEvaluation &evaluation)
{
    Progress progress;
    RedrawOutcome outcome;
    try {
        DrawSteps(picture, scene, evaluation, progress);
        outcome.window = progress.window;
    } catch (const FloatError &error) {
        outcome = Stopped(progress, error.fault());
    }
    // Set after the try, since Stopped replaces the whole outcome with one that has no scene.
    outcome.scene = scene;
    return outcome;
}

RedrawOutcome Redraw(Picture &picture, const ParameterEntries &entries,
                     SurfaceEvaluation &evaluation)
{
    const FloatEnvironmentGuard arithmeticState;
    SceneParameters scene;
    try {
        scene = ReadParameters(entries);
    } catch (const FloatError &error) {
        // A fresh Progress stands at ReadingParameters, and returning here skips the clearing.
        return Stopped(Progress{}, error.fault());
    }
    picture.ClearImage(kBackground);
    return DrawScene(picture, scene, evaluation);
}

RedrawOutcome Redraw(Picture &picture, const ParameterEntries &entries)
{
    GridEvaluation evaluation;
    return Redraw(picture, entries, evaluation);
}
