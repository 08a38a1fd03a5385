#pragma once
// quillmere --render: the picture of one press of Start, drawn without a
// screen and written to a file.

#include "core/SceneParameters.h"

#include <string>

// A picture to draw without a screen: into which file, from what entries (the
// panel's stored values for those not given), and whether a redraw that stops
// still writes what it drew.
struct RenderRequest {
    std::string fileName;
    ParameterEntries entries;
    bool partial = false;
};

// Draws the request's picture and writes it, or on a redraw that stops
// prints the error text on standard error and writes the picture only when
// asked for what was drawn. Returns the exit status: 0 when the whole picture
// is written, 1 when the redraw stopped or the file could not be written.
int RenderToFile(const RenderRequest &request);

// The same as a program of its own: standard error carries the redraw's
// error and Qt's failures, none of its notes.
int RunRenderCommand(const RenderRequest &request);
