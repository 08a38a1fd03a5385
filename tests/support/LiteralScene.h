#pragma once
// The scene drawn the long way: every surface point of both curve families
// evaluated one by one with the literal evaluation, in drawing order, through
// the program's own redraw. The yardstick for the program's surface grid,
// bitmap for bitmap and error for error.

#include "support/LiteralSurface.h"
#include "view/Scene.h"

namespace literal
{

class Evaluation final : public SurfaceEvaluation
{
public:
    void Prepare(const SurfaceModel &model, const ParameterSamples &samples) override
    {
        model_ = model;
        samples_ = samples;
    }
    Point3D At(int a, int b) override
    {
        return literal::SurfacePoint(model_, samples_.values[a], samples_.values[b]);
    }

private:
    SurfaceModel model_;
    ParameterSamples samples_;
};

// One press of Start with the literal evaluation.
inline RedrawOutcome Redraw(Picture &picture, const ParameterEntries &entries)
{
    Evaluation evaluation;
    return ::Redraw(picture, entries, evaluation);
}

} // namespace literal
