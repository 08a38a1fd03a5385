#include "e2e/support/UserInput.h"

#include "e2e/support/Polling.h"

#include <QProcess>

#include <cstdlib>

// Without --sync, which waits long when the pointer is already there: the
// server handles the move before the click anyway.
bool UserInput::ClickButton(QPoint screenPoint, int button)
{
    return Run({"mousemove", QString::number(screenPoint.x()), QString::number(screenPoint.y()),
                "click", QString::number(button)});
}

bool UserInput::MovePointer(QPoint screenPoint)
{
    return Run({"mousemove", QString::number(screenPoint.x()), QString::number(screenPoint.y())});
}

// X reports each notch of the wheel as a click of button 4 (up) or 5 (down).
bool UserInput::Wheel(QPoint screenPoint, int notches)
{
    return Run({"mousemove", QString::number(screenPoint.x()), QString::number(screenPoint.y()),
                "click", "--repeat", QString::number(std::abs(notches)), notches > 0 ? "4" : "5"});
}

bool UserInput::Key(const QString &keys)
{
    return Run(QStringList{"key"} + keys.split(' ', Qt::SkipEmptyParts));
}

bool UserInput::Type(const QString &text)
{
    return Run({"type", "--", text});
}

bool UserInput::Run(const QStringList &arguments)
{
    QProcess xdotool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", display_);
    xdotool.setProcessEnvironment(environment);
    xdotool.start("xdotool", arguments);
    const bool finished = xdotool.waitForFinished(int(kPatience.count()));
    if (finished && xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0)
        return true;
    problem_ =
        "xdotool " + arguments.join(' ') + ": " +
        (finished ? QString::fromLocal8Bit(xdotool.readAllStandardError()) : xdotool.errorString());
    return false;
}
