#include "view/PictureGestures.h"

#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

namespace
{

// Qt's angle deltas are in eighths of a degree; a notch of a mouse wheel is 15 degrees.
constexpr int kEighthsPerNotch = 120;

} // namespace

PictureGestures::PictureGestures(QWidget &picture) : QObject(&picture), picture_(picture)
{
    // A zero timer fires once every event that came before it is handled:
    // the moves that came meanwhile are one request.
    sendMove_.setSingleShot(true);
    sendMove_.setInterval(0);
    connect(&sendMove_, &QTimer::timeout, this, &PictureGestures::SendMove);
    picture.installEventFilter(this);
}

bool PictureGestures::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        Press(*static_cast<QMouseEvent *>(event));
        break;
    case QEvent::MouseMove:
        Move(*static_cast<QMouseEvent *>(event));
        break;
    case QEvent::MouseButtonRelease:
        Release();
        break;
    case QEvent::Wheel:
        Wheel(*static_cast<QWheelEvent *>(event));
        return true;
    default:
        break;
    }
    return false;
}

void PictureGestures::Press(const QMouseEvent &event)
{
    // Any click gives the view the keyboard, also without a window manager.
    picture_.window()->activateWindow();
    picture_.setFocus(Qt::MouseFocusReason);
    const bool pan = event.button() == Qt::MiddleButton ||
                     (event.button() == Qt::LeftButton && event.modifiers() & Qt::ShiftModifier);
    if (drag_ != Drag::None)
        return;
    if (pan)
        drag_ = Drag::Panning;
    else if (event.button() == Qt::LeftButton)
        drag_ = Drag::Turning;
    last_ = event.position().toPoint();
    pending_ = {};
}

void PictureGestures::Move(const QMouseEvent &event)
{
    if (drag_ == Drag::None)
        return;
    // A release that went elsewhere, to an error box say, ends the drag.
    if (!(event.buttons() & (Qt::LeftButton | Qt::MiddleButton))) {
        Release();
        return;
    }
    const QPoint position = event.position().toPoint();
    pending_ += position - last_;
    last_ = position;
    if (!pending_.isNull() && !sendMove_.isActive())
        sendMove_.start();
}

void PictureGestures::Release()
{
    sendMove_.stop();
    SendMove();
    const bool dragged = drag_ != Drag::None;
    drag_ = Drag::None;
    if (dragged)
        emit dragEnded();
}

void PictureGestures::SendMove()
{
    const QPoint moved = pending_;
    pending_ = {};
    if (moved.isNull())
        return;
    if (drag_ == Drag::Turning)
        emit turnRequested(moved.x(), moved.y());
    else if (drag_ == Drag::Panning)
        emit panRequested(moved.x(), moved.y());
}

// A touchpad's small steps add up to notches.
void PictureGestures::Wheel(const QWheelEvent &event)
{
    wheelRest_ += event.angleDelta().y();
    const int notches = wheelRest_ / kEighthsPerNotch;
    wheelRest_ -= notches * kEighthsPerNotch;
    if (notches != 0)
        emit zoomRequested(notches, event.position().toPoint());
}
