#pragma once
// The default handling of run-time errors: an error that escapes an event
// handler ends that handler and is shown in a standard error box, its text
// followed by a full stop; the program then goes on with the next event.

#include <QString>

#include <exception>
#include <functional>

using ErrorPresenter = std::function<void(const QString &text)>;

// Replaces the error box (tests record the texts instead); returns the
// previous presenter.
ErrorPresenter SetErrorPresenter(ErrorPresenter presenter);

void ReportError(const std::exception &error);

// The text an error is shown with: its message, with a full stop at the end.
QString ErrorText(const std::exception &error);

// Runs one event handler to its end or to its first error. Exceptions must
// never unwind through Qt's own code, so every handler runs inside this.
template <class Handler> void RunHandler(Handler &&handler)
{
    try {
        handler();
    } catch (const std::exception &error) {
        ReportError(error);
    }
}

// The same; stopped is told the error's text first, before the box shows it,
// so that whatever stands behind the box can say why the handler stopped.
template <class Handler, class Stopped> void RunHandler(Handler &&handler, Stopped &&stopped)
{
    try {
        handler();
    } catch (const std::exception &error) {
        stopped(ErrorText(error));
        ReportError(error);
    }
}
