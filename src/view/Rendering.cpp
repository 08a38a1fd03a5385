/*
 * Redraws into a local picture and returns a deep copy of its bitmap.
 */
#include "view/Rendering.h"

#include "view/Picture.h"
#include "view/Scene.h"

Rendering Render(const ParameterEntries &entries)
{
    Picture picture;
    const RedrawOutcome outcome = Redraw(picture, entries);
    return {picture.Bitmap().copy(), outcome.ErrorText()};
}
