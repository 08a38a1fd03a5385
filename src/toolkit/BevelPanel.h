#pragma once
// A panel with a raised one-pixel bevel: light along the top and the left,
// shadow along the bottom and the right.

#include <QWidget>

class BevelPanel : public QWidget
{
    Q_OBJECT
public:
    explicit BevelPanel(QWidget *parent = nullptr) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent *event) override;
};
