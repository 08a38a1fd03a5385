#pragma once
// A static text: a caption that sizes itself to its text, with a blank border
// of two pixels on every side, the text at the top left inside it.

#include <QLabel>

class StaticText : public QLabel
{
    Q_OBJECT
public:
    StaticText(const QString &caption, const QFont &font, QWidget *parent);

    // The caption's advance and the font's height, each with the border.
    QSize sizeHint() const override;

    static constexpr int kBorder = 2;
};
