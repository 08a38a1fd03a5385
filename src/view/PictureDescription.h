#pragma once
// What a screen reader says of the view's picture: its name, and after each
// redraw what it shows (the world window with its top edge, the two angles)
// and, when the redraw stopped, the error text; and the name proposed for
// saving it.

#include "core/SceneParameters.h"
#include "view/Picture.h"

#include <QString>

#include <optional>

// The picture's name, for as long as the program runs.
inline constexpr const char *kPictureName = "Picture of the surface";

// What the picture shows: the scene it shows (none before the first redraw
// that got as far as clearing it) with the world window drawn (none where
// its top edge could not be derived), and why the last redraw stopped (empty
// when it ran to its end).
QString PictureDescription(const std::optional<SceneParameters> &shown,
                           const std::optional<WorldWindow> &window, const QString &error);

// The name proposed for saving a picture of the scene, which tells the
// angles: "surface-20-30".
QString SuggestedPictureName(const SceneParameters &shown);
