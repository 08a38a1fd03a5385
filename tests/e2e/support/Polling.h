#pragma once
// Waiting for a condition the program brings about in its own time: checked
// again and again until it holds or the patience runs out.

#include <QDeadlineTimer>
#include <QThread>

#include <chrono>

// Generous, for loaded machines: a condition that holds returns at once.
constexpr std::chrono::milliseconds kPatience{20000};

template <class Condition>
bool WaitUntil(Condition &&condition, std::chrono::milliseconds timeout = kPatience)
{
    const QDeadlineTimer deadline(timeout);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}
