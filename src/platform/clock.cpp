/*
 * Returns either the system time or a frozen test time, both kept in one atomic where -1 means not
 * frozen. setFixedMs freezes the clock, and stepFixedMs and advanceMs move a frozen value on.
 */
#include "clock.h"

#include "unittimer.h"

#include <QDateTime>

std::atomic<qint64> Clock::s_fixed{-1};

qint64 Clock::nowMs()
{
    const qint64 fixed = s_fixed.load();
    return fixed >= 0 ? fixed : QDateTime::currentMSecsSinceEpoch();
}

void Clock::setFixedMs(qint64 ms)
{
    s_fixed.store(ms < 0 ? -1 : ms);
}

void Clock::advanceMs(qint64 ms)
{
    if (isFixed()) {
        UnitTimer::advanceDriven(ms);
        return;
    }
    stepFixedMs(ms);
}

void Clock::stepFixedMs(qint64 ms)
{
    // When the clock is not frozen, the step starts from the current system time, so the clock
    // becomes frozen ms ahead of now.
    qint64 fixed = s_fixed.load();
    // Two threads advancing at once both count.
    while (!s_fixed.compare_exchange_weak(fixed,
                                          (fixed >= 0 ? fixed : QDateTime::currentMSecsSinceEpoch()) + ms)) {
    }
}
