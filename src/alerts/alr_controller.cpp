/*
 * Reports the AlarmController's alert instances as ALR sentences and applies ACK from the bridge.
 * A change goes out as one ALR. Every AlrReportEvery ticks, each active or unacknowledged alert is
 * repeated, or an empty ALR is sent when there is none. handleACK finds the source by alarm
 * number, acknowledges it, sends the new state and resets an alert that is no longer active.
 */
#include "alr_controller.h"

#include "alarmcontroller.h"
#include "alarmids_setup.h"
#include "logger.h"
#include "sentences/msgack.h"
#include "sentences/msgalr.h"

MsgALR* ALR_Controller::createALR(AlarmSource source) const
{
    const AlarmInstance* instance = m_controller->getAlarmInstance(source);
    // An unknown source gets the empty ALR instead of null, so notifyChangedState always has a
    // sentence to send.
    if (!instance)
        return createEmptyALR();
    // The condition field is A while active, else V. The acknowledge field is V while waiting on
    // acknowledgement, else A.
    return new MsgALR(instance->timeStamp(), QString::number(m_controller->getAlarmID(source)),
                      instance->isActive() ? QStringLiteral("A") : QStringLiteral("V"),
                      instance->waitsOnAck() ? QStringLiteral("V") : QStringLiteral("A"),
                      AlarmController::getUserAlarmMsg(source));
}

MsgALR* ALR_Controller::createEmptyALR()
{
    return new MsgALR(QString(), QString(), QStringLiteral("V"), QStringLiteral("V"), QString());
}

void ALR_Controller::notifyChangedState(AlarmSource source)
{
    m_controller->sendAlarmMessage(createALR(source));
}

void ALR_Controller::periodicalTestAndSend()
{
    // The counter is incremented before the compare: the first repeat comes on the
    // AlrReportEvery-th call.
    if (++nALR_reportingTimerCounter < AlarmController::AlrReportEvery)
        return;
    nALR_reportingTimerCounter = 0;
    bool any = false;
    for (int i = 0; i < AlarmInstanceCount; ++i) {
        const AlarmInstance* instance = m_controller->getAlarmInstance(static_cast<AlarmSource>(i));
        if (!instance->isActive() && !instance->waitsOnAck())
            continue;
        m_controller->sendAlarmMessage(createALR(static_cast<AlarmSource>(i)));
        any = true;
    }
    // With nothing to repeat, an empty ALR still goes out, so the periodic report never stops.
    if (!any)
        m_controller->sendAlarmMessage(createEmptyALR());
}

void ALR_Controller::handleACK(const MsgACK& ack)
{
    const AlarmSource source = m_controller->m_env.ids
                                   ? m_controller->m_env.ids->getAlarmSouceByAlarmID(ack.uniqueAlarmNumber)
                                   : UNKNOWN_SOURCE;
    AlarmInstance* instance = m_controller->getAlarmInstance(source);
    if (!instance) {
        Logger::instance()->append(QStringLiteral("ERROR, received ACK on unknown Alarm ID: ") +
                                       QString::number(ack.uniqueAlarmNumber),
                                   LOG_ERROR);
        return;
    }
    // An ACK for an alert that no longer waits is ignored: no sentence and no onAckHandled.
    if (!instance->waitsOnAck())
        return;
    instance->setAcknowledged();
    // The ALR is built before the reset, so it carries the acknowledged state; only after that
    // does an inactive alert end.
    notifyChangedState(source);
    m_controller->onAckHandled();
    if (!instance->isActive())
        instance->reset();
}
