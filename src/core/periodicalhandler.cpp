#include "periodicalhandler.h"

#include "unittimer.h"

PeriodicalHandler::PeriodicalHandler(QObject* parent) : QObject(parent) {}

PeriodicalHandler::~PeriodicalHandler() = default;

void PeriodicalHandler::start()
{
    displayHeartBeatPeriod_ = 0;
    sensorHeartBeatPeriod_ = 0;
    heartBeatOutCounter = 0;
    if (!m_tickTimer) {
        m_tickTimer = new UnitTimer(this);
        connect(m_tickTimer, &UnitTimer::timeout, this, &PeriodicalHandler::slotTick);
        m_supplyTimer = new UnitTimer(this);
        connect(m_supplyTimer, &UnitTimer::timeout, this, &PeriodicalHandler::slotPollSupply);
    }
    m_tickTimer->start(TickMs);
    if (m_board.supplyOff)
        m_supplyTimer->start(SupplyPollMs);
    UnitTimer::singleShot(FirstConfigurationDelayMs, this,
                          [this] { emit sigSendConfigurationToDisplay(true); });
}

bool PeriodicalHandler::supplyLost()
{
    if (m_supplyLost || !m_board.supplyOff || !m_board.supplyOff())
        return m_supplyLost;
    m_supplyLost = true;
    if (m_board.onSupplyLost)
        m_board.onSupplyLost();
    return true;
}

void PeriodicalHandler::slotPollSupply()
{
    supplyLost();
}

void PeriodicalHandler::slotTick()
{
    if (supplyLost() || m_standby)
        return;

    if (m_board.readBoard)
        m_board.readBoard();
    if (m_tickCount % 2 == 0)
        emit sigReadRv1speed();

    // A display that has gone quiet is reported every tick until it speaks again.
    int display = displayHeartBeatPeriod_ + 1;
    if (display > HeartBeatCountCap)
        display = HeartBeatAlarmAfter + 1;
    displayHeartBeatPeriod_ = display;
    if (display > HeartBeatAlarmAfter)
        emit sigDisplayHeratBeatAlarm();

    // A silent sensor is asked to reload its firmware after every 5 s of silence (5, 10, 15 ...);
    // the alarm count restarts when the main thread raises the alarm, so the alarm repeats
    // every 11 s without moving the reloads.
    int silence = sensorSilence_ + 1;
    if (silence > HeartBeatCountCap)
        silence -= HeartBeatCountCap - HeartBeatCountCap % SensorReloadEvery;
    sensorSilence_ = silence;
    if (silence % SensorReloadEvery == 0)
        emit sigReloadSensorRV2();
    int sensor = sensorHeartBeatPeriod_ + 1;
    if (sensor > HeartBeatCountCap)
        sensor = HeartBeatAlarmAfter + 1;
    sensorHeartBeatPeriod_ = sensor;
    if (sensor > HeartBeatAlarmAfter) {
        emit sigSensorHeratBeatAlarm();
        if (m_board.showLeds)
            m_board.showLeds(SensorSilenceLedPattern);
    }

    // Without sensor data the speeds come from a simulation or from GPS, and their limits
    // are checked here instead of after each sensor sentence.
    if (sensor > 2 && m_simulationWithoutSensor)
        emit sigCheckSpeedLimits();
    if (m_satLog)
        emit sigCheckSpeedLimits();

    if (++heartBeatOutCounter > OwnHeartBeatEvery - 1) {
        emit sigSendHeratBeatMsg();
        heartBeatOutCounter = 0;
    }

    // With DATR on some channel each sensor sentence drives a cycle; the tick steps in only
    // after a whole second without one.
    if (m_datrEnabled) {
        if (noDatForOneSec)
            emit sigSendOutputMessages();
        noDatForOneSec = !m_datSinceTick.exchange(false);
    } else {
        emit sigSendOutputMessages();
    }

    emit sigPeriodicalTestAndSend();
    emit sigUpdateTimeouts();

    if (++m_tickCount >= TripTotalSaveEvery) {
        m_tickCount = 0;
        emit sigSaveTripTotal();
    }
}

void PeriodicalHandler::slotResetDisplayHeartBeat()
{
    displayHeartBeatPeriod_ = 0;
}

void PeriodicalHandler::slotResetSensorHeartBeat()
{
    sensorHeartBeatPeriod_ = 0;
}

void PeriodicalHandler::slotSensorDataReceived()
{
    sensorHeartBeatPeriod_ = 0;
    sensorSilence_ = 0;
    m_datSinceTick = true;
}
