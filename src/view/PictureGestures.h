#pragma once
// The mouse on the view's picture turned into requests to explore the patch:
// a left-button drag turns it, the middle button or Shift with the left one
// pans it, the wheel zooms about the point under the cursor. Moves that come
// faster than they are handled are merged: the latest one is handled once
// the event loop has nothing else to do, so that no request waits behind
// the mouse. The gestures only ask; the panel sets its controls from them.

#include <QObject>
#include <QPoint>
#include <QTimer>

class QMouseEvent;
class QWheelEvent;
class QWidget;

class PictureGestures : public QObject
{
    Q_OBJECT
public:
    // Watches the mouse over the picture, which shows the image pixel for pixel.
    explicit PictureGestures(QWidget &picture);

signals:
    // The pointer moved by (dx, dy) pixels, right and down, while turning or
    // panning: every move since the last request, merged.
    void turnRequested(int dx, int dy);
    void panRequested(int dx, int dy);
    // Whole notches of the wheel, up when positive, over an image pixel.
    void zoomRequested(int notches, QPoint pixel);
    // A drag that turned or panned has ended, its last move requested.
    void dragEnded();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Drag { None, Turning, Panning };

    void Press(const QMouseEvent &event);
    void Move(const QMouseEvent &event);
    void Release();
    void Wheel(const QWheelEvent &event);
    // Sends what the pointer moved since the last request.
    void SendMove();

    QWidget &picture_;
    Drag drag_ = Drag::None;
    QPoint last_;    // where the pointer was at the last move
    QPoint pending_; // moved since the last request
    QTimer sendMove_;
    int wheelRest_ = 0; // eighths of a degree short of a notch
};
