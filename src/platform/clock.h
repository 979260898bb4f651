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
    static void advanceMs(qint64 ms);

private:
    static std::atomic<qint64> s_fixed;
};
