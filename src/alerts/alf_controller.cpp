/*
 * Builds ALF and ALC sentences from the alert instances the AlarmController holds, and applies the
 * bridge's ACN commands back to those instances. A state change goes out as one ALF.
 * periodicalTestAndSend counts ticks and, every AlcReportEvery ticks, sends the list of active or
 * unacknowledged alerts as one or more ALC parts. handleACN finds the source through the
 * controller's id table, changes the instance, tells the controller the acknowledgement was
 * handled and sends the new state as ALF. Every sentence leaves through the controller's
 * sendAlarmMessage.
 */
#include "alf_controller.h"

#include "alarmcontroller.h"
#include "alarmids_setup.h"
#include "logger.h"
#include "sentences/msgacn.h"
#include "sentences/msgalc.h"
#include "sentences/msgalf.h"

#include <limits>

namespace {
// The sequential identifier of a multi-part ALC runs 0 to 9, then wraps to 0.
constexpr int SequentialIdentifiers = 10;
} // namespace

// V is tested before responsibility transfer, so an active alert still waiting on acknowledgement
// shows V even when transferred. O needs active, acknowledged and transferred. An inactive alert
// shows U while still unacknowledged, else N.
QString ALF_controller::stateLetter(bool active, bool waitsOnAck, bool responsibilityTransferred)
{
    if (active && waitsOnAck)
        return QStringLiteral("V");
    if (active)
        return responsibilityTransferred ? QStringLiteral("O") : QStringLiteral("A");
    return waitsOnAck ? QStringLiteral("U") : QStringLiteral("N");
}

MsgALF* ALF_controller::createALF(AlarmSource source) const
{
    const AlarmInstance* instance = m_controller->getAlarmInstance(source);
    // An unknown source yields no sentence, and notifyChangedState passes that null on to
    // sendAlarmMessage.
    if (!instance)
        return nullptr;
    return new MsgALF(
        1, 1, 0, instance->timeStamp(), QStringLiteral("B"), QStringLiteral("A"),
        stateLetter(instance->isActive(), instance->waitsOnAck(), instance->isResponsibilityTransferred()),
        QLatin1String(Mnemonic), static_cast<unsigned int>(m_controller->getAlarmID(source)), 1,
        instance->revisionCounter(), 0, AlarmController::getUserAlarmMsg(source));
}

void ALF_controller::notifyChangedState(AlarmSource source)
{
    m_controller->sendAlarmMessage(createALF(source));
}

QList<MsgALC*> ALF_controller::createALC()
{
    QList<MsgSingleALC> entries;
    for (int i = 0; i < AlarmInstanceCount; ++i) {
        const AlarmInstance* instance = m_controller->getAlarmInstance(static_cast<AlarmSource>(i));
        if (instance->isActive() || instance->waitsOnAck())
            entries.append(MsgSingleALC(QLatin1String(Mnemonic),
                                        m_controller->getAlarmID(static_cast<AlarmSource>(i)), 1,
                                        instance->revisionCounter()));
    }
    // All parts of one list share the identifier. It advances only when more than one part was
    // needed, so a single ALC never uses one up; at 9, a two-part list uses 9 and the next becomes
    // 0.
    const QList<MsgALC*> parts = MsgALC::splitList(entries, m_sequentialIdentifier);
    if (parts.size() > 1)
        m_sequentialIdentifier = (m_sequentialIdentifier + 1) % SequentialIdentifiers;
    return parts;
}

void ALF_controller::periodicalTestAndSend()
{
    // The counter is incremented before the compare, so the first send comes on the
    // AlcReportEvery-th call and then every AlcReportEvery calls.
    if (++nACN_reportingTimerCounter < AlarmController::AlcReportEvery)
        return;
    nACN_reportingTimerCounter = 0;
    for (MsgALC* part : createALC())
        m_controller->sendAlarmMessage(part);
}

void ALF_controller::handleACN(const MsgACN& acn)
{
    // Identifiers above INT_MAX cannot go to the int lookup and are treated as an unknown source.
    const bool known = acn.alertIdentifier <= static_cast<unsigned long>(std::numeric_limits<int>::max());
    const AlarmSource source =
        known && m_controller->m_env.ids
            ? m_controller->m_env.ids->getAlarmSouceByAlarmID(static_cast<int>(acn.alertIdentifier))
            : UNKNOWN_SOURCE;
    // A source without an instance, UNKNOWN_SOURCE included, is logged and ignored; the number is
    // left out of the log when it is NMEA_NA_ULONG.
    AlarmInstance* instance = m_controller->getAlarmInstance(source);
    if (!instance) {
        Logger::instance()->append(
            QStringLiteral("ERROR, received ACK on unknown Alarm ID: ") +
                (acn.alertIdentifier == NMEA_NA_ULONG ? QString() : QString::number(acn.alertIdentifier)),
            LOG_ERROR);
        return;
    }
    const QString& command = acn.alertCommand;
    if (command == QLatin1String("A")) {
        instance->setAcknowledged();
        m_controller->onAckHandled();
        notifyChangedState(source);
        // Acknowledging a rectified alert ends it, as the other acknowledgements do.
        if (!instance->isActive())
            instance->reset();
    } else if (command == QLatin1String("O")) {
        // stateLetter shows the transfer as O only once the alert is active and no longer waits on
        // acknowledgement.
        instance->setResponsabilityTransfered();
        m_controller->onAckHandled();
        notifyChangedState(source);
    } else if (command == QLatin1String("Q")) {
        // Q only repeats the current state as an ALF; it changes nothing and does not call
        // onAckHandled.
        notifyChangedState(source);
    } else if (command == QLatin1String("S")) {
        // Only an unacknowledged alert that is not yet silenced is silenced and re-sent, but
        // onAckHandled runs for every S, a repeated one included.
        if (instance->waitsOnAck() && !instance->isSilenced()) {
            instance->setSilenced();
            notifyChangedState(source);
        }
        m_controller->onAckHandled();
    }
}
