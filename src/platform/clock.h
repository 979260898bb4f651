// Time in milliseconds since the epoch. Everything time-dependent asks here, so tests
// can set the time instead of waiting for it.
#pragma once

#include <QtGlobal>
#include <atomic>

class Clock
{
public:
    static qint64 nowMs();
    // Freezes the clock at the given time (tests); a negative value returns to system time.
    static void setFixedMs(qint64 ms);
    // Moves a fixed clock on, firing the driven timers that fall due on the way (UnitTimer);
    // on system time it fixes the clock ms ahead.
    static void advanceMs(qint64 ms);
    static bool isFixed() { return s_fixed.load() >= 0; }
    // Moves the clock on without firing timers.
    static void stepFixedMs(qint64 ms);

private:
    static std::atomic<qint64> s_fixed;
};
