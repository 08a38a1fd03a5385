#pragma once
// Mouse and keyboard input through the X server's test extension (xdotool),
// so that the program gets the events a user's hands would produce.

#include <QList>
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
    // Presses a button (1 left, 2 middle) at from, moves through each point
    // of path in one quick stream, as a hand does, and lets go at its end;
    // with a key held meanwhile ("shift") if one is named.
    bool Drag(QPoint from, const QList<QPoint> &path, int button = 1, const QString &heldKey = {});
    // Turns the mouse wheel over a point by whole notches: up when positive.
    bool Wheel(QPoint screenPoint, int notches);

    const QString &Problem() const { return problem_; }

private:
    bool Run(const QStringList &arguments);

    QString display_;
    QString problem_;
};
