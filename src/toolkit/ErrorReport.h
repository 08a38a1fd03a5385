#pragma once
// The standard error box: an error that ends an event handler is shown in it,
// its text followed by a full stop; the program then goes on with the next
// event.

#include <QString>

#include <exception>
#include <functional>

// Shows the text in the box, modal over the whole program, and on the
// standard error stream; returns once the box is closed.
void ShowErrorBox(const QString &text);

// What shows an error to the user: the box, or what a test puts in its place.
using ErrorDisplay = std::function<void(const QString &text)>;

// The text an error is shown with: its message, with a full stop at the end.
QString ErrorText(const std::exception &error);
