/*
 * Drives the alert instances from speed readings, system causes, and acknowledge or silence input,
 * then fans each change out to the displays, relays, beeper and bridge. Most changes end in
 * report(), which rebuilds the ALRS display sentence, recomputes the relay and beeper, and tells
 * whichever of the ALR or ALF controller useALR() picks at that moment. Setup objects and
 * callbacks in m_env are consulted at each use. Sentences passed in or built here are held in
 * unique_ptr and leave through handover.
 */
#include "alarmcontroller.h"

#include "alarmids_setup.h"
#include "alarmlimits_setup.h"
#include "alf_controller.h"
#include "alr_controller.h"
#include "handover.h"
#include "logger.h"
#include "outpu_channels_setup.h"
#include "sentences/msgack.h"
#include "sentences/msgacn.h"
#include "sentences/msgalrs.h"

namespace {
// Display text for each AlarmSource in index order. getUserAlarmMsg indexes it directly, so its
// order must match the enum.
const char* const alarmUserMsg[AlarmInstanceCount] = {"STW Speed Lo", "STW Speed Hi", "SOG Speed Lo",
                                                      "SOG Speed Hi", "SYSTEM ERROR"};
// A speed alert ends only this far on the safe side of its limit, so a speed hovering at the
// limit does not raise it again and again.
constexpr float Hysteresis = 0.5f;
constexpr int DisplayLines = 3;
} // namespace

AlarmController::AlarmController(Environment environment, QObject* parent)
    : QObject(parent), m_env(std::move(environment))
{
    AlarmInstance::Environment instanceEnvironment;
    // Both callbacks read m_env when called, not when built. With no alert IDs setup the
    // escalation time is 0 minutes, and with no clock the stamp is empty.
    instanceEnvironment.escalationMinutes = [this] { return m_env.ids ? m_env.ids->getEscalationTime() : 0; };
    instanceEnvironment.timeStamp = [this] { return m_env.timeStamp ? m_env.timeStamp() : QString(); };
    for (int i = 0; i < AlarmInstanceCount; ++i) {
        alarmInstance[i] = std::make_unique<AlarmInstance>(static_cast<AlarmSource>(i));
        alarmInstance[i]->setEnvironment(instanceEnvironment);
        connect(alarmInstance[i].get(), &AlarmInstance::sigAlertStateChanged, this,
                &AlarmController::slotAlertStateChanged);
    }
    // Both side controllers are always built; useALR() decides at each call which one hears of a
    // change.
    alr_Controller = std::make_unique<ALR_Controller>(this);
    alf_Controller = std::make_unique<ALF_controller>(this);
}

AlarmController::~AlarmController() = default;

QString AlarmController::getUserAlarmMsg(int index)
{
    // An index outside the table is logged and yields an empty text instead of reading past the
    // array.
    if (index < 0 || index >= AlarmInstanceCount) {
        Logger::instance()->append(
            QStringLiteral("!!!! ERROR, wrong alarm soruce index: ") + QString::number(index), LOG_ERROR);
        return QString();
    }
    return QLatin1String(alarmUserMsg[index]);
}

AlarmInstance* AlarmController::getAlarmInstance(AlarmSource source)
{
    return source >= 0 && source < AlarmInstanceCount ? alarmInstance[source].get() : nullptr;
}

const AlarmInstance* AlarmController::getAlarmInstance(AlarmSource source) const
{
    return source >= 0 && source < AlarmInstanceCount ? alarmInstance[source].get() : nullptr;
}

int AlarmController::getAlarmID(AlarmSource source) const
{
    return m_env.ids ? m_env.ids->getAlarmIDbyIndex(source) : 0;
}

bool AlarmController::useALR() const
{
    return m_env.ids && m_env.ids->getUseALR();
}

// ---------------------------------------------------------------------------------------
// Speed limits

AlarmController::Limit AlarmController::lowLimit(bool water) const
{
    const AlarmSource source = water ? ALARM_LOW_SPEED_WATER : ALARM_LOW_SPEED_GROUND;
    float limit = 0.0f;
    // A missing limits setup or an alert ID of 0 gives a limit of 0, which checkLimit treats as
    // the alert being switched off.
    if (m_env.limits && getAlarmID(source) != 0)
        limit = water ? m_env.limits->getStwLowLimit() : m_env.limits->getSogLowLimit();
    return {source, limit};
}

AlarmController::Limit AlarmController::highLimit(bool water) const
{
    const AlarmSource source = water ? ALARM_HIGH_SPEED_WATER : ALARM_HIGH_SPEED_GROUND;
    float limit = 0.0f;
    if (m_env.limits && getAlarmID(source) != 0)
        limit = water ? m_env.limits->getStwHighLimit() : m_env.limits->getSogHighLimit();
    return {source, limit};
}

void AlarmController::checkLowSpeed(float speed, bool water)
{
    checkLimit(lowLimit(water), speed, false);
}

void AlarmController::checkHighSpeed(float speed, bool water)
{
    checkLimit(highLimit(water), speed, true);
}

// With a high limit of 20, the alert rises above 20 and is rectified only below 19.5. With a low
// limit of 5, it rises for 0 <= speed < 5 and ends above 5.5. A negative speed never raises a low
// alert.
void AlarmController::checkLimit(const Limit& limit, float speed, bool high)
{
    AlarmInstance* instance = alarmInstance[limit.source].get();
    if (instance->isActive()) {
        const bool back = high ? speed < limit.limit - Hysteresis : speed > limit.limit + Hysteresis;
        // A limit of 0 ends an active alert at once: it is rectified and reset, and still
        // reported, so the displays and the bridge drop it.
        if (limit.limit == 0.0f || back) {
            instance->setRectified();
            if (limit.limit == 0.0f)
                instance->reset();
            report(limit.source);
            // A rectified alert that was already acknowledged has nothing left to wait for, so it
            // is cleared after being reported. One still unacknowledged stays until it is
            // acknowledged.
            if (!instance->waitsOnAck())
                instance->reset();
        }
        return;
    }
    const bool beyond =
        high ? limit.limit != 0.0f && speed > limit.limit : speed >= 0.0f && speed < limit.limit;
    if (beyond) {
        instance->setActive();
        report(limit.source);
    }
}

void AlarmController::checkSpeedWarnWater(float speed)
{
    const float low = m_env.limits ? m_env.limits->getSpeedLevelLow1() : 0.0f;
    const float high = m_env.limits ? m_env.limits->getSpeedLevelHigh1() : 0.0f;
    bool warn = false;
    // Only one level is used: a non-zero low level wins, and the high level counts only when low
    // is 0. For example, low 3, high 10 and speed 12 give no warning. The signal goes out on every
    // call, not only on a change.
    if (low != 0.0f)
        warn = speed < low;
    else if (high != 0.0f)
        warn = speed > high;
    bSpeedWater_WarnAlert = warn;
    emit sigSetSpeedLimitAuxOutput(warn);
}

// ---------------------------------------------------------------------------------------
// System alert

bool AlarmController::isSystemAlarmRaised(SystemAlarmType type) const
{
    switch (type) {
    case SYS_SENSOR_LOST:
        return bSensorLost;
    case SYS_DISPLAY_LOST:
        return bDisplayLost;
    case SYS_ALARM_TEST:
        return bAlarmTest;
    default:
        return false;
    }
}

void AlarmController::setSystemAlarm(SystemAlarmType type)
{
    if (type == SYS_SENSOR_LOST)
        bSensorLost = true;
    else if (type == SYS_DISPLAY_LOST)
        bDisplayLost = true;
    else if (type == SYS_ALARM_TEST)
        bAlarmTest = true;
    AlarmInstance* system = alarmInstance[ALARM_SYSTEM].get();
    const bool testShown = m_env.testAlarmOutputOn && m_env.testAlarmOutputOn();
    // The alert test raises the system alert only while the simulation parameters allow it. Its
    // flag is set and a report goes out either way.
    if (type != SYS_ALARM_TEST || testShown) {
        system->systemAlarmType = type;
        system->setActive();
    }
    report(ALARM_SYSTEM);
}

void AlarmController::exitSystemAlarm(SystemAlarmType type)
{
    if (type == SYS_SENSOR_LOST)
        bSensorLost = false;
    else if (type == SYS_DISPLAY_LOST)
        bDisplayLost = false;
    else if (type == SYS_ALARM_TEST)
        bAlarmTest = false;
    AlarmInstance* system = alarmInstance[ALARM_SYSTEM].get();
    // The system alert stays active while a sensor or display loss is still raised. Once both are
    // gone it is rectified, and reset at once if it has no alert ID; otherwise only the display
    // lines are refreshed.
    if (!bSensorLost && !bDisplayLost && system->isActive()) {
        system->setRectified();
        if (getAlarmID(ALARM_SYSTEM) == 0)
            system->reset();
        report(ALARM_SYSTEM);
        return;
    }
    sendAlarmForDisplay();
}

// The relay, the beeper and the bridge hear of it as well: a speed alert dropped silently
// would keep the relay and the beeper on, and the bridge would show it for ever.
void AlarmController::exitSpeedAlarms()
{
    // Relies on the speed sources lying from ALARM_LOW_SPEED_WATER to ALARM_HIGH_SPEED_GROUND in
    // the enum. Sources that were neither active nor waiting are reset without a report.
    for (int i = ALARM_LOW_SPEED_WATER; i <= ALARM_HIGH_SPEED_GROUND; ++i) {
        AlarmInstance* instance = alarmInstance[i].get();
        const bool wasShown = instance->isActive() || instance->waitsOnAck();
        instance->reset();
        if (wasShown)
            report(static_cast<AlarmSource>(i));
    }
}

// ---------------------------------------------------------------------------------------
// Acknowledge and silence

void AlarmController::handleACK(NmeaMessage* msg)
{
    // The sentence is owned from here and deleted on return, whether or not it was an ACK and
    // whether or not the ALR style is in use.
    std::unique_ptr<NmeaMessage> owned(msg);
    const auto* ack = dynamic_cast<const MsgACK*>(owned.get());
    if (ack && useALR())
        alr_Controller->handleACK(*ack);
}

void AlarmController::handleACN(NmeaMessage* msg)
{
    std::unique_ptr<NmeaMessage> owned(msg);
    const auto* acn = dynamic_cast<const MsgACN*>(owned.get());
    // An ACN goes to the ALF controller only when the ALR style is off; otherwise it is dropped.
    if (acn && !useALR())
        alf_Controller->handleACN(*acn);
}

void AlarmController::handleUserACK()
{
    bool any = false;
    for (int i = 0; i < AlarmInstanceCount; ++i) {
        AlarmInstance* instance = alarmInstance[i].get();
        // Each waiting alert is acknowledged and told to the bridge before an inactive one is
        // reset, so the side controller sees the acknowledged state. Display, relay and beeper are
        // updated once after the loop, and only if something was acknowledged.
        if (!instance->waitsOnAck())
            continue;
        instance->setAcknowledged();
        notifySide(static_cast<AlarmSource>(i));
        if (!instance->isActive())
            instance->reset();
        any = true;
    }
    if (any)
        onAckHandled();
}

void AlarmController::handleUserAlarmSilence()
{
    for (int i = 0; i < AlarmInstanceCount; ++i) {
        AlarmInstance* instance = alarmInstance[i].get();
        // Alerts that are already silenced are skipped, so their escalation timer is not
        // restarted. The relay is not rechecked, because silencing leaves every alert still
        // waiting on acknowledgement.
        if (!instance->waitsOnAck() || instance->isSilenced())
            continue;
        instance->setSilenced();
        notifySide(static_cast<AlarmSource>(i));
    }
    sendAlarmForDisplay();
    updateBeeper();
}

void AlarmController::onAckHandled()
{
    sendAlarmForDisplay();
    checkUnitAck_forAuxOutput();
    updateBeeper();
}

void AlarmController::slotAlertStateChanged(AlarmSource source)
{
    if (getAlarmInstance(source))
        report(source);
}

// ---------------------------------------------------------------------------------------
// Reporting

void AlarmController::periodicalTestAndSend()
{
    if (useALR())
        alr_Controller->periodicalTestAndSend();
    else
        alf_Controller->periodicalTestAndSend();
}

void AlarmController::report(AlarmSource source)
{
    sendAlarmForDisplay();
    checkUnitAck_forAuxOutput();
    updateBeeper();
    notifySide(source);
}

void AlarmController::notifySide(AlarmSource source)
{
    if (useALR())
        alr_Controller->notifyChangedState(source);
    else
        alf_Controller->notifyChangedState(source);
}

void AlarmController::checkUnitAck_forAuxOutput()
{
    bool waiting = false;
    for (const auto& instance : alarmInstance)
        waiting = waiting || instance->waitsOnAck();
    // Emits only when the "any alert waiting" state flips, starting from false, so the relay
    // signal is not repeated on every report.
    if (waiting == m_hasUnacknowledgedAlarm)
        return;
    m_hasUnacknowledgedAlarm = waiting;
    emit sigSetAlarmAuxOutput(waiting);
}

// The beeper sounds while some alert waits for an acknowledgement and is not silenced; a
// silence meant for one alert never mutes another that nobody has heard of yet.
void AlarmController::updateBeeper()
{
    bool sound = false;
    for (const auto& instance : alarmInstance)
        sound = sound || (instance->waitsOnAck() && !instance->isSilenced());
    emit sigSilenceAlarmBeepOutput(!sound);
}

MsgALRS* AlarmController::getAlarmForDisplay() const
{
    QString text[DisplayLines];
    int status[DisplayLines] = {NO_ALARM, NO_ALARM, NO_ALARM};
    int line = 0;
    // Alerts fill the lines in source order, skipping those with no level, so with four shown
    // alerts the fourth is dropped. Unused lines keep empty text and NO_ALARM.
    for (int i = 0; i < AlarmInstanceCount && line < DisplayLines; ++i) {
        const AlarmInstance* instance = alarmInstance[i].get();
        int level = NO_ALARM;
        // A waiting alert shows as silenced, active unacknowledged, or rectified unacknowledged.
        // An acknowledged alert shows only while active, either as handed over or as acknowledged.
        if (instance->waitsOnAck())
            level = instance->isSilenced() ? ALR_ACTIVE_SILENCED
                                           : (instance->isActive() ? ALR_ACTIVE_UACKED : ALR_RECTIF_UACKED);
        else if (instance->isActive())
            level = instance->isResponsibilityTransferred() ? ALR_ACTIVE_RESPON_TRANS : ALR_ACTIVE_ACKED;
        if (level == NO_ALARM)
            continue;
        text[line] = getUserAlarmMsg(i);
        status[line] = level;
        ++line;
    }
    const int mode = m_env.simulatorType ? m_env.simulatorType() : 0;
    return new MsgALRS(mode, text[0], status[0], text[1], status[1], text[2], status[2]);
}

void AlarmController::sendAlarmForDisplay()
{
    emitOnUdp(getAlarmForDisplay());
}

void AlarmController::sendAlarmMessage(NmeaMessage* msg)
{
    // Each enabled channel gets its own clone, and the original is deleted on return. The
    // destination SFI is set after the NMEA clones are made, so only the LAN copy carries it.
    std::unique_ptr<NmeaMessage> owned(msg);
    if (!owned)
        return;
    const auto enabled = [this](const char* channel) {
        return m_env.channels && m_env.channels->isAlarmOutputEnabled(QLatin1String(channel));
    };
    if (enabled("Nmea_1"))
        emitOnNmea(1, owned->clone());
    if (enabled("Nmea_2"))
        emitOnNmea(2, owned->clone());
    owned->setDestSFI(m_env.alarmDestination ? m_env.alarmDestination() : QString());
    if (enabled("LAN"))
        emitOnUdp(owned->clone());
}

void AlarmController::emitOnUdp(NmeaMessage* msg)
{
    handover::handOver(this, &AlarmController::sigSendSingleOnUdp, std::unique_ptr<NmeaMessage>(msg));
}

void AlarmController::emitOnNmea(int channel, NmeaMessage* msg)
{
    handover::handOverWith(this, &AlarmController::sigSendOnNmeaOutput, std::unique_ptr<NmeaMessage>(msg),
                           [&](NmeaMessage* m) { emit sigSendOnNmeaOutput(channel, m); });
}
