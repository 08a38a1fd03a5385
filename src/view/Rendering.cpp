/*
 * Runs the set-up and one redraw on a local view and returns its bitmap with any error text.
 */
#include "view/Rendering.h"

#include "core/FloatEnvironment.h"
#include "toolkit/ErrorReport.h"
#include "view/Scene.h"
#include "view/ViewWindow.h"

Rendering Render(const ParameterEntries &entries)
{
    ViewWindow view;
    PrepareForScenes(view);
    Rendering rendering;
    try {
        const FloatEnvironmentGuard arithmeticState;
        const SceneParameters scene = ReadParameters(entries);
        view.ClearImage(kBackground);
        DrawScene(view, scene);
    } catch (const std::exception &error) {
        rendering.error = ErrorText(error);
    }
    // Copied after the catch, so a stopped drawing is kept too, and deeply, since the view ends
    // here.
    rendering.picture = view.Image->Bitmap().copy();
    return rendering;
}
