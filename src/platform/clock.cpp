#include "clock.h"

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
    const qint64 fixed = s_fixed.load();
    s_fixed.store((fixed >= 0 ? fixed : QDateTime::currentMSecsSinceEpoch()) + ms);
}
