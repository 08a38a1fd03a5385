#include "view/PictureDescription.h"

#include "core/Extended.h"
#include "core/FloatEnvironment.h"
#include "core/WindowMapping.h"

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

// The top edge by the rule the redraw uses; none where the rule overflows.
std::optional<double> TopEdge(const ViewWindow &view)
{
    const FloatEnvironmentGuard arithmeticState;
    try {
        return WindowRule(view.X1, view.X2, view.Y1, view.Image->height(), view.Image->width());
    } catch (const FloatError &) {
        return std::nullopt;
    }
}

QString PictureDescription(const ViewWindow &view, double alpha, double beta, const QString &error)
{
    const std::optional<double> top = TopEdge(view);
    QString text = QString("Left %1, right %2, bottom %3, %4; horizontal angle %5°, "
                           "vertical angle %6°.")
                       .arg(Number(view.X1), Number(view.X2), Number(view.Y1),
                            top ? "top " + Number(*top) : QString("top out of range"),
                            Number(alpha), Number(beta));
    if (!error.isEmpty())
        text += " The redraw stopped: " + error;
    return text;
}

} // namespace

void NamePicture(ViewWindow &view)
{
    view.Image->setAccessibleName("Picture of the surface");
    view.Image->setAccessibleDescription("Nothing drawn yet; Start draws the surface.");
}

void DescribePicture(ViewWindow &view, double alpha, double beta, const QString &error)
{
    view.Image->setAccessibleDescription(PictureDescription(view, alpha, beta, error));
}
