/*
 * Holds one alert's state flags and drives its silence escalation. Every transition goes through
 * changed(), which clears the counters; most transitions also stamp the time and advance the
 * revision, but silencing and reset do not. A silenced alert starts a single-shot timer. If the
 * timer fires while the alert is still silenced, the alert sounds again and sigAlertStateChanged
 * tells the controller.
 */
#include "alarminstance.h"

#include "unittimer.h"

namespace {
constexpr int MaxRevision = 99;
constexpr int MsPerMinute = 60000;
} // namespace

AlarmInstance::AlarmInstance(AlarmSource source, QObject* parent) : QObject(parent), alarmSource(source)
{
    reset();
    nRevisionCounter = 1;
}

AlarmInstance::~AlarmInstance() = default;

void AlarmInstance::setEnvironment(Environment environment)
{
    m_environment = std::move(environment);
}

void AlarmInstance::changed(bool stamp)
{
    nSilencedTimeCounter = 0;
    nExcalationCounter = 0;
    if (!stamp)
        return;
    stateChangedTimeStample = m_environment.timeStamp ? m_environment.timeStamp() : QString();
    // The revision runs from 1 to 99 and wraps: 98 becomes 99, and 99 becomes 1.
    nRevisionCounter = nRevisionCounter >= MaxRevision ? 1 : nRevisionCounter + 1;
}

// A stale escalation would bring an alert back early after a later silence, so every other
// change ends the running one.
void AlarmInstance::stopEscalation()
{
    if (m_escalation)
        m_escalation->stop();
}

bool AlarmInstance::escalationPending() const
{
    return m_escalation && m_escalation->isActive();
}

void AlarmInstance::setActive()
{
    stopEscalation();
    bAlarmActive = true;
    bAlarmWaitsOnACK = true;
    bResponsibilityTransfer = false;
    bSilence = false;
    changed(true);
}

void AlarmInstance::setAcknowledged()
{
    stopEscalation();
    bAlarmWaitsOnACK = false;
    bResponsibilityTransfer = false;
    bSilence = false;
    changed(true);
}

void AlarmInstance::setResponsabilityTransfered()
{
    stopEscalation();
    bAlarmWaitsOnACK = false;
    bResponsibilityTransfer = true;
    bSilence = false;
    changed(true);
}

void AlarmInstance::setRectified()
{
    stopEscalation();
    bAlarmActive = false;
    bSilence = false;
    changed(true);
}

void AlarmInstance::setSilenced()
{
    bResponsibilityTransfer = false;
    bSilence = true;
    changed(false);
    // The timer is created on the first silence, parented to this instance, and later silences
    // restart it. Negative minutes count as 0, and 5 minutes gives 300000 ms.
    if (!m_escalation) {
        m_escalation = new UnitTimer(this);
        m_escalation->setSingleShot(true);
        connect(m_escalation, &UnitTimer::timeout, this, &AlarmInstance::slotEscalationTimeout);
    }
    const int minutes = m_environment.escalationMinutes ? m_environment.escalationMinutes() : 0;
    m_escalation->start(qMax(0, minutes) * MsPerMinute);
}

void AlarmInstance::reset()
{
    stopEscalation();
    bAlarmActive = false;
    bAlarmWaitsOnACK = false;
    bResponsibilityTransfer = false;
    bSilence = false;
    changed(false);
    // Reset also forgets the change time, which changed(false) would otherwise leave in place.
    stateChangedTimeStample.clear();
}

void AlarmInstance::slotEscalationTimeout()
{
    // Ignores a timeout that arrives after the silence was already lifted.
    if (!bSilence)
        return;
    if (bAlarmActive) {
        setActive();
    } else {
        // Its condition is gone: it is only waiting to be acknowledged, which it does audibly
        // again; making it active would leave an alert that nothing rectifies.
        bSilence = false;
        changed(true);
    }
    emit sigAlertStateChanged(alarmSource);
}
