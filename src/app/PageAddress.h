#pragma once
// The address of the page the program runs in, on the web: where the scene
// to open at start is (app/SceneAddress.h) and what Copy Link puts before the
// scene on screen. Elsewhere there is none.

#include <QString>

#include <optional>

// The page's whole address as the browser holds it, its fragment encoded as
// the browser encodes it; none off the web.
std::optional<QString> PageAddress();
