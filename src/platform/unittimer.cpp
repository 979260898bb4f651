/*
 * Lets one timer type run either on a real QTimer or on a simulated clock. start() checks
 * Clock::isFixed and picks the mode. In driven mode the timer joins a shared registry guarded by
 * one mutex. advanceDriven walks that registry, stepping the fixed clock to each due deadline and
 * firing timers by deadline and then by arming order. A generation counter, bumped on every start,
 * stop and firing, lets takeDue drop a firing chosen under the lock if the timer was stopped or
 * restarted before the firing was taken.
 */
#include "unittimer.h"

#include "clock.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QThread>
#include <atomic>

namespace {

QMutex& registryMutex()
{
    static QMutex mutex;
    return mutex;
}

QSet<UnitTimer*>& registry()
{
    static QSet<UnitTimer*> timers;
    return timers;
}

// Ranks each arming, so timers due at the same millisecond fire in the order they were armed. A
// repeating timer gets a new rank on each refire and so falls behind those armed earlier.
std::atomic<quint64> s_nextSequence{1};

} // namespace

UnitTimer::UnitTimer(QObject* parent) : QObject(parent)
{
    m_real.setParent(this);
    connect(&m_real, &QTimer::timeout, this, &UnitTimer::onRealTimeout);
}

// Removal under the lock keeps advanceDriven and nextDrivenDeadline from reaching a destroyed
// timer through the registry.
UnitTimer::~UnitTimer()
{
    QMutexLocker lock(&registryMutex());
    registry().remove(this);
}

void UnitTimer::setInterval(int ms)
{
    m_interval = qMax(0, ms);
    m_real.setInterval(m_interval);
}

void UnitTimer::setSingleShot(bool singleShot)
{
    m_singleShot = singleShot;
    m_real.setSingleShot(singleShot);
}

bool UnitTimer::isActive() const
{
    if (m_driven) {
        QMutexLocker lock(&registryMutex());
        return m_drivenActive;
    }
    return m_real.isActive();
}

int UnitTimer::remainingTime() const
{
    if (m_driven) {
        QMutexLocker lock(&registryMutex());
        return m_drivenActive ? int(qMax<qint64>(0, m_deadline - Clock::nowMs())) : -1;
    }
    return m_real.remainingTime();
}

void UnitTimer::start(int ms)
{
    setInterval(ms);
    start();
}

void UnitTimer::start()
{
    stop();
    // The mode is chosen at each start. A timer started before the clock is fixed stays on QTimer
    // until it is restarted.
    m_driven = Clock::isFixed();
    if (!m_driven) {
        m_real.start(m_interval);
        return;
    }
    QMutexLocker lock(&registryMutex());
    m_drivenActive = true;
    m_deadline = Clock::nowMs() + m_interval;
    m_sequence = s_nextSequence++;
    ++m_generation;
    registry().insert(this);
}

void UnitTimer::stop()
{
    m_real.stop();
    QMutexLocker lock(&registryMutex());
    m_drivenActive = false;
    ++m_generation;
    registry().remove(this);
}

void UnitTimer::onRealTimeout()
{
    emit timeout();
}

bool UnitTimer::takeDue(quint64 generation)
{
    QMutexLocker lock(&registryMutex());
    // A stop or restart since the timeout fell due cancels it.
    if (generation != m_generation || !m_drivenActive)
        return false;
    if (m_singleShot) {
        m_drivenActive = false;
        registry().remove(this);
    } else {
        // A zero interval still moves on, so a driven step always ends.
        m_deadline += qMax(1, m_interval);
        m_sequence = s_nextSequence++;
    }
    ++m_generation;
    return true;
}

qint64 UnitTimer::nextDrivenDeadline()
{
    QMutexLocker lock(&registryMutex());
    qint64 next = -1;
    for (const UnitTimer* timer : registry()) {
        if (timer->m_drivenActive && (next < 0 || timer->m_deadline < next))
            next = timer->m_deadline;
    }
    return next;
}

void UnitTimer::advanceDriven(qint64 ms)
{
    QThread* const here = QThread::currentThread();
    qint64 remaining = qMax<qint64>(0, ms);
    for (;;) {
        UnitTimer* next = nullptr;
        quint64 generation = 0;
        const qint64 now = Clock::nowMs();
        {
            QMutexLocker lock(&registryMutex());
            for (UnitTimer* timer : registry()) {
                // Candidates are the active timers due within the remaining span. The earliest
                // deadline wins, and ties go to the lower sequence.
                if (!timer->m_drivenActive || timer->m_deadline > now + remaining)
                    continue;
                if (!next || timer->m_deadline < next->m_deadline ||
                    (timer->m_deadline == next->m_deadline && timer->m_sequence < next->m_sequence))
                    next = timer;
            }
            if (next)
                generation = next->m_generation;
        }
        if (!next)
            break;
        // A deadline already past gives a zero step, so an overdue timer fires without moving the
        // clock. Example: now 1000, advance 500, timers due at 1200 and 1400. The clock steps 200
        // and the first fires, then steps 200 more and the second fires, and the final step adds
        // the last 100.
        const qint64 step = qMax<qint64>(0, next->m_deadline - now);
        Clock::stepFixedMs(step);
        remaining -= step;
        if (!next->takeDue(generation))
            continue;
        // Timers of the calling thread emit inside the step. Others get a queued emission that
        // runs in their thread's event loop, once the clock has already moved on.
        if (next->thread() == here)
            emit next->timeout();
        else
            QMetaObject::invokeMethod(
                next, [next] { emit next->timeout(); }, Qt::QueuedConnection);
    }
    Clock::stepFixedMs(remaining);
}
