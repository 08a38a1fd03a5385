/*
 * Puts the texts together from values alone, with numbers through one formatter, so that neither
 * the description nor the file name depends on the locale.
 */
#include "view/PictureDescription.h"

#include "core/DecimalText.h"

namespace
{

// The shortest text that reads back as the same double, in any locale.
QString Number(double value)
{
    return QString::fromStdString(ShortestDecimal(value));
}

QString SceneDescription(const SceneParameters &scene, const std::optional<WorldWindow> &window)
{
    // Only the top edge comes from the window; the other edges are the scene's own and can be told
    // without it.
    return QString("Left %1, right %2, bottom %3, %4; horizontal angle %5°, "
                   "vertical angle %6°.")
        .arg(Number(scene.X1), Number(scene.X2), Number(scene.Y1),
             window ? "top " + Number(window->Y2) : QString("top out of range"),
             Number(scene.Alpha), Number(scene.Beta));
}

} // namespace

QString PictureDescription(const std::optional<SceneParameters> &shown,
                           const std::optional<WorldWindow> &window, const QString &error)
{
    QString text = shown ? SceneDescription(*shown, window)
                         : QString("Nothing drawn yet; Start draws the surface.");
    // Appended to either sentence, since a first redraw can stop before it clears the picture.
    if (!error.isEmpty())
        text += " The redraw stopped: " + error;
    return text;
}

QString SuggestedPictureName(const SceneParameters &shown)
{
    return QString("surface-%1-%2").arg(Number(shown.Alpha), Number(shown.Beta));
}
