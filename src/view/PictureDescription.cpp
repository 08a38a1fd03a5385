#include "view/PictureDescription.h"

#include <charconv>
#include <iterator>
#include <optional>

namespace
{

// The shortest text that reads back as the same double, in any locale.
QString Number(double value)
{
    char text[32];
    const std::to_chars_result written = std::to_chars(std::begin(text), std::end(text), value);
    return QString::fromLatin1(text, written.ptr - text);
}

constexpr const char *kNothingDrawn = "Nothing drawn yet; Start draws the surface.";

QString SceneDescription(const SceneParameters &scene, const std::optional<WorldWindow> &window)
{
    return QString("Left %1, right %2, bottom %3, %4; horizontal angle %5°, "
                   "vertical angle %6°.")
        .arg(Number(scene.X1), Number(scene.X2), Number(scene.Y1),
             window ? "top " + Number(window->Y2) : QString("top out of range"),
             Number(scene.Alpha), Number(scene.Beta));
}

} // namespace

void NamePicture(ViewWindow &view)
{
    view.Image->setAccessibleName("Picture of the surface");
    view.Image->setAccessibleDescription(kNothingDrawn);
}

void DescribePicture(ViewWindow &view, const std::optional<SceneParameters> &shown,
                     const std::optional<WorldWindow> &window, const QString &error)
{
    QString text = shown ? SceneDescription(*shown, window) : QString(kNothingDrawn);
    if (!error.isEmpty())
        text += " The redraw stopped: " + error;
    view.Image->setAccessibleDescription(text);
    if (shown)
        view.Actions->SetSuggestedName(
            QString("surface-%1-%2").arg(Number(shown->Alpha), Number(shown->Beta)));
}
