#pragma once
// Mouse and keyboard input through the X server's test extension (xdotool),
// so that the program gets the events a user's hands would produce.

#include <QPoint>
#include <QString>

class UserInput
{
public:
    explicit UserInput(const QString &display) : display_(display) {}

    // Each returns false, with the reason in Problem(), when xdotool failed.
    bool Click(QPoint screenPoint) { return ClickButton(screenPoint, 1); }
    // A click of another button: 3 is the right one.
    bool ClickButton(QPoint screenPoint, int button);
    bool MovePointer(QPoint screenPoint);
    // Key names as xdotool knows them, one after the other: "Return",
    // "ctrl+a", "Tab Tab".
    bool Key(const QString &keys);
    bool Type(const QString &text);
    // Turns the mouse wheel over a point by whole notches: up when positive.
    bool Wheel(QPoint screenPoint, int notches);

    const QString &Problem() const { return problem_; }

private:
    bool Run(const QStringList &arguments);

    QString display_;
    QString problem_;
};
