#pragma once
// What a screen reader says of the view's picture: its name, and after each
// redraw what it shows (the world window with its top edge, the two angles)
// and, when the redraw stopped, the error text.

#include "core/SceneParameters.h"
#include "view/Picture.h"
#include "view/ViewWindow.h"

#include <QString>

#include <optional>

// Names the picture, which shows nothing until the first redraw.
void NamePicture(ViewWindow &view);

// Describes the picture after a redraw: the scene it shows (none before the
// first redraw that got as far as clearing it) with the world window drawn
// (none where its top edge could not be derived), and why the redraw stopped
// (empty when it ran to its end). The name proposed for saving it tells the
// angles: "surface-20-30".
void DescribePicture(ViewWindow &view, const std::optional<SceneParameters> &shown,
                     const std::optional<WorldWindow> &window, const QString &error);
