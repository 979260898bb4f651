/*
 * Drives the sensor's power line and its mute handshake over the serial port, with single-shot
 * timers setting the pace. Power-on drives the line low and then high, waits for the first-contact
 * timer, then sends the initial configuration and signals first contact. A reset only switches the
 * line off; the reset timer calls turnSensorOn later. A mute request stores its frame, marks the
 * port as waiting for an acknowledgement and resends the frame until a confirmation arrives or the
 * send limit is reached; the confirmation updates the static mute state that every instance
 * shares. Standby asks for mute and cuts power only if the mute is still unconfirmed when the
 * off-delay ends.
 */
#include "sensorpowercontrol.h"

#include "gpio.h"
#include "logger.h"
#include "serialsensor.h"

// Static, so every instance shares the last confirmed mute state; slotSynchRequest compares
// against it whenever no acknowledgement is awaited.
std::atomic<bool> SensorPowerControl::s_synchOn{false};

namespace {
const QByteArray MUTE_ON("\x24\x13\x24", 3);
const QByteArray MUTE_OFF("\x24\x11\x24", 3);
const QByteArray RELOAD_FRAME("$PTRVFIRM\x00\x13\x10", 12);
} // namespace

// Every timer is single-shot, so each repeat is started explicitly by the code that wants it; the
// reset timer reuses the first-contact interval, so after sensorReset the line stays off 5000 ms
// before turnSensorOn runs.
SensorPowerControl::SensorPowerControl(SerialSensor& port, GPIO& powerLine, Standby standby, QObject* parent)
    : QObject(parent), m_port(port), m_power(powerLine), m_standby(std::move(standby))
{
    m_firstContactTimer.setSingleShot(true);
    m_firstContactTimer.setInterval(SENSOR_FIRST_CONTACT_MS);
    connect(&m_firstContactTimer, &UnitTimer::timeout, this, &SensorPowerControl::slotRequestSNF);
    m_muteTimer.setSingleShot(true);
    m_muteTimer.setInterval(MUTE_RESEND_MS);
    connect(&m_muteTimer, &UnitTimer::timeout, this, &SensorPowerControl::slotSendMuteCommandToRV2);
    m_initialConfigRepeat.setSingleShot(true);
    m_initialConfigRepeat.setInterval(INITIAL_CONFIG_REPEAT_MS);
    connect(&m_initialConfigRepeat, &UnitTimer::timeout, this,
            &SensorPowerControl::slotSendInitialConfigToSensor);
    m_standbyOffTimer.setSingleShot(true);
    m_standbyOffTimer.setInterval(STANDBY_OFF_DELAY_MS);
    connect(&m_standbyOffTimer, &UnitTimer::timeout, this, &SensorPowerControl::slotStandbyTurnSensorOff);
    m_resetTimer.setSingleShot(true);
    m_resetTimer.setInterval(SENSOR_FIRST_CONTACT_MS);
    connect(&m_resetTimer, &UnitTimer::timeout, this, &SensorPowerControl::turnSensorOn);
}

void SensorPowerControl::turnSensorOn()
{
    m_resetTimer.stop();
    // Low before high, so the line passes through off even when it was already on; the
    // first-contact timer then waits 5000 ms before configuring.
    m_power.setState(false);
    m_power.setState(true);
    m_firstContactTimer.start();
}

void SensorPowerControl::turnSensorOff()
{
    // Stopping both timers keeps a pending first contact or reset from powering or configuring the
    // sensor after the switch-off.
    m_firstContactTimer.stop();
    m_resetTimer.stop();
    m_power.setState(false);
}

void SensorPowerControl::sensorReset()
{
    // turnSensorOn runs from m_resetTimer's timeout, which also restarts first contact.
    m_power.setState(false);
    m_resetTimer.start();
}

bool SensorPowerControl::isSensorPowered()
{
    return m_power.getState();
}

void SensorPowerControl::slotRequestSNF()
{
    // Stopped here as well because the slot can be called directly, not only from the timer's
    // timeout.
    m_firstContactTimer.stop();
    slotSendInitialConfigToSensor();
    emit sigFirstContact();
}

void SensorPowerControl::slotSendInitialConfigToSensor()
{
    // Both callbacks may be empty and then count as false; a start in stored standby hands over to
    // the standby resume and sends no configuration.
    if (m_standby.storedAtPowerOff && m_standby.storedAtPowerOff()) {
        emit sigResumeStandbyAfterPowerOff();
        return;
    }
    if (m_standby.active && m_standby.active())
        return;
    // The first configuration after power-on is repeated once a minute later, in case the
    // sensor was still starting.
    if (m_firstConfigToSensor)
        m_initialConfigRepeat.start();
    // The flag alternates: a first call with true starts the 60 s repeat and sets false; the
    // repeat's call sees false, starts nothing and sets true, so the next power-on gets its repeat
    // again.
    m_firstConfigToSensor = !m_firstConfigToSensor;
    emit sigSendInitialConfig();
}

void SensorPowerControl::slotSynchRequest(bool on)
{
    // While a request is still unanswered, a different later one replaces it: the sensor
    // must end in the state asked for last.
    const bool current = m_port.getWaitForAck() ? m_muteRequested : s_synchOn.load();
    // m_firstSynch lets the very first request through even when it equals the stored state, for
    // example an unmute at start while s_synchOn is already false.
    if (on == current && !m_firstSynch.load())
        return;
    m_firstSynch = false;
    m_muteRequested = on;
    // Counter reset and timer stopped so the new frame gets its full MUTE_MAX_SENDS attempts.
    m_muteCommandCount = 0;
    m_muteCommand = on ? MUTE_ON : MUTE_OFF;
    m_muteTimer.stop();
    // Set before the send because slotSendMuteCommandToRV2 sends only while the port waits for an
    // acknowledgement.
    m_port.setWaitForAck(true);
    slotSendMuteCommandToRV2();
}

void SensorPowerControl::slotSendMuteCommandToRV2()
{
    // A confirmation clears the wait flag, so a resend timeout that fires after the
    // acknowledgement sends nothing.
    if (!m_port.getWaitForAck())
        return;
    m_port.sendByteArray(m_muteCommand, true);
    ++m_muteCommandCount;
    Logger::instance()->append(QStringLiteral("Sent to sensor"), LOG_INFO);
    // With 10 sends 100 ms apart, the last send goes out about 900 ms after the first; no timer is
    // started after it.
    if (m_muteCommandCount < MUTE_MAX_SENDS)
        m_muteTimer.start();
}

void SensorPowerControl::slotSynchConfirmed(bool on)
{
    m_muteTimer.stop();
    // sigStandbyConfirmed is emitted only when the pending mute was asked for by a standby
    // request.
    if (m_muteFromStandby.load()) {
        emit sigStandbyConfirmed(on);
        m_muteFromStandby = on;
    }
    // Stored before the port flags and the signals, so slots reading synchOn() see the new state.
    s_synchOn = on;
    m_port.setWaitForAck(false);
    m_port.setMuteOn(on);
    Logger::instance()->append(on ? QStringLiteral("Sensor muted") : QStringLiteral("Sensor unmuted"),
                               LOG_INFO);
    emit sigSynchConfirmed(on);
}

void SensorPowerControl::slotSynchOffNmeaReceived(bool on)
{
    // A reported mute state confirms only when it differs from the stored one, so repeated reports
    // change nothing.
    if (on != s_synchOn.load())
        slotSynchConfirmed(on);
}

void SensorPowerControl::slotShotDownSensor(bool standby)
{
    // Standby mutes first and arms the 3000 ms off timer; slotStandbyTurnSensorOff cuts power only
    // if no mute was confirmed by then.
    if (standby) {
        m_muteFromStandby = true;
        slotSynchRequest(true);
        m_standbyOffTimer.start();
        return;
    }
    // A wake-up cancels a switch-off still pending from a standby request just before it.
    const bool offWasPending = m_standbyOffTimer.isActive();
    m_standbyOffTimer.stop();
    // An unpowered sensor is powered again, which restarts the first-contact wait before any
    // configuration.
    if (!isSensorPowered()) {
        slotStandbyTurnSensorOn();
    } else if (offWasPending && !s_synchOn.load()) {
        // The mute was never acknowledged: stop asking for it, the sensor never left service.
        m_muteTimer.stop();
        m_port.setWaitForAck(false);
        m_muteFromStandby = false;
        emit sigStandbyConfirmed(false);
    } else {
        // A powered sensor is unmuted through the usual handshake.
        slotSynchRequest(false);
    }
}

void SensorPowerControl::slotStandbyTurnSensorOff()
{
    m_standbyOffTimer.stop();
    // A confirmed mute is enough for standby; the sensor keeps its power.
    if (s_synchOn.load())
        return;
    turnSensorOff();
    emit sigStandbyConfirmed(true);
    m_muteFromStandby = true;
}

void SensorPowerControl::slotStandbyTurnSensorOn()
{
    turnSensorOn();
    emit sigStandbyConfirmed(false);
    m_muteFromStandby = false;
}

void SensorPowerControl::Reload_FPGA()
{
    m_port.sendByteArray(RELOAD_FRAME, true);
}

void SensorPowerControl::slotReloadSensorRV2()
{
    // Sent only while the sensor is unmuted; a muted sensor gets no reload frame.
    if (!s_synchOn.load())
        Reload_FPGA();
}
