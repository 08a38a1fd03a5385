#pragma once
// The program's own redraw with every surface point of both curve families
// evaluated one by one with the literal evaluation, in drawing order: what the
// redraw benchmark sets beside the program's surface grid. The tests hold the
// redraw against support/PlainScene.h, which shares none of its drawing.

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
