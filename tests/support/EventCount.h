#pragma once
// Counts the events of one type that reach the objects it watches, through
// their event filters: those passed on to them from a child as well.

#include <QEvent>
#include <QObject>

#include <utility>

class EventCount : public QObject
{
public:
    explicit EventCount(QEvent::Type type) : type_(type) {}

    void Watch(QObject &object) { object.installEventFilter(this); }
    // The events since the last call.
    int Take() { return std::exchange(count_, 0); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        count_ += event->type() == type_;
        return false;
    }

private:
    QEvent::Type type_;
    int count_ = 0;
};
