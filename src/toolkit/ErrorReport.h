#pragma once
// The standard error box: an error that ends an event handler is shown in it,
// in a sentence of its own (a floating-point fault's is FloatFaultText,
// core/Extended.h); the program then goes on with the next event.

#include <QString>

#include <functional>

// Shows the text in the box, modal over the whole program, and on the
// standard error stream; returns once the box is closed.
void ShowErrorBox(const QString &text);

// What shows an error to the user: the box, or what a test puts in its place.
using ErrorDisplay = std::function<void(const QString &text)>;
