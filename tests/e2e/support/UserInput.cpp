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

// One xdotool run, so that the moves follow each other as fast as the server
// takes them.
bool UserInput::Drag(QPoint from, const QList<QPoint> &path, int button, const QString &heldKey)
{
    QStringList commands{"mousemove", QString::number(from.x()), QString::number(from.y())};
    if (!heldKey.isEmpty())
        commands << "keydown" << heldKey;
    commands << "mousedown" << QString::number(button);
    for (QPoint point : path)
        commands << "mousemove" << QString::number(point.x()) << QString::number(point.y());
    commands << "mouseup" << QString::number(button);
    if (!heldKey.isEmpty())
        commands << "keyup" << heldKey;
    return Run(commands);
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
