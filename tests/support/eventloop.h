// Helpers for tests that wait on the event loop for something that happens soon (a
// pseudo-terminal's bytes, a queued signal), bounded so a fault fails instead of hanging.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>

inline bool processUntil(const std::function<bool()>& done, int timeoutMs = 2000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

inline void processFor(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}
