#pragma once
// The scene of one redraw: the control net and the isoparametric curves of the
// patch, drawn into a picture, and what came of it. The panel's handlers,
// --render and the tests' step-by-step yardstick all draw through here.

#include "core/Colour.h"
#include "core/Extended.h"
#include "core/SceneParameters.h"
#include "core/Surface.h"
#include "view/Picture.h"

#include <QString>

#include <optional>

// What the picture is cleared to before every scene.
inline constexpr Colour kBackground{255, 255, 255};

// The net's rows, its columns, and the curves of the patch.
inline constexpr Colour kNetRowColour{200, 0, 0};    // dark red
inline constexpr Colour kNetColumnColour{0, 180, 0}; // green
inline constexpr Colour kCurveColour{0, 0, 200};     // dark blue

// The samples of one surface parameter: from 0 by accumulated steps while the
// value is at most 1 + step (that bound in extended precision). With the step
// 0.05 these are 0, 0.05, ..., 1.0000000000000002: 21 values.
struct ParameterSamples {
    double values[SurfaceGrid::kMaxSamples];
    int count = 0;
};
ParameterSamples SampleParameter(double step);

// How the curves get the points of the patch: at the pairs (samples[a],
// samples[b]) of one set of samples for both parameters.
class SurfaceEvaluation
{
public:
    virtual void Prepare(const SurfaceModel &model, const ParameterSamples &samples) = 0;
    // The point at (samples[a], samples[b]), or the point's FloatError.
    virtual Point3D At(int a, int b) = 0;

protected:
    ~SurfaceEvaluation() = default;
};

// The program's: every distinct pair evaluated once, many at a time
// (SurfaceGrid), and both families read their points from there.
class GridEvaluation final : public SurfaceEvaluation
{
public:
    void Prepare(const SurfaceModel &model, const ParameterSamples &samples) override;
    Point3D At(int a, int b) override { return grid_.At(a, b); }

private:
    SurfaceGrid grid_;
};

// The steps of a redraw in their order, the last one its end.
enum class RedrawStep {
    ReadingParameters,
    DerivingTheTopEdge,
    SettingTheWindow,
    SettingTheView,
    NetRows,
    NetColumns,
    CurvesOfConstantU,
    CurvesOfConstantV,
    Done,
};

// What a redraw did: ran to its end, or stopped with a fault in one of its
// steps, at one of that step's polylines (a net row or column, a curve).
struct RedrawOutcome {
    std::optional<FloatFault> fault;
    RedrawStep step = RedrawStep::Done;
    int polyline = 0;
    // What the picture shows since the clearing; none when the redraw stopped
    // while reading, which leaves the picture as it was.
    std::optional<SceneParameters> scene;
    // The world window drawn, its top edge derived; none when the redraw
    // stopped before it was.
    std::optional<WorldWindow> window;

    bool Complete() const { return !fault; }
    // The error box's text, full stop included: "Floating point overflow.";
    // empty for a redraw that ran to its end.
    QString ErrorText() const;
};

// Derives the world window's top edge, sets up the mapping and the
// projection, draws the net (rows red, columns green) and 21 curves of
// constant u and 21 of constant v (blue), each point from the evaluation. A
// fault ends it where it arises, keeping what is drawn. Runs under the
// floating-point guard (core/FloatEnvironment.h).
RedrawOutcome DrawScene(Picture &picture, const SceneParameters &scene,
                        SurfaceEvaluation &evaluation);

// One press of Start, or one change of a spin edit: under the floating-point
// guard, reads the entries, clears the picture and draws the scene.
RedrawOutcome Redraw(Picture &picture, const ParameterEntries &entries,
                     SurfaceEvaluation &evaluation);
RedrawOutcome Redraw(Picture &picture, const ParameterEntries &entries);
